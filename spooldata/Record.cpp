// Saving, loading, copying and dumping a stream object from its record
// description.
#include <kvxspooldata/services/StringServices.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "spooldata/RecordVisitors.h"

namespace kvx {

namespace {
// Setting a byte count by name resizes its run; a job description must not
// make us allocate without bound.
constexpr int kMaxAssignedByteCount = 64 << 20;
}  // namespace

// Gives each field type a short name; a value outside the listed enumerators gets "?".
const char* FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Byte: return "byte";
    case FieldType::Int: return "int";
    case FieldType::UInt: return "uint";
    case FieldType::Double: return "double";
    case FieldType::StringA: return "stringA";
    case FieldType::StringW: return "stringW";
    case FieldType::Block: return "block";
    case FieldType::HexBytes: return "hex";
    case FieldType::PointLists: return "points";
  }
  return "?";
}

// --- RecordWriter ---------------------------------------------------------

void RecordWriter::Field(const char*, unsigned char& value, int) { *stream_ << value; }
// Each value goes through the byte stream's operator, so numbers are written as their raw
// little-endian bytes and strings carry a 4-byte length prefix.
void RecordWriter::Field(const char*, int& value, int) { *stream_ << value; }
void RecordWriter::Field(const char*, unsigned int& value, int) { *stream_ << value; }
void RecordWriter::Field(const char*, double& value, int) { *stream_ << value; }
void RecordWriter::Field(const char*, CStringA& value, int) { *stream_ << value; }
void RecordWriter::Field(const char*, CStringW& value, int) { *stream_ << value; }

// A byte vector is stored as hex text inside the usual length-prefixed string; RecordReader turns
// it back with HexStringAToBin.
void RecordWriter::Field(const char*, std::vector<std::uint8_t>& value, int) {
  CStringA hex;
  BinToHexStringA(value.data(), value.size(), hex);
  *stream_ << hex;
}

// The layout is a list count, then for each list its point count followed by x and y as doubles.
// For example, two lists of 1 and 0 points take 4 + (4 + 16) + 4 = 28 bytes.
void RecordWriter::Field(const char*, PointLists& value, int) {
  *stream_ << static_cast<int>(value.size());
  for (std::vector<PointValue>& points : value) {
    *stream_ << static_cast<int>(points.size());
    for (PointValue& point : points) *stream_ << point.x << point.y;
  }
}

// Writes the raw bytes with no length, so the reader must know the size from the same field
// description.
void RecordWriter::Block(const char*, void* data, std::size_t size, int) {
  stream_->WriteBytes(data, static_cast<unsigned int>(size));
}

// Writes at most storedLength bytes and never more than the run holds; a negative storedLength
// writes nothing. For example, a 10-byte run with storedLength 6 writes 6 bytes.
void RecordWriter::ByteRun(const char*, std::vector<std::uint8_t>& run, int storedLength, int) {
  const std::size_t count = std::min<std::size_t>(run.size(), static_cast<std::size_t>(std::max(storedLength, 0)));
  if (count) stream_->WriteBytes(run.data(), static_cast<unsigned int>(count));
}

// Only the run's size is written here, as an int. The run's bytes are written separately by
// ByteRun, matching RecordReader, which sizes the run here and fills it later.
void RecordWriter::ByteCount(const char*, std::vector<std::uint8_t>& run, int) {
  *stream_ << static_cast<int>(run.size());
}

// Pads with size zero bytes, which RecordReader::Zeros reads back and discards.
void RecordWriter::Zeros(std::size_t size, int) {
  const std::vector<std::uint8_t> zeros(size);
  if (size) stream_->WriteBytes(zeros.data(), static_cast<unsigned int>(size));
}

// --- RecordReader ---------------------------------------------------------

void RecordReader::Field(const char*, unsigned char& value, int since) {
  // A field whose Stored(since) is false consumes no bytes and keeps the value it already had.
  if (Stored(since)) *stream_ >> value;
}
void RecordReader::Field(const char*, int& value, int since) {
  if (Stored(since)) *stream_ >> value;
}
void RecordReader::Field(const char*, unsigned int& value, int since) {
  if (Stored(since)) *stream_ >> value;
}
void RecordReader::Field(const char*, double& value, int since) {
  if (Stored(since)) *stream_ >> value;
}
void RecordReader::Field(const char*, CStringA& value, int since) {
  if (Stored(since)) *stream_ >> value;
}
void RecordReader::Field(const char*, CStringW& value, int since) {
  if (Stored(since)) *stream_ >> value;
}

// Reads the hex string that RecordWriter produced, converts it, and replaces the target only after
// the conversion is done.
void RecordReader::Field(const char*, std::vector<std::uint8_t>& value, int since) {
  if (!Stored(since)) return;
  CStringA hex;
  *stream_ >> hex;
  std::vector<std::uint8_t> bytes;
  HexStringAToBin(hex, bytes);
  value = std::move(bytes);
}

// Reads an int count that must arrive in full, then checks count times itemSize against the bytes
// left. A damaged count therefore fails before anything is allocated.
int RecordReader::ReadCount(std::size_t itemSize) {
  int count = 0;
  ReadExactly(&count, sizeof count);
  CheckLength(count, itemSize);
  return count;
}

// Fails whenever the stream delivers fewer than size bytes, even for a stream whose BytesLeft
// cannot tell how much remains.
void RecordReader::ReadExactly(void* data, unsigned int size) {
  if (stream_->ReadBytes(data, size) < size) stream_->FailNotEnoughData(size);
}

void RecordReader::Field(const char*, PointLists& value, int since) {
  if (!Stored(since)) return;
  // Lists grow as their points arrive, so even a stream that cannot tell
  // how many bytes it has left never makes us allocate for points that are
  // not there.
  PointLists lists;
  // Each list costs at least its own 4-byte point count, so that count is the item size checked
  // here.
  const int listCount = ReadCount(sizeof(int));
  for (int i = 0; i < listCount; ++i) {
    std::vector<PointValue> points;
    // Each point needs two doubles, or 16 bytes: three points require 48 bytes left.
    const int pointCount = ReadCount(2 * sizeof(double));
    for (int k = 0; k < pointCount; ++k) {
      PointValue point;
      ReadExactly(&point.x, sizeof point.x);
      ReadExactly(&point.y, sizeof point.y);
      points.push_back(point);
    }
    lists.push_back(std::move(points));
  }
  // Assigned only after every list has been read, so an exception partway through leaves the
  // target as it was.
  value = std::move(lists);
}

// Fills the caller's fixed-size block in place, once the record is known to still hold size bytes.
void RecordReader::Block(const char*, void* data, std::size_t size, int since) {
  if (!Stored(since)) return;
  if (size > stream_->BytesLeft()) stream_->FailNotEnoughData(size);
  stream_->ReadBytes(data, static_cast<unsigned int>(size));
}

// For example, a count of -1 with itemSize 1 is reported as 4294967295 wanted bytes. The 32-bit
// cast keeps the product within 64 bits for any itemSize up to about 4 billion.
void RecordReader::CheckLength(int count, std::size_t itemSize) {
  // A negative count fails like one beyond the record: as the unsigned
  // number its bytes spell.
  const std::uint64_t wanted = static_cast<std::uint64_t>(static_cast<std::uint32_t>(count)) * itemSize;
  if (count < 0 || wanted > stream_->BytesLeft()) stream_->FailNotEnoughData(wanted);
}

// storedLength comes from the caller's description and is checked against the bytes left before
// the buffer is allocated. The target is replaced only after the bytes are read.
void RecordReader::ByteRun(const char*, std::vector<std::uint8_t>& run, int storedLength, int since) {
  if (!Stored(since)) return;
  CheckLength(storedLength);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(storedLength));
  if (storedLength) stream_->ReadBytes(bytes.data(), static_cast<unsigned int>(storedLength));
  run = std::move(bytes);
}

// Only sizes the run to count zero bytes; ByteRun later replaces it with the stored bytes.
void RecordReader::ByteCount(const char*, std::vector<std::uint8_t>& run, int since) {
  if (!Stored(since)) return;
  int count = 0;
  *stream_ >> count;
  // The run follows later in the same record, so it cannot be longer than
  // what is left now.
  CheckLength(count);
  run.assign(static_cast<std::size_t>(count), 0);
}

// Reads and discards size padding bytes after the same bounds check, keeping the position in step
// with what RecordWriter::Zeros wrote.
void RecordReader::Zeros(std::size_t size, int since) {
  if (!Stored(since)) return;
  if (size > stream_->BytesLeft()) stream_->FailNotEnoughData(size);
  std::vector<std::uint8_t> skipped(size);
  if (size) stream_->ReadBytes(skipped.data(), static_cast<unsigned int>(size));
}

// --- RecordDumper ---------------------------------------------------------

void RecordDumper::Field(const char* name, unsigned char& value, int since) {
  // The dumper reads and writes nothing. It records each field's name, type, version and current
  // value, and integers widen to int64.
  fields_.push_back({name, FieldType::Byte, since, std::int64_t{value}});
}
void RecordDumper::Field(const char* name, int& value, int since) {
  fields_.push_back({name, FieldType::Int, since, std::int64_t{value}});
}
void RecordDumper::Field(const char* name, unsigned int& value, int since) {
  fields_.push_back({name, FieldType::UInt, since, std::int64_t{value}});
}
void RecordDumper::Field(const char* name, double& value, int since) {
  fields_.push_back({name, FieldType::Double, since, value});
}
void RecordDumper::Field(const char* name, CStringA& value, int since) {
  // Narrow text is kept as it is, while wide text is converted to UTF-8 so both dump as the same
  // string type.
  fields_.push_back({name, FieldType::StringA, since, value.str()});
}
void RecordDumper::Field(const char* name, CStringW& value, int since) {
  fields_.push_back({name, FieldType::StringW, since, WideToUtf8(value.view())});
}
void RecordDumper::Field(const char* name, std::vector<std::uint8_t>& value, int since) {
  fields_.push_back({name, FieldType::HexBytes, since, value});
}
void RecordDumper::Field(const char* name, PointLists& value, int since) {
  fields_.push_back({name, FieldType::PointLists, since, value});
}
// The block is copied whole, so the dump does not point into the object.
void RecordDumper::Block(const char* name, void* data, std::size_t size, int since) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  fields_.push_back({name, FieldType::Block, since, std::vector<std::uint8_t>(bytes, bytes + size)});
}
// A run is dumped as a Block holding the whole run, whatever storedLength says.
void RecordDumper::ByteRun(const char* name, std::vector<std::uint8_t>& run, int, int since) {
  fields_.push_back({name, FieldType::Block, since, run});
}
// A byte count is dumped as the run's current size, typed as Int.
void RecordDumper::ByteCount(const char* name, std::vector<std::uint8_t>& run, int since) {
  fields_.push_back({name, FieldType::Int, since, static_cast<std::int64_t>(run.size())});
}
// Padding has no name and is left out of the dump.
void RecordDumper::Zeros(std::size_t, int) {}

// --- RecordAssigner -------------------------------------------------------

RecordAssigner::RecordAssigner(int version, const std::string& name, const FieldValue& value)
    : version_(version), name_(name), single_(&value) {}

// In copy mode, values are handed out in order, one per described field, without comparing names.
RecordAssigner::RecordAssigner(int version, const std::vector<FieldValue>& values)
    : version_(version), all_(&values) {}

// In copy mode, this hands out the next value and sets an error once the description has more
// fields than there are values. In single mode, only the first field whose name matches gets the
// value; every later field gets nullptr.
const FieldValue* RecordAssigner::Take(const char* name) {
  if (all_) {
    if (next_ >= all_->size()) {
      error_ = "record descriptions differ";
      return nullptr;
    }
    return &(*all_)[next_++];
  }
  if (found_ || name_ != name) return nullptr;
  found_ = true;
  return single_;
}

// Accepts an int64, or a double with no fractional part, and then range-checks against Int. For
// unsigned char, 2.0 becomes 2, 2.5 fails as not whole, and 300 fails as out of range. On any
// error the target keeps its value.
template <class Int>
void RecordAssigner::AssignInteger(const char* name, Int& target) {
  const FieldValue* v = Take(name);
  if (!v) return;
  std::int64_t n;
  if (const auto* i = std::get_if<std::int64_t>(&v->value)) {
    n = *i;
  } else if (const auto* d = std::get_if<double>(&v->value)) {
    // Whole numbers given as doubles (JSON) are accepted.
    if (*d != static_cast<double>(static_cast<std::int64_t>(*d))) {
      error_ = std::string("field ") + name + " takes a whole number";
      return;
    }
    n = static_cast<std::int64_t>(*d);
  } else {
    error_ = std::string("field ") + name + " takes a number";
    return;
  }
  if (n < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
      n > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
    error_ = std::string("value out of range for field ") + name;
    return;
  }
  target = static_cast<Int>(n);
}

void RecordAssigner::Field(const char* name, unsigned char& value, int) { AssignInteger(name, value); }
void RecordAssigner::Field(const char* name, int& value, int) { AssignInteger(name, value); }
void RecordAssigner::Field(const char* name, unsigned int& value, int) { AssignInteger(name, value); }

// A double field also takes an integer, converted, so it needs no range check.
void RecordAssigner::Field(const char* name, double& value, int) {
  const FieldValue* v = Take(name);
  if (!v) return;
  if (const auto* d = std::get_if<double>(&v->value)) {
    value = *d;
  } else if (const auto* i = std::get_if<std::int64_t>(&v->value)) {
    value = static_cast<double>(*i);
  } else {
    error_ = std::string("field ") + name + " takes a number";
  }
}

void RecordAssigner::Field(const char* name, CStringA& value, int) {
  const FieldValue* v = Take(name);
  if (!v) return;
  if (const auto* s = std::get_if<std::string>(&v->value)) {
    value = CStringA(*s);
  } else {
    error_ = std::string("field ") + name + " takes text";
  }
}

// The text is taken as UTF-8 and widened.
void RecordAssigner::Field(const char* name, CStringW& value, int) {
  const FieldValue* v = Take(name);
  if (!v) return;
  if (const auto* s = std::get_if<std::string>(&v->value)) {
    value = CStringW(Utf8ToWide(*s));
  } else {
    error_ = std::string("field ") + name + " takes text";
  }
}

void RecordAssigner::Field(const char* name, std::vector<std::uint8_t>& value, int) {
  const FieldValue* v = Take(name);
  if (!v) return;
  if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&v->value)) {
    value = *b;
  } else {
    error_ = std::string("field ") + name + " takes bytes";
  }
}

void RecordAssigner::Field(const char* name, PointLists& value, int) {
  const FieldValue* v = Take(name);
  if (!v) return;
  if (const auto* lists = std::get_if<PointLists>(&v->value)) {
    value = *lists;
  } else {
    error_ = std::string("field ") + name + " takes point lists";
  }
}

// A block requires exactly size bytes. With size 8, a 7-byte value is an error and the block is
// left untouched.
void RecordAssigner::Block(const char* name, void* data, std::size_t size, int) {
  const FieldValue* v = Take(name);
  if (!v) return;
  const auto* b = std::get_if<std::vector<std::uint8_t>>(&v->value);
  if (!b) {
    error_ = std::string("field ") + name + " takes bytes";
  } else if (b->size() != size) {
    error_ = std::string("field ") + name + " takes exactly " + std::to_string(size) + " bytes";
  } else if (size) {
    std::memcpy(data, b->data(), size);
  }
}

// Replaces the run with any byte vector whose size fits in an int; storedLength is not consulted
// here.
void RecordAssigner::ByteRun(const char* name, std::vector<std::uint8_t>& run, int, int) {
  const FieldValue* v = Take(name);
  if (!v) return;
  const auto* b = std::get_if<std::vector<std::uint8_t>>(&v->value);
  if (!b) {
    error_ = std::string("field ") + name + " takes bytes";
  } else if (b->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error_ = std::string("too many bytes for field ") + name;
  } else {
    run = *b;
  }
}

// Assigning a count by name resizes the run, padding with zeros or cutting the end: 3 on a 5-byte
// run keeps its first 3 bytes. A change in found_ shows that this call took the named value, so
// the counts of other fields stay as they are.
void RecordAssigner::ByteCount(const char* name, std::vector<std::uint8_t>& run, int) {
  int count = static_cast<int>(run.size());
  const bool foundBefore = found_;
  AssignInteger(name, count);
  // Copying a whole object: the run's bytes follow and give its size.
  if (all_ || found_ == foundBefore || !error_.empty()) return;
  // The count must lie between 0 and kMaxAssignedByteCount, which is 67108864 bytes.
  if (count < 0 || count > kMaxAssignedByteCount) {
    error_ = std::string("value out of range for field ") + name;
    return;
  }
  run.resize(static_cast<std::size_t>(count));
}

// Padding takes no value, so in copy mode it does not use up an entry.
void RecordAssigner::Zeros(std::size_t, int) {}

// --- Entry points ---------------------------------------------------------

std::vector<FieldValue> DumpFields(CStrOb& object) {
  // Runs the object's field description through a dumper made for the object's record version and
  // returns the collected fields.
  RecordDumper dumper(object.RecordVersion());
  object.DescribeFields(dumper);
  return std::move(dumper.Fields());
}

// Succeeds only when the assigner found the named field and set no error. A type or range error
// takes precedence over the unknown-field message, and the reason is stored only when error is not
// null.
bool SetField(CStrOb& object, const std::string& name, const FieldValue& value, std::string* error) {
  RecordAssigner assigner(object.RecordVersion(), name, value);
  object.DescribeFields(assigner);
  std::string reason = assigner.Error();
  if (reason.empty() && !assigner.Found()) {
    reason = std::string("unknown field ") + name + " of " + object.GetRuntimeClass()->m_lpszClassName;
  }
  if (!reason.empty()) {
    if (error) *error = reason;
    return false;
  }
  return true;
}

}  // namespace kvx
