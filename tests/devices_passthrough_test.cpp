// The pass-through objects: their records at every version, the rejection
// of newer ones, and the block each hands to the universal port or to
// another port.
#include <gtest/gtest.h>
#include <kvxspooldata/devices/passthrough/StrObHuman.h>
#include <kvxspooldata/devices/passthrough/StrObLiyuPortManager.h>
#include <kvxspooldata/devices/passthrough/StrObMicolor.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/services/LogReporter.h>

#include <memory>
#include <string>
#include <vector>

#include "support/FakePort.h"
#include "support/HostFakes.h"
#include "support/PortCallCheck.h"
#include "support/RecordBytes.h"
#include "support/RecordLayoutCheck.h"

namespace {

using kvx::test::BytesField;
using kvx::test::DeviceBlockCall;
using kvx::test::ExpectCalls;
using kvx::test::FakePort;
using kvx::test::Hex;
using kvx::test::Int32;
using kvx::test::IntField;
using kvx::test::MakeObject;
using kvx::test::Pattern;
using kvx::test::RecordLayoutCase;
using kvx::test::RecordPiece;
using kvx::test::Text;
using kvx::test::TextField;
using kvx::test::WriteCall;
using K = RecordPiece::Kind;

// The exact class name the port-class tests treat as the universal port. Only an exact match
// counts, so a lower-case copy or one with a trailing space takes the other-port path.
constexpr wchar_t kUniversal[] = L"OVUniversalPort";

// Runs the port dialogue with no abort object and passes back whatever int the object reports,
// unchanged.
int Communicate(CStrOb& object, FakePort& port) { return object.DoPortCommunication(&port, nullptr); }

// --- Records -----------------------------------------------------------------

const RecordLayoutCase kLayouts[] = {
    {"CStrObAPI", 1, {{K::kBlock, "m_Block", 52}}},
    {"CStrObDTS", 1, {{K::kBlock, "m_Block", 304}}},
    {"CStrObEuroTech", 1, {{K::kBlock, "m_Block", 668}}},
    {"CStrObEuroTechFile", 1, {{K::kBlock, "m_Block", 152}}},
    {"CStrObFTex", 2, {{K::kBlock, "m_Block", 48}, {K::kText, "m_strText", 0, 2}}},
    {"CStrObFlora", 1, {{K::kBlock, "m_Block", 796}}},
    {"CStrObFloraFile", 1, {{K::kBlock, "m_Block", 280}}},
    {"CStrObHuman",
     3,
     {{K::kBlock, "m_BlockA", 84},
      {K::kBlock, "m_BlockB", 84},
      {K::kInt, "m_nSelector"},
      {K::kBlock, "m_BlockC", 84, 2},
      {K::kBlock, "m_BlockD", 84, 2},
      {K::kBlock, "m_BlockE", 64, 2},
      {K::kBlock, "m_BlockF", 84, 2},
      {K::kText, "m_strText", 0, 3}}},
    {"CStrObLiyu", 1, {{K::kInt, "m_nValue"}, {K::kBlock, "m_Block", 48}}},
    {"CStrObLiyuFile", 1, {{K::kInt, "m_nValue"}, {K::kBlock, "m_Block", 48}}},
    {"CStrObLiyuPortManager", 1, {{K::kByteCount, "m_nLength"}, {K::kByteRun, "m_Bytes"}}},
    {"CStrObLynx", 1, {{K::kBlock, "m_Block", 44}}},
    {"CStrObMicolor",
     4,
     {{K::kBlock, "m_Block", 84},
      {K::kInt, "m_nParam2", 0, 2},
      {K::kInt, "m_nParam3", 0, 3},
      {K::kText, "m_strDriverPath", 0, 3},
      {K::kInt, "m_nParam4", 0, 4}},
     {"m_nParam3", "m_strDriverPath", "m_nParam4"}},
    {"CStrObYatFung", 2, {{K::kBlock, "m_BlockA", 52}, {K::kBlock, "m_BlockB", 4164}, {K::kInt, "m_nParam", 0, 2}}},
};

// Each table row names a class, its current version and its pieces in record order. A trailing
// number on a piece is the first version that holds it, as the negative-version and Micolor tests
// below also show.
TEST(PassThroughRecords, EveryVersionLoadsAndSavesInTheTablesLayout) {
  for (const RecordLayoutCase& layout : kLayouts) kvx::test::CheckRecordLayout(layout);
}

TEST(PassThroughRecords, NewerVersionIsRejectedWithTheLoggedMessage) {
  for (const RecordLayoutCase& layout : kLayouts) {
    SCOPED_TRACE(layout.className);
    kvx::test::ScopedLogCapture log;
    std::unique_ptr<CStrOb> object = MakeObject(layout.className);
    // The record is the class name, the current version plus one, and 8000 zero bytes. That is
    // more than any layout in the table needs after the version, so a short read cannot end the
    // load and only the version check can.
    const std::string record = Text(layout.className) + Int32(layout.version + 1) + std::string(8000, '\0');
    // The thrown text must start with "***", the class name and "::Load#", and must hold this
    // exact version wording. It must also be the last record logged, at Error level.
    const std::string expected =
        "expected version is " + std::to_string(layout.version) + "; actual is " + std::to_string(layout.version + 1);
    try {
      kvx::test::LoadFromBytes(*object, record);
      // Reaching this line means the load returned normally instead of throwing.
      ADD_FAILURE() << "a newer record must be rejected";
    } catch (const CStringW& message) {
      const std::string text = kvx::WideToUtf8(message.view());
      EXPECT_EQ(text.rfind("***" + layout.className + "::Load#", 0), 0u) << text;
      EXPECT_NE(text.find(expected), std::string::npos) << text;
      ASSERT_FALSE(log.sink().Records().empty());
      EXPECT_EQ(log.sink().Records().back().level, DebugLevels::Error);
      EXPECT_TRUE(log.sink().Records().back().message == message);
    }
  }
}

// A version below 0 is not newer than the class: it reads as the oldest
// layout.
TEST(PassThroughRecords, ANegativeVersionReadsTheOldestLayout) {
  const std::string block = Pattern(84, 4);
  CStrObHuman human;
  // Version -3 reads only the pieces with no starting version: blocks A and B and the selector, 84
  // + 84 + 4 bytes. Saving writes the current version 3 at offset 15, because the class-name text
  // takes 4 + 11 bytes.
  kvx::test::LoadFromBytes(human, Text("CStrObHuman") + Int32(-3) + block + block + Int32(2));
  EXPECT_EQ(human.m_nSelector, 2);
  EXPECT_EQ(std::string(human.m_BlockB.begin(), human.m_BlockB.end()), block);
  EXPECT_EQ(kvx::test::SaveToBytes(human).substr(15, 4), Int32(3));
}

TEST(PassThroughRecords, MicolorRecordsBeforeVersion4TakeTheDefaultDriver) {
  const std::string block = Pattern(84, 5);
  // Versions 2 and 3 both end with the default driver path and with m_nParam3 and m_nParam4 at
  // zero. The version 3 record even carries 77 and a path, which the loaded object does not keep.
  for (int version : {2, 3}) {
    SCOPED_TRACE(version);
    std::string body = Int32(version) + block + Int32(9);
    if (version >= 3) body += Int32(77) + Text("C:\\elsewhere\\Other.dll");
    CStrObMicolor micolor;
    kvx::test::LoadFromBytes(micolor, Text("CStrObMicolor") + body);
    EXPECT_EQ(micolor.m_nParam2, 9);
    EXPECT_EQ(micolor.m_nParam3, 0);
    EXPECT_TRUE(micolor.m_strDriverPath == L"Micolor\\MicolorPlus.dll");
    EXPECT_EQ(micolor.m_nParam4, 0);
  }
  // Only a version 4 record keeps the stored m_nParam3, driver path and m_nParam4.
  CStrObMicolor current;
  kvx::test::LoadFromBytes(
      current, Text("CStrObMicolor") + Int32(4) + block + Int32(9) + Int32(77) + Text("Other.dll") + Int32(88));
  EXPECT_EQ(current.m_nParam3, 77);
  EXPECT_TRUE(current.m_strDriverPath == L"Other.dll");
  EXPECT_EQ(current.m_nParam4, 88);
  // A new object has no driver path and the int that defaults to 6.
  CStrObMicolor fresh;
  EXPECT_TRUE(fresh.m_strDriverPath.IsEmpty());
  EXPECT_EQ(fresh.m_nParam2, 6);
}

TEST(PassThroughRecords, HostileByteCountsFailTheLoadBeforeAnythingIsAllocated) {
  const struct {
    int length;
    std::size_t bytesPresent;
  } cases[] = {{-1, 16}, {-2147483647 - 1, 16}, {2147483647, 16}, {17, 16}, {0x7FFF0000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    CStrObLiyuPortManager manager;
    const std::string record =
        Text("CStrObLiyuPortManager") + Int32(1) + Int32(c.length) + std::string(c.bytesPresent, 'x');
    EXPECT_THROW(kvx::test::LoadFromBytes(manager, record), CStringException);
  }
  CStrObLiyuPortManager fits;
  // A count equal to the bytes present is the boundary that still loads.
  kvx::test::LoadFromBytes(fits, Text("CStrObLiyuPortManager") + Int32(1) + Int32(16) + std::string(16, 'x'));
  EXPECT_EQ(fits.m_Bytes.size(), 16u);
}

// A byte run's count follows the run; set by name it resizes the run.
TEST(PassThroughRecords, SettingTheByteCountResizesTheRun) {
  CStrObLiyuPortManager manager;
  std::string error;
  // Setting the run by name updates the count to 3, so the count and the run never disagree.
  ASSERT_TRUE(kvx::SetField(manager, "m_Bytes", BytesField("m_Bytes", "abc"), &error)) << error;
  EXPECT_EQ(std::get<std::int64_t>(kvx::test::FieldsByName(manager)["m_nLength"].value), 3);
  // Raising the count to 5 pads the run with two zero bytes.
  ASSERT_TRUE(kvx::SetField(manager, "m_nLength", IntField("m_nLength", 5), &error)) << error;
  EXPECT_EQ(std::string(manager.m_Bytes.begin(), manager.m_Bytes.end()), std::string("abc\0\0", 5));
  // Minus one, one byte beyond 64 MiB and 2^40 are each refused with an out-of-range error, and
  // the run keeps its five bytes.
  for (std::int64_t hostile : {std::int64_t{-1}, std::int64_t{64 << 20} + 1, std::int64_t{1} << 40}) {
    EXPECT_FALSE(kvx::SetField(manager, "m_nLength", IntField("m_nLength", hostile), &error)) << hostile;
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
  }
  EXPECT_EQ(manager.m_Bytes.size(), 5u);
}

// --- Dialogues ---------------------------------------------------------------

struct FixedBlockCase {
  const char* className;
  // Byte length of the class's m_Block.
  std::size_t size;
  // Kind number expected in the SendDeviceBlock call.
  int kind;
  bool file;  // a "File" variant
};

const FixedBlockCase kFixedBlocks[] = {
    {"CStrObAPI", 52, 16, false},         {"CStrObDTS", 304, 9, false}, {"CStrObEuroTech", 668, 5, false},
    {"CStrObEuroTechFile", 152, 0, true}, {"CStrObFTex", 48, 8, false}, {"CStrObFlora", 796, 32, false},
    {"CStrObFloraFile", 280, 0, true},    {"CStrObLiyu", 48, 3, false}, {"CStrObLiyuFile", 48, 3, true},
    {"CStrObLynx", 44, 4, false},
};

// The block goes to SendDeviceBlock as it is, whatever the port: these
// classes never ask for the port's class.
TEST(PassThroughDialogue, FixedBlocksGoToTheMakersDriverOnAnyPort) {
  // Each class runs against the universal port and an ordinary one. The expected call list holds
  // only SendDeviceBlock, so neither GetPortClassName nor Write may appear.
  for (const FixedBlockCase& c : kFixedBlocks) {
    for (const wchar_t* portClass : {kUniversal, L"TcpPort"}) {
      SCOPED_TRACE(std::string(c.className) + (portClass == kUniversal ? " universal" : " other"));
      const std::string block = Pattern(c.size, 3);
      std::vector<kvx::FieldValue> fields = {BytesField("m_Block", block)};
      // The FTex text and the Liyu int get non-default values to show that they stay out of the
      // block that is sent.
      if (std::string(c.className) == "CStrObFTex") fields.push_back(TextField("m_strText", "kept, not sent"));
      if (std::string(c.className).rfind("CStrObLiyu", 0) == 0) fields.push_back(IntField("m_nValue", 99));
      std::unique_ptr<CStrOb> object = MakeObject(c.className, fields);
      FakePort port;
      port.className = portClass;
      EXPECT_EQ(Communicate(*object, port), 1);
      ExpectCalls(port, {DeviceBlockCall(block, c.kind)});
      // File variants answer 0 to NeedsPortCommunication, and every other class answers 1.
      EXPECT_EQ(object->NeedsPortCommunication(), c.file ? 0 : 1);
    }
  }
}

// The "File" variants put an exact copy of the block, zero bytes included,
// into the raw data; the others produce none.
TEST(PassThroughDialogue, FileVariantsRawDataIsTheBlock) {
  for (const FixedBlockCase& c : kFixedBlocks) {
    SCOPED_TRACE(c.className);
    const std::string block = Pattern(c.size, 0);
    // The pattern starts with a zero byte, so a copy that stopped at the first zero would give
    // empty raw data and fail the comparison.
    ASSERT_EQ(block[0], '\0');
    std::unique_ptr<CStrOb> object = MakeObject(c.className, {BytesField("m_Block", block)});
    EXPECT_EQ(Hex(kvx::test::RawBytes(*object)), c.file ? Hex(block) : "");
  }
}

TEST(PassThroughDialogue, ThePortsResultIsPassedOnAsItIs) {
  std::unique_ptr<CStrOb> api = MakeObject("CStrObAPI");
  FakePort port;
  // Whatever result the port gives, here 6 and then 0, comes back unchanged.
  port.sendDeviceBlockResult = 6;
  EXPECT_EQ(Communicate(*api, port), 6);
  port.sendDeviceBlockResult = 0;
  EXPECT_EQ(Communicate(*api, port), 0);
}

TEST(PassThroughDialogue, NullPortFailsForEveryClass) {
  for (const RecordLayoutCase& layout : kLayouts) {
    std::unique_ptr<CStrOb> object = MakeObject(layout.className);
    // With no port, every class in the layout table returns 0.
    EXPECT_EQ(object->DoPortCommunication(nullptr, nullptr), 0) << layout.className;
  }
}

class HumanDialogue : public ::testing::Test {
 protected:
  // Each block gets its own fill byte, so the sent bytes show which member the selector chose.
  HumanDialogue() {
    human_.m_BlockA.fill(0xA1);
    human_.m_BlockB.fill(0xB2);
    human_.m_BlockC.fill(0xC3);
    human_.m_BlockD.fill(0xD4);
    human_.m_BlockE.fill(0xE5);
    human_.m_BlockF.fill(0xF6);
    // Non-ASCII text checks that the text reaches the universal port's call intact.
    human_.m_strText = L"profile \u00e4";
  }
  static std::string Block(std::size_t size, int fill) { return std::string(size, static_cast<char>(fill)); }

  CStrObHuman human_;
  FakePort port_;
};

TEST_F(HumanDialogue, TheSelectorPicksTheBlockForTheUniversalPortAndForAnyOther) {
  const struct {
    int selector;
    std::string block;
  } cases[] = {{1, Block(84, 0xA1)}, {2, Block(84, 0xB2)}, {3, Block(84, 0xC3)},
               {4, Block(84, 0xD4)}, {5, Block(64, 0xE5)}, {6, Block(84, 0xF6)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    human_.m_nSelector = c.selector;
    FakePort universal;
    universal.className = kUniversal;
    EXPECT_EQ(Communicate(human_, universal), 1);
    // The universal port receives the block with kind 2, the selector and the text, always after
    // one GetPortClassName query.
    ExpectCalls(universal, {{"GetPortClassName"}, DeviceBlockCall(c.block, 2, c.selector, L"profile \u00e4")});
    // A default FakePort is not the universal port, so the block goes out as a plain Write with no
    // selector or text.
    FakePort other;
    EXPECT_EQ(Communicate(human_, other), 1);
    ExpectCalls(other, {{"GetPortClassName"}, WriteCall(c.block)});
  }
}

TEST_F(HumanDialogue, AnUnknownSelectorFailsWithoutTouchingThePort) {
  // Zero, seven and minus one lie outside 1 to 6. The call returns 0 and the port sees no call at
  // all, not even the class-name query.
  for (int selector : {0, 7, -1}) {
    human_.m_nSelector = selector;
    port_.className = kUniversal;
    EXPECT_EQ(Communicate(human_, port_), 0) << selector;
    EXPECT_TRUE(port_.calls.empty()) << selector;
  }
}

// Only the exact class name is the universal port.
TEST_F(HumanDialogue, OnlyTheExactClassNameIsTheUniversalPort) {
  human_.m_nSelector = 5;
  for (const wchar_t* name : {L"ovuniversalport", L"OVUniversalPort ", L"OVUniversalPor", L""}) {
    FakePort port;
    port.className = name;
    Communicate(human_, port);
    ExpectCalls(port, {{"GetPortClassName"}, WriteCall(Block(64, 0xE5))});
  }
  FakePort nameless;
  // A port that returns a null class name is handled like any other port, and the call still
  // returns 1.
  nameless.nullClassName = true;
  EXPECT_EQ(Communicate(human_, nameless), 1);
  ExpectCalls(nameless, {{"GetPortClassName"}, WriteCall(Block(64, 0xE5))});
}

TEST_F(HumanDialogue, AnEmptyTextIsPassedAsNull) {
  human_.m_nSelector = 1;
  human_.m_strText.Empty();
  port_.className = kUniversal;
  Communicate(human_, port_);
  // When the text is empty, the expected call carries no text argument at all.
  ExpectCalls(port_, {{"GetPortClassName"}, DeviceBlockCall(Block(84, 0xA1), 2, 1)});
}

TEST_F(HumanDialogue, AShortWriteIsLoggedAndTheWritesResultReturned) {
  kvx::test::ScopedLogCapture log;
  human_.m_nSelector = 2;
  // The fake write reports result 1 but only 10 of block B's 84 bytes accepted. The shortfall is
  // logged with both counts, and the write's result 1 is still returned.
  port_.writeAnswers.push_back({1, 10});
  EXPECT_EQ(Communicate(human_, port_), 1);
  EXPECT_TRUE(log.Contains(L"***CStrObHuman::DoPortCommunication: dwToBeWritten=84 dwWritten=10"));
}

TEST(PassThroughDialogue, LiyuPortManagerSendsItsBytesByPortClass) {
  // A 1000-byte run goes to the universal port with kind 2 and no selector, or to any other port
  // as one Write.
  const std::string bytes = Pattern(1000, 9);
  std::unique_ptr<CStrOb> manager = MakeObject("CStrObLiyuPortManager", {BytesField("m_Bytes", bytes)});
  FakePort universal;
  universal.className = kUniversal;
  EXPECT_EQ(Communicate(*manager, universal), 1);
  ExpectCalls(universal, {{"GetPortClassName"}, DeviceBlockCall(bytes, 2)});
  FakePort other;
  EXPECT_EQ(Communicate(*manager, other), 1);
  ExpectCalls(other, {{"GetPortClassName"}, WriteCall(bytes)});

  CStrObLiyuPortManager empty;
  FakePort port;
  port.className = kUniversal;
  // An object whose run is empty still returns 1 and sends an empty block.
  EXPECT_EQ(Communicate(empty, port), 1);
  ExpectCalls(port, {{"GetPortClassName"}, DeviceBlockCall("", 2)});
}

// The record that the driver gets holds the block, zeros where the driver
// path's address would be, and the two ints; the copy count is asked first.
TEST(PassThroughDialogue, MicolorSendsItsRecordWithoutTheDriverPath) {
  CStrObMicolor micolor;
  const std::string block = Pattern(84, 1);
  std::copy(block.begin(), block.end(), micolor.m_Block.begin());
  micolor.m_nParam2 = 6;
  micolor.m_nParam3 = 0x01020304;
  micolor.m_strDriverPath = L"Micolor\\MicolorPlus.dll";
  micolor.m_nParam4 = -2;
  FakePort port;
  port.className = kUniversal;
  port.numCopies = 4;
  EXPECT_EQ(Communicate(micolor, port), 1);
  // The expected record is 84 block bytes, 4 + 8 zero bytes, then m_nParam3 and m_nParam4 as
  // 32-bit ints. That makes 104 bytes in all, with no byte of the path text.
  const std::string record = block + std::string(4 + 8, '\0') + Int32(0x01020304) + Int32(-2);
  // Only the copy count is queried; the port's class name never is.
  ExpectCalls(port, {{"GetNumCopies"}, DeviceBlockCall(record, 6)});
}

TEST(PassThroughDialogue, YatFungSendsBothBlocksBackToBackWithItsParameter) {
  const std::string a = Pattern(52, 2);
  const std::string b = Pattern(4164, 7);
  std::unique_ptr<CStrOb> yatFung =
      MakeObject("CStrObYatFung", {BytesField("m_BlockA", a), BytesField("m_BlockB", b), IntField("m_nParam", 12)});
  FakePort port;
  EXPECT_EQ(Communicate(*yatFung, port), 1);
  // The 52 and 4164 bytes go as one 4216-byte block with kind 35 and m_nParam 12, and the port's
  // class is never asked.
  ExpectCalls(port, {DeviceBlockCall(a + b, 35, 12)});
}

}  // namespace
