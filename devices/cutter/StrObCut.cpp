/*
 * Cutter settings object that turns its fields into cutter commands and opens one of three
 * registered dialogs to edit them. Which commands it builds depends on two flags. With neither
 * set, it fills the stored templates with the tool, pressure, speed and acceleration values. With
 * only m_bRoland set, it writes fixed commands with the speed, force and perforation values. With
 * m_bExtended set, it writes nothing but the tail. Records of versions 0 to 10 are read, and
 * AfterLoad sets the send flags that older records lack.
 */
#include <kvxspooldata/devices/cutter/StrObCut.h>

#include <kvxspooldata/devices/DialogFactoryRegistry.h>

#include <cstddef>
#include <iterator>

#include "devices/StoredTemplate.h"

IMPLEMENT_SERIAL(CStrObCut, CStrObString, 10)

namespace {

const wchar_t kGenRawData[] = L"CStrObCut::GenRawData";

// Names for m_nV6Value in index order. DescribeFields indexes this list for every element of that
// array, so it needs at least as many names as the array has elements.
constexpr const char* kV6ValueNames[] = {"m_nV6Value1", "m_nV6Value2", "m_nV6Value3", "m_nV6Value4",
                                         "m_nV6Value5", "m_nV6Value6", "m_nV6Value7"};

// Appends a standard cutter's command: its template filled with its value,
// when the template is there and accepted and the value is set.
void AppendCommand(CStringA& out, bool wanted, const CStringA& format, const char* field, int value) {
  // A command is left out when it is not wanted, when its template is empty, or when its value is
  // kNotSet.
  if (!wanted || format.IsEmpty() || value == CStrObCut::kNotSet) return;
  // The template is checked for one int argument. A refused template is logged and left out, while
  // the other commands are still built.
  if (!kvx::AcceptStoredTemplate(format, "d", kGenRawData, field, L"the command is left out")) return;
  out.AppendFormat(format.GetString(), value);
}

}  // namespace

void CStrObCut::DescribeFields(kvx::RecordVisitor& visitor) {
  // Versions 0 and 1 hold the same fields.
  visitor.Field("m_nTool", m_nTool, 0);
  visitor.Field("m_strToolCmd", m_strToolCmd, 0);
  visitor.Field("m_nSpeed", m_nSpeed, 0);
  visitor.Field("m_strSpeedCmd", m_strSpeedCmd, 0);
  visitor.Field("m_bSpeedSlider", m_bSpeedSlider, 0);
  visitor.Field("m_nSpeedMin", m_nSpeedMin, 0);
  visitor.Field("m_nSpeedMax", m_nSpeedMax, 0);
  visitor.Field("m_strSpeedValues", m_strSpeedValues, 0);
  visitor.Field("m_strSpeedText", m_strSpeedText, 0);
  visitor.Field("m_nPressure", m_nPressure, 0);
  visitor.Field("m_strPressureCmd", m_strPressureCmd, 0);
  visitor.Field("m_bPressureSlider", m_bPressureSlider, 0);
  visitor.Field("m_nPressureMin", m_nPressureMin, 0);
  visitor.Field("m_nPressureMax", m_nPressureMax, 0);
  visitor.Field("m_strPressureValues", m_strPressureValues, 0);
  visitor.Field("m_strPressureText", m_strPressureText, 0);
  visitor.Field("m_strTail", m_strTail, 0);
  visitor.Field("m_strPathName", m_strPathName, 2);
  visitor.Field("m_nSpeedPage", m_nSpeedPage, 3);
  visitor.Field("m_bSpeedOn", m_bSpeedOn, 3);
  visitor.Field("m_nPressurePage", m_nPressurePage, 3);
  visitor.Field("m_bPressureOn", m_bPressureOn, 3);
  visitor.Field("m_byV4Byte1", m_byV4Byte1, 4);
  visitor.Field("m_byV4Byte2", m_byV4Byte2, 4);
  visitor.Field("m_byV4Byte3", m_byV4Byte3, 4);
  visitor.Field("m_nV5Value", m_nV5Value, 5);
  visitor.Field("m_strV5Text", m_strV5Text, 5);
  visitor.Field("m_nV5Stored", m_nV5Stored, 5);
  visitor.Field("m_nHalfCutLength", m_nHalfCutLength, 5);
  visitor.Field("m_nHalfCutForce", m_nHalfCutForce, 5);
  visitor.Field("m_nPerfLength", m_nPerfLength, 5);
  visitor.Field("m_bExtended", m_bExtended, 6);
  visitor.Field("m_bPerfLengthOn", m_bPerfLengthOn, 6);
  visitor.Field("m_bHalfCutLengthOn", m_bHalfCutLengthOn, 6);
  visitor.Field("m_bHalfCutForceOn", m_bHalfCutForceOn, 6);
  visitor.Field("m_bToolUpSpeedOn", m_bToolUpSpeedOn, 6);
  visitor.Field("m_nToolUpSpeed", m_nToolUpSpeed, 6);
  visitor.Field("m_strToolUpSpeedText", m_strToolUpSpeedText, 6);
  visitor.Field("m_bToolUpAccelOn", m_bToolUpAccelOn, 6);
  visitor.Field("m_nToolUpAccel", m_nToolUpAccel, 6);
  visitor.Field("m_strToolUpAccelText", m_strToolUpAccelText, 6);
  visitor.Field("m_bAccelOn", m_bAccelOn, 6);
  visitor.Field("m_nAccel", m_nAccel, 6);
  visitor.Field("m_strAccelText", m_strAccelText, 6);
  // The V6 values are described in index order, each under its name from kV6ValueNames.
  for (std::size_t i = 0; i < std::size(m_nV6Value); ++i) visitor.Field(kV6ValueNames[i], m_nV6Value[i], 6);
  visitor.Field("m_strV6Text1", m_strV6Text1, 6);
  visitor.Field("m_strV6Text2", m_strV6Text2, 6);
  visitor.Field("m_strV6Text3", m_strV6Text3, 6);
  visitor.Field("m_strV6Text4", m_strV6Text4, 6);
  visitor.Field("m_strAccelCmd", m_strAccelCmd, 6);
  visitor.Field("m_strV6Text6", m_strV6Text6, 6);
  visitor.Field("m_strV7Text", m_strV7Text, 7);
  visitor.Field("m_nV7Value", m_nV7Value, 7);
  visitor.Field("m_bRoland", m_bRoland, 8);
  visitor.Field("m_bSendConditions", m_bSendConditions, 8);
  visitor.Field("m_bPerforate", m_bPerforate, 8);
  visitor.Field("m_nBladeOffset", m_nBladeOffset, 8);
  visitor.Field("m_nToolType", m_nToolType, 8);
  visitor.Field("m_nV8Value1", m_nV8Value1, 8);
  visitor.Field("m_nV8Value2", m_nV8Value2, 8);
  visitor.Field("m_bHasPressureCmd", m_bHasPressureCmd, 8);
  visitor.Field("m_bHasSpeedCmd", m_bHasSpeedCmd, 8);
  visitor.Field("m_bHasAccelCmd", m_bHasAccelCmd, 8);
  visitor.Field("m_nPerfForce", m_nPerfForce, 8);
  visitor.Field("m_nV9Value", m_nV9Value, 9);
  visitor.Field("m_nV10Value1", m_nV10Value1, 10);
  visitor.Field("m_nV10Value2", m_nV10Value2, 10);
  visitor.Field("m_strV10Text1", m_strV10Text1, 10);
  visitor.Field("m_strV10Text2", m_strV10Text2, 10);
}

void CStrObCut::AfterLoad(int storedVersion) {
  // Before version 8 a non-empty template was always sent.
  if (storedVersion < 8) m_bHasPressureCmd = m_bHasSpeedCmd = m_bHasAccelCmd = 1;
}

void CStrObCut::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObCut::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObCut::Load", __LINE__); }

int CStrObCut::ModalDialogId() const {
  // m_bExtended takes precedence over m_bRoland; with neither set, the standard dialog opens.
  if (m_bExtended) return kFlexCutDialog;
  if (m_bRoland) return kCuttingPlotterDialog;
  return kStandardDialog;
}

// The dialog's result is not used. Without a parent, or without a registered dialog, nothing
// opens.
void CStrObCut::ModalDialog(CWnd* parent) { kvx::RunRegisteredDialog(*this, ModalDialogId(), parent); }

CStringA CStrObCut::GetString() {
  // The data is rebuilt on every call, so the string follows the current fields.
  GenRawData();
  return RawData();
}

void CStrObCut::GenRawData() {
  CStringA text;
  if (!m_bExtended && !m_bRoland) {
    // A negative tool number leaves the tool command out. The commands follow the order tool,
    // pressure, speed, acceleration.
    if (m_nTool >= 0) AppendCommand(text, true, m_strToolCmd, "m_strToolCmd", m_nTool);
    AppendCommand(text, m_bHasPressureCmd != 0, m_strPressureCmd, "m_strPressureCmd", m_nPressure);
    AppendCommand(text, m_bHasSpeedCmd != 0, m_strSpeedCmd, "m_strSpeedCmd", m_nSpeed);
    AppendCommand(text, m_bHasAccelCmd != 0, m_strAccelCmd, "m_strAccelCmd", m_nAccel);
  } else if (!m_bExtended) {
    if (m_bSendConditions) {
      // Tool types 0 and 1 send fixed commands. Any other type adds the blade offset, so type 2
      // with offset 50 gives "!ST1,50;\n".
      if (m_nToolType == 0) {
        text += "!ST0;\n";
      } else if (m_nToolType == 1) {
        text += "!ST1;\n";
      } else {
        text.AppendFormat("!ST1,%d;\n", m_nBladeOffset);
      }
      text.AppendFormat("VS%d;\n", m_nSpeed);
      // With perforation on, the force sent is the perforation force instead of the pressure.
      text.AppendFormat("!FS%d;\n", m_bPerforate ? m_nPerfForce : m_nPressure);
    }
    // This line is sent whether or not conditions are. For example, perforation on, half-cut
    // length 10, half-cut force 20 and perforation length 30 give "!PE1,10,20,30;\n".
    text.AppendFormat("!PE%d,%d,%d,%d;\n", m_bPerforate ? 1 : 0, m_nHalfCutLength, m_nHalfCutForce, m_nPerfLength);
    // Without the conditions block, the perforation force is still sent, after the PE command.
    if (!m_bSendConditions && m_bPerforate) text.AppendFormat("!FS%d;\n", m_nPerfForce);
  }
  // The tail ends the data in every mode, and in the extended mode it is all that is sent.
  text += m_strTail;
  // The previous raw data is replaced, not appended to.
  RawData() = text;
}
