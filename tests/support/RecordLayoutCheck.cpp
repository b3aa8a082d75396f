/*
 * Builds expected records from a case table and checks a class against them. PatternValues gives
 * every table piece a distinct value, RecordBody writes values in table order after a version, and
 * CheckRecordLayout loads such bytes at each version from the current one down to 0, compares
 * every field with either the pattern or the fresh object's default, then saves and compares with
 * the body rebuilt from the loaded fields at the current version. MakeObject and the Field helpers
 * build objects for the classes' own tests by setting fields by name.
 */
#include "support/RecordLayoutCheck.h"

#include <gtest/gtest.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <memory>

#include "support/RecordBytes.h"

namespace kvx::test {

namespace {

// Looks the class up by name in the runtime registry; null for an unknown name, so each caller
// decides whether that is a failure.
std::unique_ptr<CStrOb> Create(const std::string& className) {
  EnsureStreamObjectClassesLinked();
  CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className.c_str());
  if (!runtimeClass) return nullptr;
  return std::unique_ptr<CStrOb>(static_cast<CStrOb*>(runtimeClass->CreateObject()));
}

// A missing value reads as no bytes; a value holding another alternative makes std::get throw.
std::string Bytes(const FieldValue* value) {
  if (!value) return {};
  const auto& bytes = std::get<std::vector<std::uint8_t>>(value->value);
  return std::string(bytes.begin(), bytes.end());
}

// A missing value counts as 0, so RecordBody writes a zero int for a piece without a value.
std::int64_t Number(const FieldValue* value) { return value ? std::get<std::int64_t>(value->value) : 0; }

// Numbers print as they are, text quoted, bytes as a hex dump; any other alternative shows as ?.
std::string Describe(const FieldValue& value) {
  if (const auto* n = std::get_if<std::int64_t>(&value.value)) return std::to_string(*n);
  if (const auto* s = std::get_if<std::string>(&value.value)) return "\"" + *s + "\"";
  if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&value.value)) {
    return Hex(std::string(b->begin(), b->end()));
  }
  return "?";
}

void ExpectSameValue(const FieldValue& actual, const FieldValue& expected, const std::string& where) {
  // The whole variant is compared, so the same number under a different alternative is also a
  // difference.
  EXPECT_TRUE(actual.value == expected.value)
      << where << ": " << actual.name << " is " << Describe(actual) << ", expected " << Describe(expected);
}

}  // namespace

std::map<std::string, FieldValue> PatternValues(const std::vector<RecordPiece>& pieces) {
  std::map<std::string, FieldValue> values;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const RecordPiece& piece = pieces[i];
    FieldValue value;
    value.name = piece.name;
    switch (piece.kind) {
      case RecordPiece::Kind::kBlock: {
        std::vector<std::uint8_t> bytes(piece.size);
        // Bytes depend on both the piece index and the offset, so neighbouring blocks differ and a
        // shifted read shows: piece 2, offset 3 gives 2*31+3*7+1 = 84.
        for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(i * 31 + k * 7 + 1);
        value.type = FieldType::Block;
        value.value = bytes;
        break;
      }
      case RecordPiece::Kind::kInt:
        value.type = FieldType::Int;
        // Odd indices give negative values: piece 0 gets 1000, piece 1 gets -1001, piece 2 gets
        // 1002.
        value.value = static_cast<std::int64_t>(i % 2 ? -1000 - static_cast<int>(i) : 1000 + static_cast<int>(i));
        break;
      case RecordPiece::Kind::kText:
        value.type = FieldType::StringW;
        // The text ends in a two-byte UTF-8 letter, so the wide conversion is exercised beyond
        // ASCII.
        value.value = "text " + std::to_string(i) + " \xC3\xA9";
        break;
      case RecordPiece::Kind::kByteRun: {
        // Run lengths vary from 5 to 11 with the index; the bytes count down from 0xF0.
        std::vector<std::uint8_t> bytes(5 + i % 7);
        for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(0xF0 - k);
        value.type = FieldType::Block;
        value.value = bytes;
        break;
      }
      case RecordPiece::Kind::kByteCount:
      // This continue skips to the next piece: counts get their value in the second pass and zeros
      // have no field.
      case RecordPiece::Kind::kZeros: continue;
    }
    values[piece.name] = value;
  }
  // A count is the size of the run after it.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].kind != RecordPiece::Kind::kByteCount) continue;
    for (std::size_t k = i + 1; k < pieces.size(); ++k) {
      if (pieces[k].kind != RecordPiece::Kind::kByteRun) continue;
      const std::string run = Bytes(&values[pieces[k].name]);
      values[pieces[i].name] =
          FieldValue{pieces[i].name, FieldType::Int, pieces[i].since, static_cast<std::int64_t>(run.size())};
      break;
    }
  }
  return values;
}

std::string RecordBody(int version, const std::vector<RecordPiece>& pieces,
                       const std::map<std::string, FieldValue>& values) {
  // The body opens with the version as a 4-byte int, as Load reads it right after the class name.
  std::string body = Int32(version);
  for (const RecordPiece& piece : pieces) {
    auto found = values.find(piece.name);
    const FieldValue* value = found == values.end() ? nullptr : &found->second;
    switch (piece.kind) {
      case RecordPiece::Kind::kBlock: {
        std::string bytes = Bytes(value);
        // Resized to the piece's size: a shorter value is padded with zeros, a longer one cut off.
        bytes.resize(piece.size);
        body += bytes;
        break;
      }
      case RecordPiece::Kind::kInt:
      case RecordPiece::Kind::kByteCount: body += Int32(static_cast<std::int32_t>(Number(value))); break;
      // A missing text is written as length 0 with no bytes.
      case RecordPiece::Kind::kText: body += Text(value ? std::get<std::string>(value->value) : std::string()); break;
      case RecordPiece::Kind::kByteRun: body += Bytes(value); break;
      case RecordPiece::Kind::kZeros: body += std::string(piece.size, '\0'); break;
    }
  }
  return body;
}

std::string Pattern(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  // With step 13 modulo the prime 251 the pattern repeats only after 251 bytes, and the seed
  // shifts it: size 3, seed 0 gives 0, 13, 26.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + static_cast<std::size_t>(seed)) % 251);
  return bytes;
}

std::string WithInt(std::string bytes, std::size_t offset, int value) {
  // An offset past the end makes replace throw std::out_of_range; within the last 3 bytes the
  // string grows.
  bytes.replace(offset, 4, Int32(value));
  return bytes;
}

std::unique_ptr<CStrOb> MakeObject(const std::string& className, const std::vector<FieldValue>& fields) {
  std::unique_ptr<CStrOb> object = Create(className);
  if (!object) {
    ADD_FAILURE() << className << " is not registered";
    return nullptr;
  }
  for (const FieldValue& field : fields) {
    std::string error;
    // Every field is tried even after one fails, each failure being its own expectation with the
    // setter's error.
    EXPECT_TRUE(SetField(*object, field.name, field, &error)) << className << "." << field.name << ": " << error;
  }
  return object;
}

FieldValue IntField(const std::string& name, std::int64_t value) { return {name, FieldType::Int, 0, value}; }

FieldValue BytesField(const std::string& name, const std::string& bytes) {
  return {name, FieldType::Block, 0, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

FieldValue TextField(const std::string& name, const std::string& utf8) { return {name, FieldType::StringW, 0, utf8}; }

std::map<std::string, FieldValue> FieldsByName(CStrOb& object) {
  std::map<std::string, FieldValue> fields;
  for (const FieldValue& field : DumpFields(object)) fields[field.name] = field;
  return fields;
}

void CheckRecordLayout(const RecordLayoutCase& layout) {
  SCOPED_TRACE(layout.className);
  // A fresh object supplies the defaults that fields absent from an older version must keep.
  std::unique_ptr<CStrOb> fresh = Create(layout.className);
  ASSERT_NE(fresh, nullptr) << "not registered";
  const std::map<std::string, FieldValue> defaults = FieldsByName(*fresh);
  const std::map<std::string, FieldValue> given = PatternValues(layout.pieces);

  // Every field the class shows is a piece of the table, and the other way round.
  std::set<std::string> described;
  // Fields listed in notInTable are dropped here so the set comparison does not require them in
  // the table.
  for (const auto& [name, value] : defaults) {
    if (!layout.notInTable.count(name)) described.insert(name);
  }
  std::set<std::string> tabled;
  for (const RecordPiece& piece : layout.pieces) {
    // kZeros pieces have no field, so they are left out of the comparison with the dumped names.
    if (piece.kind != RecordPiece::Kind::kZeros) tabled.insert(piece.name);
  }
  EXPECT_EQ(described, tabled);
  EXPECT_EQ(fresh->RecordVersion(), layout.version);

  const std::string name = Text(layout.className);
  for (int version = layout.version; version >= 0; --version) {
    const std::string where = layout.className + " version " + std::to_string(version);
    std::vector<RecordPiece> stored;
    for (const RecordPiece& piece : layout.pieces) {
      // A piece enters the stored record only from its since version on, keeping table order: a
      // piece with since 2 is absent at versions 0 and 1.
      if (piece.since <= version) stored.push_back(piece);
    }
    // A sentinel follows the version's tail, as the next record of a
    // sequence would: a field read although the version lacks it takes the
    // sentinel's bytes (or fails to load) instead of meeting the end and
    // keeping its default.
    const std::string record = name + RecordBody(version, stored, given) + std::string(64, '\x5A');
    std::unique_ptr<CStrOb> object = Create(layout.className);
    try {
      LoadFromBytes(*object, record);
    } catch (...) {
      ADD_FAILURE() << where << ": the record does not load";
      continue;
    }
    std::map<std::string, FieldValue> loaded = FieldsByName(*object);
    for (const RecordPiece& piece : layout.pieces) {
      if (piece.kind == RecordPiece::Kind::kZeros ||
          (layout.setByOlderLoads.count(piece.name) && version < layout.version)) {
        continue;
      }
      const bool isStored = piece.since <= version;
      // at() throws for a piece missing from either map, so each tabled piece needs a dumped
      // default and a pattern value.
      ExpectSameValue(loaded[piece.name], isStored ? given.at(piece.name) : defaults.at(piece.name), where);
    }
    // Saved again, the record has the current version and what was loaded.
    EXPECT_EQ(Hex(SaveToBytes(*object)), Hex(name + RecordBody(layout.version, layout.pieces, loaded))) << where;
  }
}

}  // namespace kvx::test
