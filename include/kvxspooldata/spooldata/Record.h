// Record descriptions. A stream-object class lists its persisted fields once,
// in record order, in DescribeFields(RecordVisitor&); saving, loading,
// copying, the field dump and setting a field by name are visitors over that
// one list.
//
//   void CStrObWait::DescribeFields(kvx::RecordVisitor& v) {
//     v.Field("m_strMessage", m_strMessage);
//     v.Field("m_nMode", m_nMode);
//     v.Field("m_nAdded", m_nAdded, 2);   // added in layout version 2
//   }
//
// A field whose "since" version is above the stored version is not read and
// keeps its constructor value; AfterLoad(storedVersion) may set another
// default. Irregular records branch on v.Version() (the stored version while
// loading, the class's VERSION otherwise) or override Save and Load.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class CStrOb;

namespace kvx {

enum class FieldType { Byte, Int, UInt, Double, StringA, StringW, Block, HexBytes, PointLists };

// A list of point lists (the polylines of a cut path): x and y as doubles.
struct PointValue {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointValue&, const PointValue&) = default;
};
using PointLists = std::vector<std::vector<PointValue>>;

const char* FieldTypeName(FieldType type);

class RecordVisitor {
 public:
  virtual ~RecordVisitor() = default;

  virtual void Field(const char* name, unsigned char& value, int since = 1) = 0;
  virtual void Field(const char* name, int& value, int since = 1) = 0;
  virtual void Field(const char* name, unsigned int& value, int since = 1) = 0;
  virtual void Field(const char* name, double& value, int since = 1) = 0;
  virtual void Field(const char* name, CStringA& value, int since = 1) = 0;
  virtual void Field(const char* name, CStringW& value, int since = 1) = 0;
  // Bytes persisted as hexadecimal text in a CStringA.
  virtual void Field(const char* name, std::vector<std::uint8_t>& value, int since = 1) = 0;
  // Point lists: the number of lists (int), then per list the number of its
  // points (int) and each point's x and y (doubles). Loading fails as for a
  // record cut short when a count is negative or larger than the rest of the
  // record can hold, before anything is allocated for it.
  virtual void Field(const char* name, PointLists& value, int since = 1) = 0;
  // A fixed-size block written raw.
  virtual void Block(const char* name, void* data, std::size_t size, int since = 1) = 0;
  // A run of raw bytes of any length, shown and set like a block. The record
  // gives its length apart from the bytes: storedLength is that length (the
  // run's own size when a ByteCount described before counts it). Loading
  // fails for a negative length or one beyond the bytes the record still
  // holds, before anything is allocated; saving writes the first
  // storedLength bytes of the run (the class keeps the two equal).
  virtual void ByteRun(const char* name, std::vector<std::uint8_t>& run, int storedLength, int since = 1) = 0;
  // The int that counts the bytes of a run described later by ByteRun. It is
  // the run's size: saving writes the size; loading checks the count as
  // ByteRun does and gives the run that many zero bytes; setting it by name
  // resizes the run (to at most 64 MiB).
  virtual void ByteCount(const char* name, std::vector<std::uint8_t>& run, int since = 1) = 0;
  // Bytes of the record that hold nothing the object keeps (a slot where the
  // maker's layout has a process address): written as zeros, skipped on load,
  // not shown.
  virtual void Zeros(std::size_t size, int since = 1) = 0;

  // The stored version while loading; the class's layout version otherwise.
  virtual int Version() const = 0;
  virtual bool Loading() const { return false; }
};

// One field as the dump shows it. Numbers are held as int64 or double,
// strings as UTF-8, blocks and hex fields as bytes, point lists as they are.
struct FieldValue {
  std::string name;
  FieldType type = FieldType::Int;
  int since = 1;
  std::variant<std::int64_t, double, std::string, std::vector<std::uint8_t>, PointLists> value;
};

// The fields of an object that describes its record, in record order.
std::vector<FieldValue> DumpFields(CStrOb& object);

// Sets the field called name from a value of a fitting kind (a number for the
// numeric types, text for strings, bytes for blocks and hex fields, point
// lists for point lists; a fixed-size block takes exactly its size, a byte
// run any length). Returns false with a reason in *error for an
// unknown name, a wrong kind or a number that the field's type cannot hold.
bool SetField(CStrOb& object, const std::string& name, const FieldValue& value, std::string* error);

}  // namespace kvx
