/*
 * Reads a printer device's status and its input, supply and alert tables over SNMP with GetNext
 * requests, checking each value's type and range before it is used. ReadState takes the first
 * hrPrinterTable row and keeps its index in deviceIndex_ and haveDevice_; ReadTables needs that
 * index and calls ReadState itself when none is known yet. WalkTable steps through a table of that
 * device one row per request and passes each row's values to a callback, where Integer and Text
 * turn them into fields with fallbacks. Refused or cut values go to the fault listener, while
 * session failures end up in the result's failure text.
 */
#include "PrinterMibReader.h"

#include "PrinterMib.h"

#include <algorithm>
#include <climits>

namespace kvxsnmp {

namespace {

Oid Child(const Oid& base, std::initializer_list<std::uint32_t> tail) {
  Oid name = base;
  name.insert(name.end(), tail);
  return name;
}

// The size check comes first so that std::equal never reads past the end of name.
bool StartsWith(const Oid& name, const Oid& prefix) {
  return name.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), name.begin());
}

// Names a value's kind for fault texts; a kind the switch does not name falls back to its raw
// ASN.1 type number.
std::string TypeText(const SnmpValue& value) {
  switch (value.kind) {
    case SnmpValue::Kind::Missing: return "no value";
    case SnmpValue::Kind::Integer: return "an integer";
    case SnmpValue::Kind::Octets: return "an octet string";
    case SnmpValue::Kind::Other: break;
  }
  return "ASN.1 type " + std::to_string(value.asnType);
}

// The length of the UTF-8 sequence at bytes[i], or 0 when it is not one.
std::size_t Utf8Length(const std::string& bytes, std::size_t i) {
  unsigned char lead = static_cast<unsigned char>(bytes[i]);
  // The lead byte sets the length: 0xxxxxxx one byte, 110xxxxx two, 1110xxxx three, 11110xxx four;
  // a lone continuation byte or a lead of 0xF8 and above gives 0.
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > bytes.size()) return 0;
  // Every following byte must have the form 10xxxxxx, and the sequence must fit inside the string.
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return 0;
  }
  if (length == 2 && lead < 0xC2) return 0;  // over-long
  return length;
}

}  // namespace

// Copies the bytes one UTF-8 sequence at a time; an invalid byte or an ASCII control character
// becomes a single '?', and copying stops before the first piece that would exceed maxBytes, so a
// sequence is never split.
std::string PrintableText(const std::string& octets, std::size_t maxBytes) {
  // Printers end texts with NULs or pad them with blanks.
  std::string bytes = octets.substr(0, octets.find_last_not_of('\0') + 1);
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t length = Utf8Length(bytes, i);
    unsigned char lead = static_cast<unsigned char>(bytes[i]);
    // A single byte below 0x20 or 0x7F (DEL) is handled like an invalid byte: "A\x01B" becomes
    // "A?B".
    if (length == 1 && (lead < 0x20 || lead == 0x7F)) length = 0;
    if (length == 0) {
      if (text.size() + 1 > maxBytes) break;
      text.push_back('?');
      ++i;
      continue;
    }
    // Example: with maxBytes 3 and "ab" already kept, a two-byte "é" would need 4 bytes, so the
    // result stays "ab".
    if (text.size() + length > maxBytes) break;
    text.append(bytes, i, length);
    i += length;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A missing value quietly gives the fallback; a wrong kind or a value below minimum or above
// INT_MAX is reported and also gives the fallback. Example: a prtInputCurrentLevel of -5 with
// minimum -3 is refused and read as the caller's fallback, -2.
int PrinterMibReader::Integer(const SnmpValue& value, const std::string& what, int fallback, int minimum) {
  if (value.kind == SnmpValue::Kind::Missing) return fallback;
  if (value.kind != SnmpValue::Kind::Integer) {
    Fault(what + ": refused " + TypeText(value) + " where an integer belongs");
    return fallback;
  }
  if (value.integer < minimum || value.integer > INT_MAX) {
    Fault(what + ": refused the value " + std::to_string(value.integer));
    return fallback;
  }
  return static_cast<int>(value.integer);
}

// A missing value gives an empty text without a fault, and a value that is not an octet string is
// reported and also gives an empty text.
std::string PrinterMibReader::Text(const SnmpValue& value, const std::string& what) {
  if (value.kind == SnmpValue::Kind::Missing) return std::string();
  if (value.kind != SnmpValue::Kind::Octets) {
    Fault(what + ": refused " + TypeText(value) + " where a text belongs");
    return std::string();
  }
  // An over-long text is reported but not dropped: PrintableText keeps its first kMaxTextBytes
  // bytes.
  if (value.octetLength > kMaxTextBytes) {
    Fault(what + ": a text of " + std::to_string(value.octetLength) + " bytes, cut to " +
          std::to_string(kMaxTextBytes));
  }
  return PrintableText(value.octets, kMaxTextBytes);
}

// One GetNext on both column names returns the first row of each column, so the first
// hrPrinterTable row decides which device this reader uses from then on.
PrinterState PrinterMibReader::ReadState() {
  PrinterState state;
  std::vector<SnmpBinding> answer;
  // The session writes its error text into state.failure, and the state stays unanswered.
  if (!session_.GetNext({mib::kHrPrinterStatus, mib::kHrPrinterDetectedErrorState}, &answer, &state.failure)) {
    return state;
  }
  const SnmpBinding& status = answer[0];
  // The name must be hrPrinterStatus plus exactly one arc, the device index; a name outside the
  // column means the table has no rows. Example: 1.3.6.1.2.1.25.3.5.1.1.1 gives device 1.
  if (status.value.kind == SnmpValue::Kind::Missing || !StartsWith(status.name, mib::kHrPrinterStatus) ||
      status.name.size() != mib::kHrPrinterStatus.size() + 1) {
    state.failure = "the agent reports no printer (hrPrinterTable is empty)";
    return state;
  }
  // The device is kept before the value is checked, so ReadTables can use it even when this status
  // value is refused.
  deviceIndex_ = status.name.back();
  haveDevice_ = true;
  std::string where = "hrPrinterStatus." + std::to_string(deviceIndex_);
  if (status.value.kind != SnmpValue::Kind::Integer) {
    state.failure = where + ": refused " + TypeText(status.value) + " where an integer belongs";
    Fault(state.failure);
    return state;
  }
  // Only the statuses 1 to 5 are accepted; any other value leaves printerStatus at 0 and the state
  // unanswered.
  if (status.value.integer < mib::kStatusOther || status.value.integer > mib::kStatusWarmup) {
    state.failure = where + ": refused the value " + std::to_string(status.value.integer);
    Fault(state.failure);
    return state;
  }
  state.printerStatus = static_cast<int>(status.value.integer);
  const SnmpBinding& errors = answer[1];
  // The error state is used only when GetNext landed on this device's own row; otherwise errorBits
  // stays 0 and the state still counts as answered.
  if (errors.name == Child(mib::kHrPrinterDetectedErrorState, {deviceIndex_})) {
    if (errors.value.kind != SnmpValue::Kind::Octets) {
      state.failure = "hrPrinterDetectedErrorState." + std::to_string(deviceIndex_) + ": refused " +
                      TypeText(errors.value) + " where an octet string belongs";
      Fault(state.failure);
      // A wrongly typed error state makes the whole reading unanswered, so printerStatus goes back
      // to 0 as in any unanswered state.
      state.printerStatus = 0;
      return state;
    }
    state.errorBits = ErrorBitsFromOctets(errors.value.octets);
  }
  state.answered = true;
  return state;
}

// Asks for every column at this device's current row with GetNext, then moves all names to the row
// just read, so the next request returns the next row. Returns false only when the session fails;
// the end of the table, a row index that does not rise and the kMaxRows limit all end the walk
// with true.
bool PrinterMibReader::WalkTable(const char* table, const Oid& entry, const std::vector<std::uint32_t>& columns,
                                 const Row& row, std::string* error) {
  std::vector<Oid> names;
  for (std::uint32_t column : columns) names.push_back(Child(entry, {column, deviceIndex_}));
  // The first column is the key column: its names, entry.column.device.row, give the row indexes.
  const Oid keyColumn = Child(entry, {columns[0], deviceIndex_});
  std::uint32_t last = 0;
  for (std::size_t rows = 0;; ++rows) {
    std::vector<SnmpBinding> answer;
    if (!session_.GetNext(names, &answer, error)) return false;
    const SnmpBinding& key = answer[0];
    // The table (of this device) ends where the key column does.
    if (key.value.kind == SnmpValue::Kind::Missing || !StartsWith(key.name, keyColumn) ||
        key.name.size() != keyColumn.size() + 1) {
      return true;
    }
    std::uint32_t rowIndex = key.name.back();
    // Row indexes must rise strictly, so an agent that answers a row again or goes back cannot
    // keep the walk going.
    if (rows > 0 && rowIndex <= last) {
      Fault(std::string(table) + ": the agent went back to row " + std::to_string(rowIndex) + " after row " +
            std::to_string(last) + "; the rest of the table is ignored");
      return true;
    }
    // The limit is checked only once a further row exists, so kMaxRows rows (64) are read and a
    // 65th row causes the fault.
    if (rows == kMaxRows) {
      Fault(std::string(table) + ": more than " + std::to_string(kMaxRows) + " rows; the rest is ignored");
      return true;
    }
    last = rowIndex;
    std::vector<SnmpValue> values;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      Oid expected = Child(entry, {columns[k], deviceIndex_, rowIndex});
      // A column whose answer is not at this exact row, because it skipped ahead or left its
      // column, gives a default-constructed value rather than another row's.
      values.push_back(answer[k].name == expected ? answer[k].value : SnmpValue{});
      // Every column, including one that skipped ahead, continues from this row, which keeps all
      // columns in step.
      names[k] = expected;
    }
    row(rowIndex, values);
  }
}

// Walks the input, supply and alert tables in that order; a session failure skips the walks still
// to come, and answered is true only when all three finish.
PrinterTables PrinterMibReader::ReadTables() {
  PrinterTables tables;
  if (!haveDevice_) {
    PrinterState state = ReadState();
    if (!haveDevice_) {
      tables.failure = state.failure;
      return tables;
    }
  }
  // Builds fault labels such as prtInputStatus.1.3 for device 1, row 3.
  auto name = [this](const char* column, std::uint32_t rowIndex) {
    return std::string(column) + "." + std::to_string(deviceIndex_) + "." + std::to_string(rowIndex);
  };
  bool ok = WalkTable(
      "prtInputTable", mib::kPrtInputEntry,
      {mib::kPrtInputCapacityUnit, mib::kPrtInputMaxCapacity, mib::kPrtInputCurrentLevel, mib::kPrtInputStatus,
       mib::kPrtInputMediaName, mib::kPrtInputMediaType},
      [&](std::uint32_t rowIndex, const std::vector<SnmpValue>& v) {
        PrinterInput input;
        input.index = rowIndex;
        // Units start at 1; levels and capacities may go down to -3, and a missing or refused one
        // reads as -2.
        input.unit = Integer(v[0], name("prtInputCapacityUnit", rowIndex), mib::kUnitUnknown, 1);
        input.max = Integer(v[1], name("prtInputMaxCapacity", rowIndex), mib::kLevelUnknown, mib::kLevelSomeRemaining);
        input.level =
            Integer(v[2], name("prtInputCurrentLevel", rowIndex), mib::kLevelUnknown, mib::kLevelSomeRemaining);
        // The status is a bit set, so only negative values are refused, and a refused one reads as
        // no bits set.
        input.status = Integer(v[3], name("prtInputStatus", rowIndex), 0, 0);
        input.mediaName = Text(v[4], name("prtInputMediaName", rowIndex));
        input.mediaType = Text(v[5], name("prtInputMediaType", rowIndex));
        tables.inputs.push_back(std::move(input));
      },
      &tables.failure);
  ok = ok && WalkTable(
                 "prtMarkerSuppliesTable", mib::kPrtMarkerSuppliesEntry,
                 {mib::kPrtMarkerSuppliesClass, mib::kPrtMarkerSuppliesDescription, mib::kPrtMarkerSuppliesSupplyUnit,
                  mib::kPrtMarkerSuppliesMaxCapacity, mib::kPrtMarkerSuppliesLevel},
                 [&](std::uint32_t rowIndex, const std::vector<SnmpValue>& v) {
                   PrinterSupply supply;
                   supply.index = rowIndex;
                   supply.supplyClass = Integer(v[0], name("prtMarkerSuppliesClass", rowIndex), 1, 1);
                   supply.description = Text(v[1], name("prtMarkerSuppliesDescription", rowIndex));
                   supply.unit = Integer(v[2], name("prtMarkerSuppliesSupplyUnit", rowIndex), 0, 1);
                   supply.max = Integer(v[3], name("prtMarkerSuppliesMaxCapacity", rowIndex), mib::kLevelUnknown,
                                        mib::kLevelSomeRemaining);
                   supply.level = Integer(v[4], name("prtMarkerSuppliesLevel", rowIndex), mib::kLevelUnknown,
                                          mib::kLevelSomeRemaining);
                   tables.supplies.push_back(std::move(supply));
                 },
                 &tables.failure);
  ok = ok && WalkTable(
                 "prtAlertTable", mib::kPrtAlertEntry, {mib::kPrtAlertSeverityLevel, mib::kPrtAlertDescription},
                 [&](std::uint32_t rowIndex, const std::vector<SnmpValue>& v) {
                   // Of each alert only a non-empty description is kept.
                   std::string text = Text(v[1], name("prtAlertDescription", rowIndex));
                   if (!text.empty()) tables.alerts.push_back(std::move(text));
                 },
                 &tables.failure);
  tables.answered = ok;
  return tables;
}

}  // namespace kvxsnmp
