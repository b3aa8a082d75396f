// Case tables of record layouts: a class's record written out piece by piece
// in the test (independently of the class's own description), loaded through
// the class registry, checked field by field and saved back, at the current
// layout version and at every older one.
#pragma once

#include <kvxspooldata/spooldata/Record.h>

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvx::test {

struct RecordPiece {
  enum class Kind {
    kBlock,      // size raw bytes
    kInt,        // a 4-byte int
    kText,       // a wide text: 4-byte length and UTF-8
    kByteCount,  // a 4-byte int: the length of the byte run that follows later
    kByteRun,    // raw bytes whose length a kByteCount gave
    kZeros,      // size bytes the object does not keep (no field)
  };
  Kind kind;
  std::string name;
  std::size_t size = 0;
  int since = 0;  // 0: in every stored version, version 0 included
};

struct RecordLayoutCase {
  std::string className;
  int version;
  std::vector<RecordPiece> pieces;
  // Fields that loading an older version sets to a value of its own (checked
  // by the class's own tests, skipped here).
  std::set<std::string> setByOlderLoads;
  // Fields left out of the table because whether the record holds them
  // depends on other fields' values (checked by the class's own tests).
  std::set<std::string> notInTable;
};

// Distinct values for every piece: blocks of patterned bytes, ints that
// differ per piece (some negative), texts with a non-ASCII letter, byte runs
// of a few bytes (and their counts).
std::map<std::string, FieldValue> PatternValues(const std::vector<RecordPiece>& pieces);

// The record body after the class name: the version, then the pieces with
// the given values (a piece without a value is written as zeros / empty).
std::string RecordBody(int version, const std::vector<RecordPiece>& pieces,
                       const std::map<std::string, FieldValue>& values);

// The fields of a record's object by name.
std::map<std::string, FieldValue> FieldsByName(CStrOb& object);

// A new object of the class (null when it is not registered) with the given
// fields set by name; a field that cannot be set is a test failure.
std::unique_ptr<CStrOb> MakeObject(const std::string& className, const std::vector<FieldValue>& fields = {});
FieldValue IntField(const std::string& name, std::int64_t value);
FieldValue BytesField(const std::string& name, const std::string& bytes);
FieldValue TextField(const std::string& name, const std::string& utf8);

// Bytes that differ at every offset of a block, zero bytes included.
std::string Pattern(std::size_t size, int seed);
// bytes with the little-endian int value at offset.
std::string WithInt(std::string bytes, std::size_t offset, int value);

// Saves and loads at the current version and at every older one down to 0,
// each record followed by sentinel bytes that no field may read, with gtest
// expectations. See RecordLayoutCase.
void CheckRecordLayout(const RecordLayoutCase& layout);

}  // namespace kvx::test
