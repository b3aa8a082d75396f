// The objects of the Host Resources MIB and the Printer MIB that the sensor
// reads, by number (no MIB files are needed at run time), and the values it
// interprets. Rows of the hrPrinterTable are indexed by hrDeviceIndex; rows of
// the Printer MIB tables by hrDeviceIndex and the table's own index.
#pragma once

#include <cstdint>
#include <vector>

namespace kvxsnmp {

using Oid = std::vector<std::uint32_t>;

namespace mib {

// hrPrinterEntry (1.3.6.1.2.1.25.3.5.1) columns.
inline const Oid kHrPrinterStatus{1, 3, 6, 1, 2, 1, 25, 3, 5, 1, 1};
inline const Oid kHrPrinterDetectedErrorState{1, 3, 6, 1, 2, 1, 25, 3, 5, 1, 2};

// prtInputEntry (1.3.6.1.2.1.43.8.2.1) columns.
inline const Oid kPrtInputEntry{1, 3, 6, 1, 2, 1, 43, 8, 2, 1};
constexpr std::uint32_t kPrtInputCapacityUnit = 8;
constexpr std::uint32_t kPrtInputMaxCapacity = 9;
constexpr std::uint32_t kPrtInputCurrentLevel = 10;
constexpr std::uint32_t kPrtInputStatus = 11;
constexpr std::uint32_t kPrtInputMediaName = 12;
constexpr std::uint32_t kPrtInputMediaType = 21;

// prtMarkerSuppliesEntry (1.3.6.1.2.1.43.11.1.1) columns.
inline const Oid kPrtMarkerSuppliesEntry{1, 3, 6, 1, 2, 1, 43, 11, 1, 1};
constexpr std::uint32_t kPrtMarkerSuppliesClass = 4;
constexpr std::uint32_t kPrtMarkerSuppliesDescription = 6;
constexpr std::uint32_t kPrtMarkerSuppliesSupplyUnit = 7;
constexpr std::uint32_t kPrtMarkerSuppliesMaxCapacity = 8;
constexpr std::uint32_t kPrtMarkerSuppliesLevel = 9;

// prtAlertEntry (1.3.6.1.2.1.43.18.1.1) columns.
inline const Oid kPrtAlertEntry{1, 3, 6, 1, 2, 1, 43, 18, 1, 1};
constexpr std::uint32_t kPrtAlertSeverityLevel = 2;
constexpr std::uint32_t kPrtAlertDescription = 8;

// hrPrinterStatus values.
constexpr int kStatusOther = 1;
constexpr int kStatusUnknown = 2;
constexpr int kStatusIdle = 3;
constexpr int kStatusPrinting = 4;
constexpr int kStatusWarmup = 5;

// Bits of hrPrinterDetectedErrorState, numbered as the MIB numbers them
// (bit 0 is the most significant bit of the first octet).
enum ErrorBit : int {
  kLowPaper = 0,
  kNoPaper = 1,
  kLowToner = 2,
  kNoToner = 3,
  kDoorOpen = 4,
  kJammed = 5,
  kOffline = 6,
  kServiceRequested = 7,
  kInputTrayMissing = 8,
  kOutputTrayMissing = 9,
  kMarkerSupplyMissing = 10,
  kOutputNearFull = 11,
  kOutputFull = 12,
  kInputTrayEmpty = 13,
  kOverduePreventMaint = 14,
  kErrorBitCount = 15,
};

// prtCapacityUnit / prtMarkerSuppliesSupplyUnit values that the sensor
// converts or names.
constexpr int kUnitUnknown = 2;
constexpr int kUnitTenThousandthsOfInches = 3;
constexpr int kUnitMicrometers = 4;
constexpr int kUnitFeet = 16;
constexpr int kUnitMeters = 17;

// Levels and capacities below zero: "other" (-1), "unknown" (-2) and "some
// remaining" (-3).
constexpr int kLevelOther = -1;
constexpr int kLevelUnknown = -2;
constexpr int kLevelSomeRemaining = -3;

// prtMarkerSuppliesClass: a supply that is consumed (ink, toner).
constexpr int kSupplyConsumed = 3;

// prtInputStatus (PrtSubUnitStatusTC): bit 3 a non-critical alert (such as
// media low), bit 4 a critical alert.
constexpr int kSubUnitNonCriticalAlert = 8;

}  // namespace mib
}  // namespace kvxsnmp
