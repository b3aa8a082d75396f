/*
 * Interprets one printer reading: it decodes the error-state octets into bits numbered as in the
 * MIB, gives names for statuses, bits and units, and decides readiness, media near its end,
 * remaining length, supply percent and supply shortage. Error bits are held as 1u << n for MIB bit
 * n, and both StoppingErrorBits and kErrorBitNames use that same n. None of the functions keeps
 * any state between calls.
 */
#include "PrinterStatus.h"

#include "PrinterMib.h"

#include <algorithm>
#include <cmath>

namespace kvxsnmp {

namespace {

// Indexed by MIB bit number, in the same order as mib::ErrorBit.
constexpr const char* kErrorBitNames[mib::kErrorBitCount] = {
    "lowPaper",         "noPaper",          "lowToner",           "noToner",        "doorOpen",
    "jammed",           "offline",          "serviceRequested",   "inputTrayMissing", "outputTrayMissing",
    "markerSupplyMissing", "outputNearFull", "outputFull",        "inputTrayEmpty", "overduePreventMaint",
};

constexpr std::uint32_t Bit(int bit) { return 1u << bit; }

}  // namespace

std::uint32_t StoppingErrorBits() {
  return Bit(mib::kNoPaper) | Bit(mib::kNoToner) | Bit(mib::kDoorOpen) | Bit(mib::kJammed) | Bit(mib::kOffline) |
         Bit(mib::kServiceRequested);
}

std::vector<std::string> ErrorBitNames(std::uint32_t bits) {
  std::vector<std::string> names;
  for (int bit = 0; bit < mib::kErrorBitCount; ++bit) {
    if (bits & Bit(bit)) names.emplace_back(kErrorBitNames[bit]);
  }
  return names;
}

std::uint32_t ErrorBitsFromOctets(const std::string& octets) {
  std::uint32_t bits = 0;
  for (int bit = 0; bit < mib::kErrorBitCount; ++bit) {
    // MIB bit n lives in octet n / 8 under mask 0x80 >> (n % 8): bit 5 (jammed) is octet 0, mask
    // 0x04, and bit 9 is octet 1, mask 0x40. A shorter string leaves the later bits clear.
    std::size_t octet = static_cast<std::size_t>(bit / 8);
    if (octet >= octets.size()) break;
    if (static_cast<unsigned char>(octets[octet]) & (0x80u >> (bit % 8))) bits |= Bit(bit);
  }
  return bits;
}

std::string PrinterStatusName(int status) {
  switch (status) {
    case mib::kStatusOther: return "other";
    case mib::kStatusUnknown: return "unknown";
    case mib::kStatusIdle: return "idle";
    case mib::kStatusPrinting: return "printing";
    case mib::kStatusWarmup: return "warmup";
    // An unanswered state holds 0, so 0 gets no name.
    default: return status == 0 ? std::string() : "status " + std::to_string(status);
  }
}

std::string UnitName(int unit) {
  switch (unit) {
    case 1: return "other";
    case 2: return "unknown";
    case 3: return "tenThousandthsOfInches";
    case 4: return "micrometers";
    case 7: return "impressions";
    case 8: return "sheets";
    case 11: return "hours";
    case 12: return "thousandthsOfOunces";
    case 13: return "tenthsOfGrams";
    case 14: return "hundrethsOfFluidOunces";
    case 15: return "tenthsOfMilliliters";
    case 16: return "feet";
    case 17: return "meters";
    case 18: return "items";
    case 19: return "percent";
    default: return "unit " + std::to_string(unit);
  }
}

bool IsReady(const PrinterState& state) {
  return state.answered &&
         (state.printerStatus == mib::kStatusIdle || state.printerStatus == mib::kStatusPrinting) &&
         (state.errorBits & StoppingErrorBits()) == 0;
}

std::vector<std::string> NotReadyReasons(const PrinterState& state) {
  std::vector<std::string> reasons;
  if (!state.answered) {
    // An unanswered state gives a single reason, its failure text, and no status or bit reasons.
    reasons.push_back(state.failure.empty() ? std::string("no answer") : state.failure);
    return reasons;
  }
  if (state.printerStatus != mib::kStatusIdle && state.printerStatus != mib::kStatusPrinting) {
    reasons.push_back("printer status " + PrinterStatusName(state.printerStatus));
  }
  for (const std::string& name : ErrorBitNames(state.errorBits & StoppingErrorBits())) reasons.push_back(name);
  return reasons;
}

bool IsMediaNearEnd(const PrinterState& state, const PrinterTables& tables) {
  if (state.answered && (state.errorBits & Bit(mib::kLowPaper))) return true;
  for (const PrinterInput& input : tables.inputs) {
    if (input.status & mib::kSubUnitNonCriticalAlert) return true;
    if (input.level >= 0 && input.max > 0 &&
        static_cast<std::int64_t>(input.level) * 100 <= static_cast<std::int64_t>(input.max) * kNearEndPercent) {
      return true;
    }
  }
  return false;
}

bool LengthInMillimetres(int level, int unit, std::int64_t* millimetres) {
  if (level < 0) return false;
  std::int64_t value = level;
  switch (unit) {
    // Integer division truncates: 10000 ten-thousandths of an inch give 10000 * 254 / 100000 = 25
    // mm, and 10 feet give 10 * 3048 / 10 = 3048 mm.
    case mib::kUnitTenThousandthsOfInches: *millimetres = value * 254 / 100000; return true;
    case mib::kUnitMicrometers: *millimetres = value / 1000; return true;
    case mib::kUnitFeet: *millimetres = value * 3048 / 10; return true;
    case mib::kUnitMeters: *millimetres = value * 1000; return true;
    default: return false;
  }
}

int RemainingMediaLength(const PrinterTables& tables) {
  if (tables.inputs.empty()) return kUnknownLength;
  // Only the first input is taken as the one in use.
  const PrinterInput& input = tables.inputs.front();
  std::int64_t millimetres = 0;
  if (!LengthInMillimetres(input.level, input.unit, &millimetres)) return kUnknownLength;
  // INT_MAX itself means unknown; a longer roll than that is still "enough".
  return static_cast<int>(std::min<std::int64_t>(millimetres, kUnknownLength - 1));
}

int SupplyPercent(const PrinterSupply& supply) {
  if (supply.level < 0 || supply.max <= 0) return -1;
  // Example: level 3 of capacity 8 gives 300 / 8 = 37 percent; a level above capacity is clamped
  // to 100.
  std::int64_t percent = static_cast<std::int64_t>(supply.level) * 100 / supply.max;
  return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

bool IsSupplyShort(const PrinterSupply& supply, double need) {
  // Only consumed supplies can be short; negative levels never are, while a level of exactly 0
  // always is.
  if (supply.supplyClass != mib::kSupplyConsumed || supply.level < 0) return false;
  if (supply.level == 0) return true;
  // A need that is NaN, infinite or negative counts as 0, so then only an empty supply is short.
  if (!std::isfinite(need) || need < 0) need = 0;
  return static_cast<double>(supply.level) <= need;
}

}  // namespace kvxsnmp
