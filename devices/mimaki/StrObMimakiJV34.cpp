/*
 * Keeps the JV34 print settings as a versioned record and builds its command text once per
 * generation through the one-shot base. While loading, each field is traced with its source line
 * and AfterLoad logs an end marker, so a short record shows how far reading got. BuildCommandText
 * picks a print mode from m_strModeList by quality and applies the high-speed rule to get the pass
 * byte and flag. It then appends settings, user commands, head and pass flag, print origin and a
 * PP command. Load clears m_nQcByte and m_bGenerated so that the next send regenerates the text.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiJV34.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/mimaki/MimakiQCommands.h"

IMPLEMENT_SERIAL(CStrObMimakiJV34, CStrObMimakiOneShot, 1)

namespace {

using namespace kvx::mimaki;

// These labels go to KvxLog and the byte helpers, and kSourceFile and the function name also feed
// the send traits.
const wchar_t kSourceFile[] = L"StrObMimakiJV34";
const wchar_t kLoad[] = L"CStrObMimakiJV34::Load";
const wchar_t kGenRawData[] = L"CStrObMimakiJV34::GenRawData";

// The print mode for "no mode": its pass count does not fit a byte.
constexpr int kNoMode = -1;

}  // namespace

void CStrObMimakiJV34::DescribeFields(kvx::RecordVisitor& visitor) {
  // While loading, each field that the stored version has is traced with the
  // line that reads it, so a damaged record shows where reading stopped.
  const auto field = [&visitor](int line, const char* name, auto& value, int since = 1) {
    // A field whose since value is above the stored version is not traced. For example, loading a
    // version 2 record traces m_nOverprint (since 2) but not m_strPortParameter (since 3).
    if (visitor.Loading() && visitor.Version() >= since) {
      KvxLog(DebugLevels::Trace, kSourceFile, line, L"%s: tracepoint %d\n", kLoad, line);
    }
    visitor.Field(name, value, since);
  };
  // __LINE__ is evaluated at each call, so each trace names the line of its own field.
  field(__LINE__, "m_nDirection", m_nDirection);
  field(__LINE__, "m_nQuality", m_nQuality);
  field(__LINE__, "m_nDotSize", m_nDotSize);
  field(__LINE__, "m_bSendDryTimeScan", m_bSendDryTimeScan);
  field(__LINE__, "m_nDryTimeScan", m_nDryTimeScan);
  field(__LINE__, "m_bSendDryTimeEnd", m_bSendDryTimeEnd);
  field(__LINE__, "m_nDryTimeEnd", m_nDryTimeEnd);
  field(__LINE__, "m_bSendFeedCorrection", m_bSendFeedCorrection);
  field(__LINE__, "m_nFeedCorrection", m_nFeedCorrection);
  field(__LINE__, "m_bCut", m_bCut);
  field(__LINE__, "m_bUseHeaterGlobal", m_bUseHeaterGlobal);
  field(__LINE__, "m_bUsePreHeater", m_bUsePreHeater);
  field(__LINE__, "m_nPreHeaterTemp", m_nPreHeaterTemp);
  field(__LINE__, "m_bUsePrintHeater", m_bUsePrintHeater);
  field(__LINE__, "m_nPrintHeaterTemp", m_nPrintHeaterTemp);
  field(__LINE__, "m_bUseAfterHeater", m_bUseAfterHeater);
  field(__LINE__, "m_nAfterHeaterTemp", m_nAfterHeaterTemp);
  field(__LINE__, "m_bUseStandByTime", m_bUseStandByTime);
  field(__LINE__, "m_nStandByTime", m_nStandByTime);
  field(__LINE__, "m_bUseOFFTime", m_bUseOFFTime);
  field(__LINE__, "m_nOFFTime", m_nOFFTime);
  field(__LINE__, "m_bUseAbsorbationFan", m_bUseAbsorbationFan);
  field(__LINE__, "m_nAbsorbationFanLevel", m_nAbsorbationFanLevel);
  field(__LINE__, "m_nReserved1", m_nReserved1);
  field(__LINE__, "m_nReserved2", m_nReserved2);
  field(__LINE__, "m_nResolution1", m_nResolution1);
  field(__LINE__, "m_nResolution2", m_nResolution2);
  field(__LINE__, "m_strUserCommands", m_strUserCommands);
  field(__LINE__, "m_strReserved", m_strReserved);
  field(__LINE__, "m_strModeList", m_strModeList);
  // Only records of version 2 or later hold the two overprint fields, and version 3 adds the port
  // parameter pair.
  field(__LINE__, "m_nOverprint", m_nOverprint, 2);
  field(__LINE__, "m_bSendOverprint", m_bSendOverprint, 2);
  field(__LINE__, "m_strPortParameter", m_strPortParameter, 3);
  field(__LINE__, "m_nPortParameter", m_nPortParameter, 3);
}

void CStrObMimakiJV34::AfterLoad(int /*storedVersion*/) {
  // Logs an end marker under the same Load label as the field tracepoints.
  KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s: end\n", kLoad);
}

void CStrObMimakiJV34::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiJV34::Load(CReadByteStream* stream) {
  LoadRecord(stream, kLoad, __LINE__);
  // m_nQcByte is not in the record. Clearing m_bGenerated lets the one-shot GenRawData build text
  // again for the loaded settings.
  m_nQcByte = 0;
  m_bGenerated = 0;
}

void CStrObMimakiJV34::CopyData(const CStrOb& other) {
  // m_nQcByte lies outside the record, so it is copied by hand, and only when CopyRecord reports
  // success.
  if (CopyRecord(other)) m_nQcByte = static_cast<const CStrObMimakiJV34&>(other).m_nQcByte;
}

COVUIPropertyPage* CStrObMimakiJV34::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

const CStrObMimakiOneShot::SendTraits& CStrObMimakiJV34::Traits() const {
  // false selects the shorter write-failure log, which leaves out the port's return value.
  static const SendTraits traits = {kSourceFile, L"CStrObMimakiJV34::DoPortCommunication", false};
  return traits;
}

void CStrObMimakiJV34::BuildCommandText(CStringA& text) {
  // A negative quality is logged and clamped to 0 in the member itself, so the clamped value stays
  // in the object and in its next save.
  if (m_nQuality < 0) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: m_nQuality=%d", kGenRawData, m_nQuality);
    m_nQuality = 0;
  }
  // Takes the number that m_nQuality selects from m_strModeList. When ListNumber finds none,
  // kNoMode (-1) is used.
  const int mode = ListNumber(m_strModeList, m_nQuality).value_or(kNoMode);
  // The resulting pass setting carries both the count for PassByte and the flag that is used twice
  // below.
  const PassSetting passes = ApplyHighSpeedRule(mode, kHighSpeedModeAbove64);

  // .last is always 0 here, where JV33 sends its wave index.
  AppendSettingsCommands(text, *this,
                         {.dotSize = DotSizeByte(m_nDotSize, kGenRawData),
                          .resolution1 = m_nResolution1,
                          .resolution2 = m_nResolution2,
                          .passes = PassByte(passes, kGenRawData),
                          .flag = passes.flag,
                          .direction = Byte(m_nDirection),
                          .overprint = OverprintByte(m_bSendOverprint, m_nOverprint),
                          .last = 0u},
                         DryingCommandOf(*this, Byte(m_nQcByte)));
  AppendUserCommands(text, m_strUserCommands);
  // The head command takes its flag from the high-speed rule rather than from a stored field, so
  // it matches the flag in the settings above.
  AppendHeadAndPassFlag(text, passes.flag);
  AppendPrintOriginCommand(text);
  // The text ends with a PP command, and unlike JV33 no white-ink command follows.
  AppendCommand(text, "PP", {kPrinterValue, kPrinterValue, kPrinterValue});
}
