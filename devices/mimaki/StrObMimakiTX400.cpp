/*
 * Builds the printer's setup command text in GenRawData, mostly by mapping stored list indices
 * through lookup tables, and keeps the preProcess output as raw data. The pass byte is taken from
 * the pass list by quality, resolutions stored as doubles are rounded and clamped to 16 bits, and
 * any print definition in range adds a "PD" command. DescribeFields gives the record order used by
 * save, load and copy.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiTX400.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/mimaki/MimakiQCommands.h"

#include <algorithm>
#include <array>
#include <cmath>

IMPLEMENT_SERIAL(CStrObMimakiTX400, CStrObString, 1)

namespace {

using namespace kvx::mimaki;

const wchar_t kSourceFile[] = L"StrObMimakiTX400";
const wchar_t kGenRawData[] = L"CStrObMimakiTX400::GenRawData";
// Short name for the "keep the printer's setting" byte used in the tables below.
constexpr unsigned kFF = kPrinterValue;

// The bytes the page's lists stand for; index 0 is the panel's setting.
constexpr std::array<unsigned, 3> kDirectionBytes = {kFF, 1, 0};
// Any index from 1 to 9 sends the same number as the layer count.
constexpr std::array<unsigned, 10> kInkLayerBytes = {kFF, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<unsigned, 5> kRefreshBytes = {kFF, 0, 1, 2, 3};
constexpr std::array<unsigned, 3> kPreFeedBytes = {kFF, 0, 1};
// Index n from 1 to 10 sends 10n, e.g. index 4 sends 40.
constexpr std::array<unsigned, 11> kFeedSpeedBytes = {kFF, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
// "PD" for m_nPrintDefinition 0 to 7.
constexpr std::array<std::array<unsigned, 4>, 8> kPrintDefinitions = {{
    {0x02, 0x05, 0x04, 0x03},
    {0x02, 0x04, 0x02, 0x01},
    {0x02, 0x03, 0x02, 0x01},
    {0x01, 0x01, kFF, kFF},
    {0x01, 0x02, kFF, kFF},
    {0x01, 0x03, kFF, kFF},
    {0x01, 0x04, kFF, kFF},
    {0x01, 0x05, kFF, kFF},
}};

// A resolution as a whole number of dots, clamped to the 16 bits it is sent
// in; not a number counts as 0.
int WholeResolution(double dpi) {
  // Examples: 600.4 gives 600, 70000 gives 65535 and -5 gives 0; NaN is checked first because
  // clamp cannot order it.
  if (std::isnan(dpi)) return 0;
  return static_cast<int>(std::clamp(std::round(dpi), 0.0, 65535.0));
}

}  // namespace

// This order is the stored record layout, with the second resolution stored before the first;
// reordering changes the file format.
void CStrObMimakiTX400::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nDirection", m_nDirection);
  visitor.Field("m_nQuality", m_nQuality);
  visitor.Field("m_nPrintDefinition", m_nPrintDefinition);
  visitor.Field("m_nRefreshLevel", m_nRefreshLevel);
  visitor.Field("m_nInkLayers", m_nInkLayers);
  visitor.Field("m_nPreFeedOperation", m_nPreFeedOperation);
  visitor.Field("m_nFeedSpeed", m_nFeedSpeed);
  visitor.Field("m_nDryTimeScan", m_nDryTimeScan);
  visitor.Field("m_bHighSpeedTransfer", m_bHighSpeedTransfer);
  visitor.Field("m_bSendFeedCorrection", m_bSendFeedCorrection);
  visitor.Field("m_nFeedCorrection", m_nFeedCorrection);
  visitor.Field("m_strUserCommands", m_strUserCommands);
  visitor.Field("m_dResolution2", m_dResolution2);
  visitor.Field("m_dResolution1", m_dResolution1);
  visitor.Field("m_strPassList", m_strPassList);
}

void CStrObMimakiTX400::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiTX400::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObMimakiTX400::Load", __LINE__); }

void CStrObMimakiTX400::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObMimakiTX400::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObMimakiTX400::GenRawData() {
  RawData().Empty();
  CStringA text;

  // Stays kPrinterValue unless a valid pass count is found, so the printer keeps its own.
  unsigned passByte = kFF;
  // Only a pass list with exactly three entries is used; with any other count the printer value
  // stays and nothing is logged.
  if (ListEntries(m_strPassList).size() == 3) {
    const std::optional<int> passes = ListNumber(m_strPassList, m_nQuality);
    // A missing entry or a number outside 0 to 255, e.g. 300, logs a warning and leaves the
    // printer's pass count.
    if (passes && *passes >= 0 && *passes <= 0xFF) {
      passByte = static_cast<unsigned>(*passes);
    } else {
      KvxLog(DebugLevels::Warning, kSourceFile, __LINE__,
             L"!!!%s: quality %d has no pass count in \"%s\"; the printer keeps its pass count", kGenRawData,
             m_nQuality, m_strPassList.GetString());
    }
  }
  const int resolution1 = WholeResolution(m_dResolution1);
  const int resolution2 = WholeResolution(m_dResolution2);

  AppendCommand(text, "Q@", {});
  // Dot size and last byte are fixed at 0, the flag is the high-speed transfer setting and the ink
  // layer count goes in the overprint position.
  AppendPrintModeCommand(text, {.dotSize = 0u,
                                .resolution1 = resolution1,
                                .resolution2 = resolution2,
                                .passes = passByte,
                                .flag = FlagByte(m_bHighSpeedTransfer),
                                .direction = MappedByte(kDirectionBytes, m_nDirection, kGenRawData, L"direction"),
                                .overprint = MappedByte(kInkLayerBytes, m_nInkLayers, kGenRawData, L"ink layers"),
                                .last = 0u});
  // The wide feed correction form is used here, with the enable flag and the value.
  AppendWideFeedCorrectionCommand(text, m_bSendFeedCorrection, m_nFeedCorrection);
  // The refresh level is the first byte and the drying scan time the third, sent through Byte
  // unmapped.
  AppendCommand(text, "QC",
                {MappedByte(kRefreshBytes, m_nRefreshLevel, kGenRawData, L"refresh level"), kFF, Byte(m_nDryTimeScan),
                 0u, 0u, 0u, 0u, kFF, 0u, kFF, 0u});
  // "QH" goes with a single byte left to the printer.
  AppendCommand(text, "QH", {kFF});
  // The pre-feed operation comes first and the feed speed third, both mapped through their tables;
  // the middle byte is left to the printer.
  AppendCommand(text, "PP",
                {MappedByte(kPreFeedBytes, m_nPreFeedOperation, kGenRawData, L"pre-feed operation"), kFF,
                 MappedByte(kFeedSpeedBytes, m_nFeedSpeed, kGenRawData, L"feed speed")});
  // A print definition outside 0 to 7 adds no "PD" command and logs nothing.
  if (m_nPrintDefinition >= 0 && m_nPrintDefinition < static_cast<int>(kPrintDefinitions.size())) {
    AppendCommand(text, "PD", kPrintDefinitions[static_cast<std::size_t>(m_nPrintDefinition)]);
  }
  // User commands come last, so they follow every generated command.
  AppendUserCommands(text, m_strUserCommands);

  RawData() = preProcess(text);
}
