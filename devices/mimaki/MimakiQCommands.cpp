/*
 * Writes the Q/P command blocks as escaped text. AppendCommand produces each block: two letters, a
 * count byte, then each parameter's low byte as a backslash and three octal digits. The other
 * helpers turn object settings into those parameters. A value that cannot be sent becomes 0xFF,
 * and a warning is logged under kSourceFile with the caller's function name. The comma-list
 * helpers read pass counts out of user lists for the generators.
 */
#include "devices/mimaki/MimakiQCommands.h"

#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/services/StringServices.h>

#include <array>

namespace kvx::mimaki {
namespace {

// The log source name; the function argument names the generator that met the value.
const wchar_t kSourceFile[] = L"MimakiQCommands";

// The "QP" dot-size byte for m_nDotSize 0 (variable), 1, 2, 3 (small,
// medium, large).
constexpr std::array<unsigned, 4> kDotSizeBytes = {0x01, 0x10, 0x11, 0x12};

}  // namespace

// For example, with a four-entry mapping, index 4 or -1 gives 0xFF and a warning naming what.
unsigned MappedByte(std::span<const unsigned> mapping, int index, const wchar_t* function, const wchar_t* what) {
  if (index >= 0 && static_cast<std::size_t>(index) < mapping.size()) return mapping[static_cast<std::size_t>(index)];
  KvxLog(DebugLevels::Warning, kSourceFile, __LINE__, L"!!!%s: %s %d is unknown; the printer keeps its own setting",
         function, what, index);
  return kPrinterValue;
}

void AppendCommand(CStringA& text, const char* letters, std::span<const unsigned> parameters) {
  text += letters;
  // The count is the number of parameters masked to a byte; eleven parameters give \013.
  text.AppendFormat("\\%03o", static_cast<unsigned>(parameters.size()) & 0xFFu);
  // Each parameter keeps only its low byte, so 300 goes out as \054.
  for (unsigned parameter : parameters) text.AppendFormat("\\%03o", parameter & 0xFFu);
}

// The span points into the initializer list, which lives until this call returns.
void AppendCommand(CStringA& text, const char* letters, std::initializer_list<unsigned> parameters) {
  AppendCommand(text, letters, std::span<const unsigned>(parameters.begin(), parameters.size()));
}

// Only converts wide text to narrow; its escapes stay text until the whole run is turned into
// bytes.
void AppendUserCommands(CStringA& text, const CStringW& commands) { text += CStringA(commands); }

void AppendGapCommands(CStringA& text, int avoidGapBetweenJobs, int skipUserCommands, const CStringW& commands) {
  // Both conditions must hold; otherwise nothing is appended.
  if (avoidGapBetweenJobs && !skipUserCommands) AppendUserCommands(text, commands);
}

unsigned DotSizeByte(int dotSize, const wchar_t* function) {
  if (dotSize >= 0 && dotSize < static_cast<int>(kDotSizeBytes.size())) {
    return kDotSizeBytes[static_cast<std::size_t>(dotSize)];
  }
  KvxLog(DebugLevels::Warning, kSourceFile, __LINE__, L"!!!%s: dot size %d is unknown; the printer keeps its dot size",
         function, dotSize);
  return kPrinterValue;
}

// The comparison uses the original value; the offset is taken from the stored value. Under
// kHighSpeedAbove1000, 1008 gives 8 with flag 1, while 1000 gives 1000 with flag 0, which then
// does not fit a byte. Under the TS500 rule, 116 gives 16 with flag 1, but 300 is stored as 44 and
// gives -56.
PassSetting ApplyHighSpeedRule(int value, HighSpeedRule rule) {
  const long long stored = rule.lowByteFirst ? static_cast<long long>(Byte(value)) : value;
  if (value > rule.above) return {stored - rule.offset, 1};
  return {stored, 0};
}

// The warning does not change the result; Byte() already yields 0xFF for a count outside 0 to 255.
unsigned PassByte(const PassSetting& setting, const wchar_t* function) {
  if (!setting.Fits()) {
    KvxLog(DebugLevels::Warning, kSourceFile, __LINE__,
           L"!!!%s: pass count %lld does not fit a byte; the printer keeps its pass count", function, setting.passes);
  }
  return setting.Byte();
}

unsigned PassTableByte(int passCount, int inkCount, int row, int quality, const wchar_t* function) {
  // Any count of 0 or more is sent as its low byte; any negative count takes the warning path.
  if (passCount >= 0) return Byte(passCount);
  KvxLog(DebugLevels::Warning, kSourceFile, __LINE__,
         L"!!!%s: ink count %d, print mode row %d and quality %d lie outside the pass tables; the printer keeps its "
         L"pass count",
         function, inkCount, row, quality);
  return kPrinterValue;
}

// Eleven parameters, count \013: dot size, both resolutions low byte first, passes, flag,
// direction, overprint, 0xFF, then the last byte.
void AppendPrintModeCommand(CStringA& text, const PrintModeCommand& c) {
  AppendCommand(text, "QP",
                {c.dotSize, LowByte(c.resolution1), HighByte(c.resolution1), LowByte(c.resolution2),
                 HighByte(c.resolution2), c.passes, c.flag, c.direction, c.overprint, kPrinterValue, c.last});
}

std::array<unsigned, 3> HeaterBytes(const HeaterSettings& heaters) {
  // With the heater group off, the per-heater switches are ignored.
  if (!heaters.useHeaterGlobal) return {kPrinterValue, kPrinterValue, kPrinterValue};
  const auto temperature = [](int use, int value) { return use ? Byte(value) : 0u; };
  return {temperature(heaters.usePreHeater, heaters.preHeaterTemp),
          temperature(heaters.usePrintHeater, heaters.printHeaterTemp),
          temperature(heaters.useAfterHeater, heaters.afterHeaterTemp)};
}

void AppendHeaterCommand(CStringA& text, const HeaterSettings& heaters) {
  if (!heaters.useHeaterGlobal) {
    // The stand-by and off-time positions still carry their FF 00 pairs, so the count stays 7.
    AppendCommand(text, "QK", {kPrinterValue, kPrinterValue, kPrinterValue, kPrinterValue, 0u, kPrinterValue, 0u});
    return;
  }
  const auto [pre, print, after] = HeaterBytes(heaters);
  // A stand-by time of 30 minutes goes as \000\036; a time that is not sent goes as FF FF.
  AppendCommand(
      text, "QK",
      {pre, print, after, heaters.useStandByTime ? 0u : kPrinterValue,
       heaters.useStandByTime ? LowByte(heaters.standByTime) : kPrinterValue, heaters.useOffTime ? 0u : kPrinterValue,
       heaters.useOffTime ? LowByte(heaters.offTime) : kPrinterValue});
}

void AppendFeedCorrectionCommand(CStringA& text, int sendFeedCorrection, int feedCorrection) {
  if (!sendFeedCorrection) {
    AppendCommand(text, "QA", {kPrinterValue, 0u, 0u});
  } else {
    AppendCommand(text, "QA", {SignByte(feedCorrection), MagnitudeByte(feedCorrection), 0u});
  }
}

// For corrections beyond a byte, -300 gives sign 1, then 0x2C and 0x01.
void AppendWideFeedCorrectionCommand(CStringA& text, int sendFeedCorrection, int feedCorrection) {
  if (!sendFeedCorrection) {
    AppendCommand(text, "QA", {kPrinterValue, 0u, 0u});
    return;
  }
  const unsigned magnitude = Magnitude(feedCorrection);
  AppendCommand(text, "QA", {SignByte(feedCorrection), magnitude & 0xFFu, (magnitude >> 8) & 0xFFu});
}

// The scan time takes one byte; the end time takes two bytes, low first.
DryTimeBytes DryingBytes(int sendScan, int scan, int sendEnd, int end) {
  return {sendScan ? Byte(scan) : kPrinterValue, sendEnd ? LowByte(end) : kPrinterValue,
          sendEnd ? HighByte(end) : kPrinterValue};
}

void AppendDryingCommand(CStringA& text, const DryingCommand& c) {
  AppendCommand(text, "QC",
                {kPrinterValue, c.cut, c.drying.scan, c.drying.endLow, c.drying.endHigh, c.seventh, c.vacuum,
                 kPrinterValue, 0u, kPrinterValue, 0u});
}

// QH always carries a single 0xFF here.
void AppendHeadAndPassFlag(CStringA& text, unsigned passFlag) {
  AppendCommand(text, "QH", {kPrinterValue});
  AppendCommand(text, "PB", {passFlag});
}

void AppendPrintOriginCommand(CStringA& text) { AppendCommand(text, "PO", {0u, 0u, 0u}); }

void AppendWhiteInkCommand(CStringA& text, int whiteInk, int useWhiteInk, int layerMode, int printOrder) {
  // Only a whiteInk of exactly 1 counts; other non-zero values send nothing.
  if (whiteInk == 1 && useWhiteInk) AppendCommand(text, "PL", {1u, Byte(layerMode), Byte(printOrder), 0u});
}

std::vector<CStringW> ListEntries(const CStringW& list) {
  CStringList parts;
  Split(list, L",", &parts, 1);
  return std::vector<CStringW>(parts.begin(), parts.end());
}

std::optional<int> EntryNumber(const CStringW& entry) {
  CStringW trimmed = entry;
  trimmed.Trim();
  int number = 0;
  // A trimmed entry that FromString rejects, an empty one included, gives nothing.
  if (!FromString(trimmed.GetString(), number)) return std::nullopt;
  return number;
}

// The list is split again on every call. For example, "4, 8,16" at index 1 gives 8, and index 3
// gives nothing.
std::optional<int> ListNumber(const CStringW& list, int index) {
  const std::vector<CStringW> entries = ListEntries(list);
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return std::nullopt;
  return EntryNumber(entries[static_cast<std::size_t>(index)]);
}

}  // namespace kvx::mimaki
