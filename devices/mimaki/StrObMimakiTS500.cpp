/*
 * Builds this printer's command text for a one-shot base class: BuildCommandText appends the
 * reset, cleaning and drying, feed correction, print mode, an optional print definition, heaters,
 * user commands and feed speed. Lookup tables turn list indices into bytes. Traits hands the base
 * class this file's log names, and Load clears m_bGenerated after reading a record. DescribeFields
 * changes what it stores by record version.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiTS500.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/mimaki/MimakiQCommands.h"

#include <array>
#include <cmath>

IMPLEMENT_SERIAL(CStrObMimakiTS500, CStrObMimakiOneShot, 1)

namespace {

using namespace kvx::mimaki;

const wchar_t kSourceFile[] = L"StrObMimakiTS500";
const wchar_t kGenRawData[] = L"CStrObMimakiTS500::GenRawData";

// "QP" dot-size bytes for m_nDotSize 0 to 6; 4 to 6 are fixed print
// definitions sent in "PD".
constexpr std::array<unsigned, 7> kDotSizeBytes = {0x01, 0x10, 0x11, 0x12, 0x01, 0x01, 0x01};
// "PD" for the dot sizes 4, 5 and 6.
constexpr std::array<std::array<unsigned, 4>, 3> kPrintDefinitions = {{{2, 5, 3, 1}, {2, 3, 2, 1}, {2, 3, 1, 1}}};
// Dot size 4 selects kPrintDefinitions[0], 5 selects [1] and 6 selects [2].
constexpr int kFirstPrintDefinition = 4;
// The direction byte for panel, unidirectional, bidirectional.
constexpr std::array<unsigned, 3> kDirectionBytes = {kPrinterValue, 0x01, 0x00};

// A heater's value, or 0xFF while its mode leaves it to the printer.
unsigned HeaterByte(int mode, int value) { return mode == 0 ? kPrinterValue : Byte(value); }

// The drying time in tenths of a second, or 0xFF (with a warning) when that
// does not fit a byte.
unsigned DryTimeByte(double seconds) {
  // Example: 2.34 s gives 23.4, rounded to 23; 25.6 s gives 256, which does not fit and is
  // replaced by kPrinterValue. Negative and not-a-number times fail the check too, since any
  // comparison with NaN is false.
  const double tenths = std::round(seconds * 10);
  if (tenths >= 0 && tenths <= 0xFF) return static_cast<unsigned>(tenths);
  KvxLog(DebugLevels::Warning, kSourceFile, __LINE__,
         L"!!!%s: drying time %g s cannot be sent; the printer keeps its drying time", kGenRawData, seconds);
  return kPrinterValue;
}

}  // namespace

// Fields with a 0 argument are stored from version 0 on; the six heater fields are stored only
// from version 2.
void CStrObMimakiTS500::DescribeFields(kvx::RecordVisitor& visitor) {
  // The first fields exist since version 0.
  visitor.Field("m_nPasses", m_nPasses, 0);
  visitor.Field("m_nDotSize", m_nDotSize, 0);
  visitor.Field("m_nDirection", m_nDirection, 0);
  visitor.Field("m_nQpLastByte", m_nQpLastByte, 0);
  visitor.Field("m_nMediaFeedMode", m_nMediaFeedMode, 0);
  visitor.Field("m_nMediaFeedValue", m_nMediaFeedValue, 0);
  visitor.Field("m_nInkLayers", m_nInkLayers, 0);
  visitor.Field("m_nFeedSpeedMode", m_nFeedSpeedMode, 0);
  visitor.Field("m_nFeedSpeedValue", m_nFeedSpeedValue, 0);
  visitor.Field("m_nDryTimeMode", m_nDryTimeMode, 0);
  visitor.Field("m_dDryTimeValue", m_dDryTimeValue, 0);
  visitor.Field("m_strReserved1", m_strReserved1, 0);
  visitor.Field("m_strReserved2", m_strReserved2, 0);
  visitor.Field("m_nRefreshLevel", m_nRefreshLevel, 0);
  visitor.Field("m_nResolution1", m_nResolution1, 0);
  visitor.Field("m_nResolution2", m_nResolution2, 0);
  // From version 1 this slot holds the user commands instead of a repeated m_nQpLastByte, so the
  // branch must follow the record's version and not the current one.
  if (visitor.Version() == 0) {
    // Version 0 holds the last "QP" byte here again.
    visitor.Field("m_nQpLastByte", m_nQpLastByte, 0);
  } else {
    visitor.Field("m_strUserCommands", m_strUserCommands);
  }
  visitor.Field("m_nPrintHeaterMode", m_nPrintHeaterMode, 2);
  visitor.Field("m_nPrintHeaterValue", m_nPrintHeaterValue, 2);
  visitor.Field("m_nPost1HeaterMode", m_nPost1HeaterMode, 2);
  visitor.Field("m_nPost1HeaterValue", m_nPost1HeaterValue, 2);
  visitor.Field("m_nPost2HeaterMode", m_nPost2HeaterMode, 2);
  visitor.Field("m_nPost2HeaterValue", m_nPost2HeaterValue, 2);
}

void CStrObMimakiTS500::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiTS500::Load(CReadByteStream* stream) {
  LoadRecord(stream, L"CStrObMimakiTS500::Load", __LINE__);
  // m_bGenerated is cleared after every load, whatever the record held.
  m_bGenerated = 0;
}

void CStrObMimakiTS500::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObMimakiTS500::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

const CStrObMimakiOneShot::SendTraits& CStrObMimakiTS500::Traits() const {
  // A function-local static, built once and shared by every instance.
  static const SendTraits traits = {kSourceFile, L"CStrObMimakiTS500::DoPortCommunication", false};
  return traits;
}

void CStrObMimakiTS500::BuildCommandText(CStringA& text) {
  const unsigned ff = kPrinterValue;
  // Passes come from m_nPasses with the kHighSpeedAbove100 rule.
  const PassSetting passes = ApplyHighSpeedRule(m_nPasses, kHighSpeedAbove100);

  AppendCommand(text, "Q@", {});
  // Refresh level 0 is the panel's setting: 0 - 1 gives 0xFF.
  const unsigned refresh = (static_cast<unsigned>(m_nRefreshLevel) - 1u) & 0xFFu;
  // The third byte carries the drying time only in drying mode 1; other modes leave it to the
  // printer.
  AppendCommand(text, "QC",
                {refresh, ff, m_nDryTimeMode == 1 ? DryTimeByte(m_dDryTimeValue) : ff, ff, ff, ff, ff, ff, ff, ff, ff});
  // Feed correction is sent, in its wide form and switched on, only in media feed mode 1.
  if (m_nMediaFeedMode == 1) AppendWideFeedCorrectionCommand(text, 1, m_nMediaFeedValue);
  // MappedByte looks the index up in its table and is given kGenRawData and a label for its
  // messages; e.g. dot size 2 gives 0x11 and direction 1 gives 0x01. Zero ink layers sends
  // kPrinterValue.
  AppendCommand(
      text, "QP",
      {MappedByte(kDotSizeBytes, m_nDotSize, kGenRawData, L"dot size"), LowByte(m_nResolution1),
       HighByte(m_nResolution1), LowByte(m_nResolution2), HighByte(m_nResolution2), PassByte(passes, kGenRawData),
       passes.flag, MappedByte(kDirectionBytes, m_nDirection, kGenRawData, L"direction"),
       m_nInkLayers == 0 ? ff : Byte(m_nInkLayers), ff, 0u, 0u, Byte(m_nQpLastByte)});
  // Only dot sizes 4 to 6 add a "PD" command; every other value adds none.
  if (m_nDotSize >= kFirstPrintDefinition &&
      m_nDotSize < kFirstPrintDefinition + static_cast<int>(kPrintDefinitions.size())) {
    AppendCommand(text, "PD", kPrintDefinitions[static_cast<std::size_t>(m_nDotSize - kFirstPrintDefinition)]);
  }
  // A heater in mode 0 is left to the printer; any other mode sends its stored value.
  AppendCommand(
      text, "QK",
      {HeaterByte(m_nPrintHeaterMode, m_nPrintHeaterValue), HeaterByte(m_nPost1HeaterMode, m_nPost1HeaterValue),
       HeaterByte(m_nPost2HeaterMode, m_nPost2HeaterValue), ff, ff, ff, ff, ff});
  AppendUserCommands(text, m_strUserCommands);
  // The first two "PP" bytes are always left to the printer; feed speed mode 0 leaves the third to
  // it as well.
  AppendCommand(text, "PP", {ff, ff, m_nFeedSpeedMode == 0 ? ff : Byte(m_nFeedSpeedValue)});
}
