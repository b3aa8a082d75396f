// A cutter's settings: tool, speed, pressure and acceleration with their
// command templates and slider groups, the tool-up values, the FlexCut and
// perforation settings of cutting plotters, and a path name. The part sent
// as text is built by GenRawData; the host's cutter output reads further
// fields directly, so this class stores and restores every field in record
// order whether it uses it or not.
//
// GenRawData (the output is not escape-processed):
// - FlexCut objects (m_bExtended) send only the tail.
// - Standard cutters: the tool command (when m_nTool >= 0), then the
//   pressure, speed and acceleration commands, each only when its "has
//   command" flag is set, its template is not empty and its value is set
//   (a value of kNotSet, the dialogs' "not set", leaves the command out).
//   Each template is filled with its int value; one that takes anything but
//   at most one integer is logged and left out as if it were empty.
// - Cutting plotters (m_bRoland): with m_bSendConditions "!ST0;", "!ST1;" or
//   "!ST1,<blade offset>;" for tool type 0, 1 or any other, "VS<speed>;",
//   "!FS<force>;" (the perforation force when perforating, else the
//   pressure); always "!PE<1|0>,<half-cut length>,<half-cut force>,
//   <perforation length>;"; and, when conditions were not sent but
//   perforation is on, "!FS<perforation force>;". Each command ends with a
//   line feed.
// - Then the tail.
//
// Records of versions 0 to 10 load; a record older than version 8 has no
// "has command" flags and gets all three set, so that its non-empty
// templates are still sent. CanCreateModalDialog answers 0 and CopyData
// copies nothing; ModalDialog opens the FlexCut dialog (m_bExtended), the
// cutting-plotter dialog (m_bRoland) or the standard cutter dialog, each
// editing this object in place.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObCut : public CStrObString {
  DECLARE_SERIAL(CStrObCut)

 public:
  static constexpr int VERSION = 10;
  // A speed, pressure, acceleration or tool value that is not set.
  static constexpr int kNotSet = -1000;
  // The dialogs ModalDialog chooses from.
  static constexpr int kStandardDialog = 20742;
  static constexpr int kFlexCutDialog = 20775;
  static constexpr int kCuttingPlotterDialog = 20776;

  CStrObCut() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void ModalDialog(CWnd* parent) override;
  void GenRawData() override;
  // Runs GenRawData and returns the raw bytes.
  CStringA GetString();
  // The dialog ModalDialog opens for the object's current flags.
  int ModalDialogId() const;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  // Versions 0 and 1. The slider groups (flag, range, discrete values and a
  // text) are read by the host and the standard dialog.
  int m_nTool = kNotSet;
  CStringA m_strToolCmd;
  int m_nSpeed = kNotSet;
  CStringA m_strSpeedCmd;
  int m_bSpeedSlider = 0;
  int m_nSpeedMin = 0;
  int m_nSpeedMax = 0;
  CStringA m_strSpeedValues;  // comma-separated discrete speeds; the slider then runs over their indexes
  CStringA m_strSpeedText;
  int m_nPressure = kNotSet;
  CStringA m_strPressureCmd;
  int m_bPressureSlider = 0;
  int m_nPressureMin = 0;
  int m_nPressureMax = 0;
  CStringA m_strPressureValues;
  CStringA m_strPressureText;
  CStringA m_strTail;  // appended to every command block
  // Version 2.
  CStringW m_strPathName;
  // Version 3.
  int m_nSpeedPage = 1;  // the speed slider's page size
  int m_bSpeedOn = 0;
  int m_nPressurePage = 1;
  int m_bPressureOn = 0;
  // Version 4: three bytes for the host.
  unsigned char m_byV4Byte1 = 0;
  unsigned char m_byV4Byte2 = 0;
  unsigned char m_byV4Byte3 = 0;
  // Version 5. Lengths in units of 0.025 mm.
  int m_nV5Value = 0;
  CStringA m_strV5Text;
  int m_nV5Stored = 0;
  int m_nHalfCutLength = 0;
  int m_nHalfCutForce = 0;
  int m_nPerfLength = 0;
  // Version 6. The FlexCut dialog's check boxes: perforation length,
  // half-cut length and half-cut force, then the tool-up speed's.
  int m_bExtended = 0;
  int m_bPerfLengthOn = 0;
  int m_bHalfCutLengthOn = 0;
  int m_bHalfCutForceOn = 0;
  int m_bToolUpSpeedOn = 0;
  int m_nToolUpSpeed = kNotSet;
  CStringA m_strToolUpSpeedText;
  int m_bToolUpAccelOn = 0;
  int m_nToolUpAccel = kNotSet;
  CStringA m_strToolUpAccelText;
  int m_bAccelOn = 0;
  int m_nAccel = kNotSet;
  CStringA m_strAccelText;
  int m_nV6Value[7] = {};
  CStringA m_strV6Text1;
  CStringA m_strV6Text2;
  CStringA m_strV6Text3;
  CStringA m_strV6Text4;
  CStringA m_strAccelCmd;
  CStringA m_strV6Text6;
  // Version 7.
  CStringA m_strV7Text;
  int m_nV7Value = kNotSet;
  // Version 8.
  int m_bRoland = 0;
  int m_bSendConditions = 0;
  int m_bPerforate = 0;
  int m_nBladeOffset = 0;  // micrometres
  int m_nToolType = 1;
  int m_nV8Value1 = 0;
  int m_nV8Value2 = 105;
  int m_bHasPressureCmd = 0;
  int m_bHasSpeedCmd = 0;
  int m_bHasAccelCmd = 0;
  int m_nPerfForce = 0;  // gf
  // Version 9.
  int m_nV9Value = 50;
  // Version 10.
  int m_nV10Value1 = 0;
  int m_nV10Value2 = kNotSet;
  CStringA m_strV10Text1;
  CStringA m_strV10Text2;
};
