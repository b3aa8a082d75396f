/*
 * Builds the M-command text of the JV3, JV22 and JV4. Each MCommandModel names the commands that
 * model sends and its rule for the variable-dot bit. MCommandText takes the pass count from the
 * pass list entry at the quality index. When the rule allows it, the pass byte gets bit 0x80 and
 * MB carries a 1. It then writes MD, MP and MC, followed by whichever of ME, MB, MK, MY, MA and MF
 * the model and the object's switches call for. Every byte is written as an octal escape, so the
 * result is still text.
 */
#include "devices/mimaki/MimakiMCommands.h"

#include <kvxspooldata/services/LogReporter.h>

#include "devices/mimaki/MimakiQCommands.h"

#include <array>
#include <cstddef>
#include <span>

namespace kvx::mimaki {
namespace {

// The variable-dot bit per quality column (low, medium, high) of one
// resolution row.
using DotColumns = std::array<bool, 3>;

// kNever gives no quality the bit; kMediumAndHigh gives it to the medium and high columns only.
constexpr DotColumns kNever = {false, false, false};
constexpr DotColumns kMediumAndHigh = {false, true, true};

// Table B serves the colour modes 0x10 and 0x11, table A every other.
constexpr bool UsesTableB(int colourMode) { return colourMode == 0x10 || colourMode == 0x11; }

// A row outside the table gives false. The quality column is not checked here, so callers must
// keep it within 0 to 2, as MCommandText does before calling a model's rule.
bool Allowed(std::span<const DotColumns> table, int row, int quality) {
  if (row < 0 || static_cast<std::size_t>(row) >= table.size()) return false;
  return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(quality)];
}

// JV4: rows by the first resolution, 360, 540, 720, 1440 dpi (any other
// resolution reads row 0).
constexpr std::array<int, 4> kJV4RowResolutions = {360, 540, 720, 1440};
constexpr std::array<DotColumns, 4> kJV4TableA = {kNever, kNever, kMediumAndHigh, kMediumAndHigh};
constexpr std::array<DotColumns, 4> kJV4TableB = {kMediumAndHigh, kMediumAndHigh, kMediumAndHigh, kMediumAndHigh};

// The row is the exact match of the first resolution. For example, 720 gives row 2, and table A
// then allows medium and high. 600 matches nothing, stays on row 0, and under table A is never
// allowed.
bool JV4AllowsVariableDot(const CStrObMimakiMCommand& o) {
  int row = 0;
  for (std::size_t i = 0; i < kJV4RowResolutions.size(); ++i) {
    if (o.m_nResolution1 == kJV4RowResolutions[i]) row = static_cast<int>(i);
  }
  return Allowed(UsesTableB(o.m_nColorMode) ? std::span<const DotColumns>(kJV4TableB) : kJV4TableA, row,
                 o.m_nQuality);
}

// JV3: rows by the RIP's resolution row, 0 to 7.
constexpr std::array<DotColumns, 8> kJV3TableA = {kNever, kNever, kNever, kNever,
                                                  kMediumAndHigh, kMediumAndHigh, kNever, kNever};
constexpr std::array<DotColumns, 8> kJV3TableB = {kMediumAndHigh, kMediumAndHigh, kMediumAndHigh, kNever,
                                                  kMediumAndHigh, kMediumAndHigh, kNever, kNever};

// The stored row is used as it is; a row below 0 or above 7 allows nothing.
bool JV3AllowsVariableDot(const CStrObMimakiMCommand& o) {
  return Allowed(UsesTableB(o.m_nColorMode) ? std::span<const DotColumns>(kJV3TableB) : kJV3TableA,
                 o.m_nResolutionRow, o.m_nQuality);
}

// JV22: a rule on the second resolution instead of a table.
bool JV22AllowsVariableDot(const CStrObMimakiMCommand& o) {
  // At 360 dpi only colour modes 0x10 and 0x11 qualify, with medium or high quality, or at any
  // quality when the first resolution is 540. For example, mode 0x10 at 540 by 360 with quality 0
  // gives true. At 720 dpi any colour mode qualifies from medium quality up.
  if (o.m_nResolution2 == 360) return UsesTableB(o.m_nColorMode) && (o.m_nQuality > 0 || o.m_nResolution1 == 540);
  if (o.m_nResolution2 == 720) return o.m_nQuality > 0;
  return false;
}

}  // namespace

// The JV3 writes 0 in MC instead of the colour mode and sends ME and MK, but not MB, MY or MF.
const MCommandModel kJV3Model = {
    .className = L"CStrObMimakiJV3",
    .colourModeInMC = false,
    .sendsEject = true,
    .sendsDotBit = false,
    .sendsHeaters = true,
    .sendsMy = false,
    .sendsFeedEnd = false,
    .allowsVariableDot = &JV3AllowsVariableDot,
};

const MCommandModel kJV22Model = {
    .className = L"CStrObMimakiJV22",
    .colourModeInMC = true,
    .sendsEject = false,
    .sendsDotBit = true,
    .sendsHeaters = false,
    .sendsMy = false,
    .sendsFeedEnd = true,
    .allowsVariableDot = &JV22AllowsVariableDot,
};

const MCommandModel kJV4Model = {
    .className = L"CStrObMimakiJV4",
    .colourModeInMC = true,
    .sendsEject = true,
    .sendsDotBit = true,
    .sendsHeaters = false,
    .sendsMy = true,
    .sendsFeedEnd = true,
    .allowsVariableDot = &JV4AllowsVariableDot,
};

// The object is only read; the model decides which optional commands appear.
CStringA MCommandText(const CStrObMimakiMCommand& o, const MCommandModel& model) {
  // Without a number in the pass list, the pass byte stays 0xFF, so the printer keeps its pass
  // count and the variable-dot bit stays off.
  unsigned passes = kPrinterValue;
  bool variableDot = false;
  if (const std::optional<int> count = ListNumber(o.m_strPassList, o.m_nQuality)) {
    // Only the low eight bits of the count are sent: 260 becomes 4.
    passes = Byte(*count);
    // The range check must come before the model's rule, because the rule indexes its quality
    // column without a check.
    variableDot = o.m_bVariableDot && o.m_nQuality >= 0 && o.m_nQuality <= 2 && model.allowsVariableDot(o);
  } else {
    // The log source is the class name without its first letter, for example StrObMimakiJV3.
    KvxLog(DebugLevels::Warning, model.className + 1, __LINE__,
           L"!!!%s::GenRawData: quality %d has no pass count in the pass list \"%s\"; the printer keeps its pass "
           L"count",
           model.className, o.m_nQuality, o.m_strPassList.GetString());
  }
  // A switch of 0 sends 0xFF in place of the value, so the printer keeps its setting.
  const auto sent = [](int send, unsigned value) { return send ? value : kPrinterValue; };

  CStringA text;
  // MD carries both resolutions, low byte first. For example, 720 dpi becomes \320\002.
  text.Format("\\033@MD\\%03o\\%03o\\%03o\\%03o", LowByte(o.m_nResolution1), HighByte(o.m_nResolution1),
              LowByte(o.m_nResolution2), HighByte(o.m_nResolution2));
  // Nine MP parameters: passes (8 with variable dot becomes 0x88, written \210), direction,
  // overprint, autocut, the scan drying time and the end drying time as two bytes each, then 0xFF.
  text.AppendFormat("MP\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o", variableDot ? passes | 0x80u : passes,
                    Byte(o.m_nDirection), sent(o.m_bSendOverprint, Byte(o.m_nOverprint)),
                    sent(o.m_bSendAutocut, Byte(o.m_nAutocut)), sent(o.m_bSendDryTimeScan, LowByte(o.m_nDryTimeScan)),
                    sent(o.m_bSendDryTimeScan, HighByte(o.m_nDryTimeScan)),
                    sent(o.m_bSendDryTimeEnd, LowByte(o.m_nDryTimeEnd)),
                    sent(o.m_bSendDryTimeEnd, HighByte(o.m_nDryTimeEnd)), kPrinterValue);
  text.AppendFormat("MC\\%03o", model.colourModeInMC ? Byte(o.m_nColorMode) : 0u);
  if (model.sendsEject) {
    // Eject mode 2 sends the pass count in the first byte, and mode 1 sends a 1 in the second. Any
    // other mode sends zeros.
    text.AppendFormat("ME\\%03o\\%03o\\000", o.m_nEjectMode == 2 ? passes : 0u, o.m_nEjectMode == 1 ? 1u : 0u);
  }
  // MB repeats the variable-dot decision that set bit 0x80 in MP.
  if (model.sendsDotBit) text.AppendFormat("MB\\%03o", variableDot ? 1u : 0u);
  // Only the pre-heater and print-heater temperatures are carried; a heater that is off sends 0.
  if (model.sendsHeaters && o.m_bUseHeaterGlobal) {
    text.AppendFormat("MK\\000\\%03o\\%03o\\000\\000", o.m_bUsePreHeater ? Byte(o.m_nPreHeaterTemp) : 0u,
                      o.m_bUsePrintHeater ? Byte(o.m_nPrintHeaterTemp) : 0u);
  }
  if (model.sendsMy && o.m_bSendMy) text.AppendFormat("MY\\%03o", Byte(o.m_nMyValue));
  // Every model sends MA when its switch is on: two 0xFF, the sign, and the magnitude's low byte.
  // For example, -5 gives \377\377\001\005.
  if (o.m_bSendFeedCorrection) {
    text.AppendFormat("MA\\%03o\\%03o\\%03o\\%03o", kPrinterValue, kPrinterValue, SignByte(o.m_nFeedCorrection),
                      MagnitudeByte(o.m_nFeedCorrection));
  }
  // MF always carries only 0xFF.
  if (model.sendsFeedEnd) text.AppendFormat("MF\\%03o", kPrinterValue);
  return text;
}

}  // namespace kvx::mimaki
