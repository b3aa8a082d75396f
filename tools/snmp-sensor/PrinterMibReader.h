// Reads a printer's state and tables through an SNMP session, trusting
// nothing it is sent: values of the wrong type, levels and capacities below
// -3, over-long texts, tables of more than kMaxRows rows and replies that
// do not advance are refused or cut and reported to the fault listener,
// and what remains is used.
#pragma once

#include "PrinterStatus.h"
#include "SnmpSession.h"

#include <functional>
#include <string>

namespace kvxsnmp {

class PrinterMibReader {
 public:
  // Rows read from one table at most.
  static constexpr std::size_t kMaxRows = 64;
  // Bytes kept of a text (media name, supply description, alert).
  static constexpr std::size_t kMaxTextBytes = 255;

  using FaultListener = std::function<void(const std::string&)>;

  PrinterMibReader(SnmpSession& session, FaultListener faults) : session_(session), faults_(std::move(faults)) {}

  // hrPrinterStatus and hrPrinterDetectedErrorState of the first printer
  // device, in one request.
  PrinterState ReadState();
  // The input, supply and alert tables of the printer device that the last
  // ReadState found (ReadState is called first when it found none).
  PrinterTables ReadTables();

 private:
  using Row = std::function<void(std::uint32_t rowIndex, const std::vector<SnmpValue>& values)>;
  bool WalkTable(const char* table, const Oid& entry, const std::vector<std::uint32_t>& columns, const Row& row,
                 std::string* error);
  int Integer(const SnmpValue& value, const std::string& what, int fallback, int minimum);
  std::string Text(const SnmpValue& value, const std::string& what);
  void Fault(const std::string& text) {
    if (faults_) faults_(text);
  }

  SnmpSession& session_;
  FaultListener faults_;
  std::uint32_t deviceIndex_ = 0;
  bool haveDevice_ = false;
};

// The bytes as valid UTF-8 without control characters (each other byte
// becomes '?'), at most maxBytes long.
std::string PrintableText(const std::string& bytes, std::size_t maxBytes);

}  // namespace kvxsnmp
