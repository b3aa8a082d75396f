// The stream-object framework: the class registry, versioned records from
// the record description, the rejection of newer records, and the generic
// field dump and assignment.
#include <gtest/gtest.h>
#include <kvxspooldata/devices/passthrough/StrObHuman.h>
#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <memory>
#include <string>

namespace {

// Encodes v as four bytes, least significant first, through its unsigned value; 300 gives 2C 01 00
// 00, and -1 gives four FF bytes.
std::string Le32(int v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<unsigned int>(v) >> (8 * i)) & 0xFF);
  return s;
}

// A record string is its byte count as Le32 followed by the bytes, so "drv" is 03 00 00 00 then d
// r v, and UTF-8 "ä" counts 2.
std::string Str(const std::string& text) { return Le32(static_cast<int>(text.size())) + text; }

// The whole saved record, class name included, for byte-for-byte comparison with hand-built
// records.
std::string Saved(CStrOb& object) {
  CWriteStringStream out;
  object.Save(&out);
  return out.Data().str();
}

// Loads a record as the sequence reader does: the class name first.
std::unique_ptr<CStrOb> LoadRecord(const std::string& record) {
  CReadMemoryStream in(record.data(), record.size());
  CStringA className;
  // Reading the name consumes its length prefix and text, so Load starts at the version field.
  CStrOb::ReadString(&in, className);
  kvx::EnsureStreamObjectClassesLinked();
  CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className.GetString());
  // An unknown class name yields null rather than an exception.
  if (!runtimeClass) return nullptr;
  std::unique_ptr<CStrOb> object(static_cast<CStrOb*>(runtimeClass->CreateObject()));
  object->Load(&in);
  return object;
}

// Every listed class must be found by its own name and create an object of exactly that class
// deriving from CStrOb. The lookups after the loop show that case matters, that the abstract
// CStrObString is not registered and that a wide name also works.
TEST(ClassRegistry, FindsEveryListedClassByItsExactName) {
  kvx::EnsureStreamObjectClassesLinked();
  ASSERT_FALSE(kvx::StreamObjectClasses().empty());
  for (CRuntimeClass* listed : kvx::StreamObjectClasses()) {
    CRuntimeClass* found = CRuntimeClass::FromName(listed->m_lpszClassName);
    ASSERT_EQ(found, listed) << listed->m_lpszClassName;
    std::unique_ptr<CObject> object(found->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRuntimeClass(), listed);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CStrOb)));
  }
  EXPECT_EQ(CRuntimeClass::FromName("cstrobwait"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CStrObString"), nullptr);  // abstract, not registered
  EXPECT_EQ(CRuntimeClass::FromName(L"CStrObWait"), RUNTIME_CLASS(CStrObWait));
}

TEST(StrObWaitRecord, IsClassNameVersionMessageAndMode) {
  CStrObWait wait;
  wait.m_strMessage = L"Load media \u00e4";
  wait.m_nMode = 1;
  // "Load media ä" saves as 13 UTF-8 bytes because ä becomes C3 A4, so its prefix is 13; the
  // version 1 precedes the message and the mode ends the record.
  const std::string expected = Str("CStrObWait") + Le32(1) + Str("Load media \xC3\xA4") + Le32(1);
  EXPECT_EQ(Saved(wait), expected);

  std::unique_ptr<CStrOb> loaded = LoadRecord(expected);
  auto* copy = dynamic_cast<CStrObWait*>(loaded.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_strMessage, wait.m_strMessage);
  EXPECT_EQ(copy->m_nMode, 1);
}

TEST(StrObWaitRecord, NewerVersionIsRejectedWithTheLoggedMessage) {
  auto sink = std::make_shared<CMemoryLogSink>();
  // A memory sink captures what the rejection logs; the previous sink is put back after the test.
  auto previous = COvLogReporter::Instance()->SetSink(sink);
  // Version 2 is one above what CStrObWait writes; the rest of the record is well formed, so only
  // the version can cause the rejection.
  const std::string record = Str("CStrObWait") + Le32(2) + Str("x") + Le32(0);
  try {
    LoadRecord(record);
    ADD_FAILURE() << "a version-2 record must be rejected";
  } catch (const CStringW& message) {
    const std::wstring text = message.str();
    EXPECT_EQ(text.rfind(L"***CStrObWait::Load#", 0), 0u) << message.GetString();
    EXPECT_NE(text.find(L": Invalid spool file: expected version is 1; actual is 2"), std::wstring::npos);
    const auto records = sink->Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, 4);
    EXPECT_EQ(records[0].file, L"StrObString");
    EXPECT_EQ(records[0].message, message);
  }
  COvLogReporter::Instance()->SetSink(previous);
}

TEST(StrObHumanRecord, BlocksAndFieldsInRecordOrder) {
  CStrObHuman human;
  human.m_BlockA.fill(0xA1);
  human.m_BlockE.fill(0xE5);
  human.m_nSelector = 5;
  human.m_strText = L"drv";
  const std::string saved = Saved(human);
  // Version 3 layout: blocks A and B of 84 bytes, the selector, blocks C and D of 84, block E of
  // 64, block F of 84, then the text.
  const std::string expected = Str("CStrObHuman") + Le32(3) + std::string(84, '\xA1') + std::string(84, '\0') +
                               Le32(5) + std::string(84, '\0') + std::string(84, '\0') + std::string(64, '\xE5') +
                               std::string(84, '\0') + Str("drv");
  EXPECT_EQ(saved, expected);

  std::unique_ptr<CStrOb> loaded = LoadRecord(saved);
  auto* copy = dynamic_cast<CStrObHuman*>(loaded.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_BlockE, human.m_BlockE);
  EXPECT_EQ(copy->m_nSelector, 5);
  EXPECT_EQ(copy->m_strText, L"drv");
}

TEST(StrObHumanRecord, OlderVersionsLeaveLaterFieldsAtTheirDefaults) {
  // Version 1: only blocks A and B and the selector.
  const std::string v1 = Str("CStrObHuman") + Le32(1) + std::string(84, '\x01') + std::string(84, '\x02') + Le32(2);
  CStrObHuman human;
  human.m_BlockC.fill(0x33);  // must become zero: version 1 has no block C
  human.m_strText = L"old";
  CReadMemoryStream in(v1.data(), v1.size());
  CStringA className;
  CStrOb::ReadString(&in, className);
  // Load on an object that already holds data shows that fields a version lacks are reset: the
  // 0x33 in block C becomes 0 and "old" becomes empty.
  human.Load(&in);
  EXPECT_EQ(human.m_BlockB[0], 2);
  EXPECT_EQ(human.m_nSelector, 2);
  EXPECT_EQ(human.m_BlockC[0], 0);
  EXPECT_TRUE(human.m_strText.IsEmpty());
  // After the name, a version-1 record is 4 + 84 + 84 + 4 = 176 bytes, and Load reads exactly
  // those.
  EXPECT_EQ(in.BytesLeft(), 0u);

  // Version 2: blocks C to F but no text.
  const std::string v2 = Str("CStrObHuman") + Le32(2) + std::string(84 * 2, '\0') + Le32(6) +
                         std::string(84 * 3 + 64, '\x06');
  // After A, B and selector 6 come 84 * 3 + 64 = 316 bytes of 6 for C to F, so F's last byte,
  // index 83, is the record's last byte.
  std::unique_ptr<CStrOb> loaded = LoadRecord(v2);
  auto* copy = dynamic_cast<CStrObHuman*>(loaded.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_BlockF[83], 6);
  EXPECT_TRUE(copy->m_strText.IsEmpty());
}

TEST(StrObHumanRecord, TruncatedBlockFailsInsteadOfReadingPastTheRecord) {
  // Only 40 of block A's 84 bytes are present; Load must throw CStringException.
  const std::string cut = Str("CStrObHuman") + Le32(1) + std::string(40, '\x01');
  EXPECT_THROW(LoadRecord(cut), CStringException);
}

TEST(RecordDescription, DumpListsFieldsByNameTypeAndVersion) {
  CStrObWait wait;
  wait.m_strMessage = L"hi";
  wait.m_nMode = 3;
  // DumpFields gives each field in record order with its name, type, value and the version that
  // added it.
  const auto fields = kvx::DumpFields(wait);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].name, "m_strMessage");
  EXPECT_EQ(fields[0].type, kvx::FieldType::StringW);
  EXPECT_EQ(std::get<std::string>(fields[0].value), "hi");
  EXPECT_EQ(fields[1].name, "m_nMode");
  EXPECT_EQ(std::get<std::int64_t>(fields[1].value), 3);

  CStrObHuman human;
  const auto humanFields = kvx::DumpFields(human);
  // The eight are A, B, selector, C, D, E, F and text, so index 3 is C (since 2), index 6 is F and
  // index 7 is the text (since 3).
  ASSERT_EQ(humanFields.size(), 8u);
  EXPECT_EQ(humanFields[3].name, "m_BlockC");
  EXPECT_EQ(humanFields[3].since, 2);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(humanFields[6].value).size(), 84u);
  EXPECT_EQ(humanFields[7].since, 3);
}

TEST(RecordDescription, SetFieldChecksNameKindAndRange) {
  CStrObWait wait;
  std::string error;
  EXPECT_TRUE(kvx::SetField(wait, "m_nMode", {"", kvx::FieldType::Int, 1, std::int64_t{4}}, &error)) << error;
  EXPECT_EQ(wait.m_nMode, 4);
  // A StringW field takes UTF-8 text and stores it wide: C3 A4 becomes ä.
  EXPECT_TRUE(kvx::SetField(wait, "m_strMessage", {"", kvx::FieldType::StringW, 1, std::string("\xC3\xA4")}, &error));
  EXPECT_EQ(wait.m_strMessage, L"\u00e4");

  struct Case {
    const char* name;
    kvx::FieldValue value;
    const char* reason;
  };
  // Each refusal must return false and name its reason in error; 1 << 40 is beyond m_nMode's
  // range.
  const Case refused[] = {
      {"m_nNoSuchField", {"", kvx::FieldType::Int, 1, std::int64_t{1}}, "unknown field"},
      {"m_nMode", {"", kvx::FieldType::StringA, 1, std::string("x")}, "takes a number"},
      {"m_nMode", {"", kvx::FieldType::Int, 1, std::int64_t{1} << 40}, "out of range"},
      {"m_nMode", {"", kvx::FieldType::Double, 1, 1.5}, "whole number"},
      {"m_strMessage", {"", kvx::FieldType::Int, 1, std::int64_t{1}}, "takes text"},
  };
  for (const Case& c : refused) {
    error.clear();
    EXPECT_FALSE(kvx::SetField(wait, c.name, c.value, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // No refused call changed m_nMode; it still holds the 4 set first.
  EXPECT_EQ(wait.m_nMode, 4);

  CStrObHuman human;
  // Block sizes are checked exactly: block E takes 64 bytes, so 84 is refused while 64 bytes of 9
  // are written.
  EXPECT_FALSE(kvx::SetField(human, "m_BlockE", {"", kvx::FieldType::Block, 1, std::vector<std::uint8_t>(84)}, &error));
  EXPECT_NE(error.find("exactly 64 bytes"), std::string::npos) << error;
  EXPECT_TRUE(kvx::SetField(human, "m_BlockE", {"", kvx::FieldType::Block, 1, std::vector<std::uint8_t>(64, 9)}, &error));
  EXPECT_EQ(human.m_BlockE[63], 9);
}

TEST(RecordDescription, CopyDataCopiesEveryFieldOfTheSameClassOnly) {
  CStrObHuman source;
  source.m_BlockD.fill(4);
  source.m_nSelector = 4;
  source.m_strText = L"t";
  CStrObHuman target;
  target.CopyData(source);
  // Equal saved records show that every field was copied.
  EXPECT_EQ(Saved(target), Saved(source));

  CStrObWait wait;
  wait.m_nMode = 2;
  target.CopyData(wait);  // another class: nothing happens
  // The target still saves like source, so the cross-class copy left it untouched.
  EXPECT_EQ(Saved(target), Saved(source));
}

TEST(StrObStringRawData, IsGeneratedAnewAtEveryCall) {
  // Overrides GenRawData to count its calls and to produce the three bytes "raw".
  struct Counting : CStrObWait {
    int calls = 0;
    void GenRawData() override {
      ++calls;
      RawData() = CStringA("raw");
    }
  } object;
  CReadByteStream* stream = nullptr;
  object.GetReadByteStream(stream);
  object.RawData().Empty();
  object.GetReadByteStream(stream);
  ASSERT_NE(stream, nullptr);
  // Two GetReadByteStream calls gave two generations, and the stream holds the 3 bytes the
  // override set.
  EXPECT_EQ(object.calls, 2);
  EXPECT_EQ(stream->GetSize(), 3u);
}

// A length of 9999 is read, while 10000 is refused after only its 4-byte prefix, leaving the text
// as it was and the stream at position 4. A null stream changes nothing either.
TEST(ReadString, LengthLimitOf10000) {
  CStringA text("unchanged");
  const std::string ok = Le32(9999) + std::string(9999, 'a');
  CReadMemoryStream okIn(ok.data(), ok.size());
  CStrOb::ReadString(&okIn, text);
  EXPECT_EQ(text.GetLength(), 9999);

  text = "unchanged";
  const std::string big = Le32(10000) + std::string(10000, 'a');
  CReadMemoryStream bigIn(big.data(), big.size());
  CStrOb::ReadString(&bigIn, text);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(bigIn.Position(), 4u);

  CStrOb::ReadString(nullptr, text);  // null stream: nothing
  EXPECT_EQ(text, "unchanged");
}

}  // namespace
