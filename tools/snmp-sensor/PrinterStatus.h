// What a printer reported in one reading, and what the sensor makes of it.
// The mapping functions take only this snapshot, so that each rule (ready,
// media near its end, remaining length, ink short) is stated once and can be
// tested without a printer.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace kvxsnmp {

// An input (tray, roll) of the printer, from prtInputTable. Levels and
// capacities may be -1 (other), -2 (unknown) or -3 (some remaining).
struct PrinterInput {
  std::uint32_t index = 0;  // prtInputIndex
  std::string mediaName;    // prtInputMediaName
  std::string mediaType;    // prtInputMediaType
  int unit = 2;             // prtInputCapacityUnit (2: unknown)
  int max = -2;             // prtInputMaxCapacity
  int level = -2;           // prtInputCurrentLevel
  int status = 0;           // prtInputStatus

  // The media loaded: its name, else its type.
  const std::string& Media() const { return mediaName.empty() ? mediaType : mediaName; }
};

// A marker supply (ink, toner, waste receptacle), from prtMarkerSuppliesTable.
struct PrinterSupply {
  std::uint32_t index = 0;  // prtMarkerSuppliesIndex
  std::string description;  // prtMarkerSuppliesDescription
  int supplyClass = 1;      // prtMarkerSuppliesClass (3: consumed)
  int unit = 0;             // prtMarkerSuppliesSupplyUnit
  int max = -2;             // prtMarkerSuppliesMaxCapacity
  int level = -2;           // prtMarkerSuppliesLevel
};

struct PrinterState {
  bool answered = false;    // the printer answered the status request
  std::string failure;      // why it did not (no answer, an error reply, no printer device)
  int printerStatus = 0;    // hrPrinterStatus; 0 when not answered
  std::uint32_t errorBits = 0;  // hrPrinterDetectedErrorState: bit n is 1u << n
};

struct PrinterTables {
  bool answered = false;
  std::string failure;
  std::vector<PrinterInput> inputs;
  std::vector<PrinterSupply> supplies;
  std::vector<std::string> alerts;  // prtAlertDescription of each alert
};

// The answer of GetRemainingMediaLength when the length is not known (the
// printer gives no length, or a level of -1, -2 or -3): no media check can
// fail on it, as with a printer that cannot tell.
constexpr int kUnknownLength = INT_MAX;
// An input at or below this share of its capacity is near its end.
constexpr int kNearEndPercent = 10;

// The error bits that stop printing: no paper, no toner or ink, door open,
// jammed, offline, service requested.
std::uint32_t StoppingErrorBits();
// The MIB's names of the bits set ("noPaper", "doorOpen", ...), in bit order.
std::vector<std::string> ErrorBitNames(std::uint32_t bits);
// The error bits from hrPrinterDetectedErrorState's octets (only the bits
// the MIB defines; the rest is ignored).
std::uint32_t ErrorBitsFromOctets(const std::string& octets);
// "idle", "printing", ... for an hrPrinterStatus value; "" for none.
std::string PrinterStatusName(int status);
// The name of a prtCapacityUnit or supply unit ("micrometers", "sheets", ...).
std::string UnitName(int unit);

// Ready: answered, idle or printing, and no stopping error bit.
bool IsReady(const PrinterState& state);
// Why the printer is not ready, one text per reason; empty when ready.
std::vector<std::string> NotReadyReasons(const PrinterState& state);
// The low-paper bit, or an input whose status reports a non-critical alert
// or whose known level is at most kNearEndPercent of its known capacity.
bool IsMediaNearEnd(const PrinterState& state, const PrinterTables& tables);
// A length in a prtCapacityUnit converted to millimetres; false for a level
// below zero or a unit that is not a length.
bool LengthInMillimetres(int level, int unit, std::int64_t* millimetres);
// The length left on the input in use (the first input) in millimetres,
// clamped to int; kUnknownLength when not known.
int RemainingMediaLength(const PrinterTables& tables);
// The supply's level in percent of its capacity (0 to 100), or -1 when level
// or capacity is not a count (-1, -2, -3 or a capacity of 0).
int SupplyPercent(const PrinterSupply& supply);
// A consumed supply is short when it is reported empty or its known level is
// at or below need; unknown (-2) and some remaining (-3) are not short.
bool IsSupplyShort(const PrinterSupply& supply, double need);

}  // namespace kvxsnmp
