// The parameter-block printers: their records at every version, the
// rejection of newer ones, the copy handling, the abort rules and the block
// or record each hands to the port.
#include <gtest/gtest.h>
#include <kvxspooldata/devices/parameterblock/StrObAmica.h>
#include <kvxspooldata/devices/parameterblock/StrObAmica2.h>
#include <kvxspooldata/devices/parameterblock/StrObDGEN.h>
#include <kvxspooldata/devices/parameterblock/StrObDGI.h>
#include <kvxspooldata/devices/parameterblock/StrObFedar.h>
#include <kvxspooldata/devices/parameterblock/StrObHTPrint.h>
#include <kvxspooldata/devices/parameterblock/StrObIqdemy.h>
#include <kvxspooldata/devices/parameterblock/StrObTableTop.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/services/LogReporter.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "support/FakeAbort.h"
#include "support/FakePort.h"
#include "support/HostFakes.h"
#include "support/PortCallCheck.h"
#include "support/RecordBytes.h"
#include "support/RecordLayoutCheck.h"

namespace {

using kvx::test::BytesField;
using kvx::test::DeviceBlockCall;
using kvx::test::ExpectCalls;
using kvx::test::FakeAbort;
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
using kvx::test::WithInt;
using kvx::test::WriteCall;
using K = RecordPiece::Kind;

// Class name the fake port reports where a test needs a universal port. TableTop sends a device
// block only to a port reporting exactly this name, so "OVUniversalPort2" gets a plain write
// instead.
constexpr wchar_t kUniversal[] = L"OVUniversalPort";

// Copies a byte string into a fixed-size array member. On a size mismatch, ASSERT_EQ fails the
// test and returns from this helper only, leaving the target unchanged and letting the calling
// test carry on.
template <class Array>
void Fill(Array& target, const std::string& bytes) {
  ASSERT_EQ(bytes.size(), target.size());
  std::copy(bytes.begin(), bytes.end(), target.begin());
}

// --- Records -----------------------------------------------------------------

std::vector<RecordPiece> AmicaPieces() {
  // Record layout of CStrObAmica. The pieces are in stored order, which is not offset order (128
  // comes before 112). Each int is named by its offset in the record built for the driver.
  std::vector<RecordPiece> pieces;
  // Adds one int piece per offset. A non-zero since means the piece exists only in records of that
  // version or later.
  auto ints = [&](std::initializer_list<int> offsets, int since = 0) {
    for (int offset : offsets) pieces.push_back({K::kInt, "m_nInt" + std::to_string(offset), 0, since});
  };
  // The eight ints that come before the buffer's length.
  ints({0, 4, 8, 12, 16, 20, 24, 28});
  pieces.push_back({K::kByteCount, "m_nBufferLength"});
  ints({36, 40});
  pieces.push_back({K::kByteRun, "m_Buffer"});
  ints({52, 56, 60, 72});
  // These six ints are stored only by version 2, so a version-1 record loads without them.
  ints({64, 68, 76, 80, 84, 100}, 2);
  ints({128, 112, 132});
  pieces.push_back({K::kText, "m_strText120"});
  return pieces;
}

// Record layout of CStrObAmica2. It has one version, so no piece carries a since value. The
// leading 256-byte block takes offsets 0 to 255 of the driver record, which is why the int names
// start at 256.
std::vector<RecordPiece> Amica2Pieces() {
  std::vector<RecordPiece> pieces = {{K::kBlock, "m_Block", 256}};
  auto ints = [&](std::initializer_list<int> offsets) {
    for (int offset : offsets) pieces.push_back({K::kInt, "m_nInt" + std::to_string(offset)});
  };
  ints({256, 260, 264, 268, 272, 276, 280, 284});
  pieces.push_back({K::kByteCount, "m_nBufferLength"});
  ints({292, 296});
  pieces.push_back({K::kByteRun, "m_Buffer"});
  // In the record, 328 is stored before 320 and 324. The driver record still puts each int at its
  // named offset.
  ints({308, 312, 316, 328, 320, 324, 332, 336, 340, 356, 384, 388});
  pieces.push_back({K::kText, "m_strText376"});
  pieces.push_back({K::kText, "m_strText392"});
  return pieces;
}

// The most common layout: a block of the given size followed by the copy flag.
std::vector<RecordPiece> BlockAndCopyFlag(std::size_t size) {
  return {{K::kBlock, "m_Block", size}, {K::kInt, "m_bCopies"}};
}

// One case per class: name, current version, and pieces in stored order, each with the version
// that introduced it. It is built once in a static and shared by the record, dialogue and trace
// tests.
const std::vector<RecordLayoutCase>& Layouts() {
  static const std::vector<RecordLayoutCase> layouts = {
      {"CStrObAIIFAR", 2, {{K::kBlock, "m_Block", 52}, {K::kInt, "m_bCopies"}, {K::kInt, "m_bVariant", 0, 2}}},
      {"CStrObAPrint", 1, {{K::kBlock, "m_Block", 24}}},
      {"CStrObATexUltraJet", 1, BlockAndCopyFlag(88)},
      {"CStrObAtexcoUniversal", 2, {{K::kInt, "m_nNumber", 0, 2}, {K::kBlock, "m_Block", 236}}},
      {"CStrObDGEN",
       2,
       {{K::kBlock, "m_Block", 568},
        {K::kInt, "m_bCopies"},
        {K::kInt, "m_nCopyStep", 0, 2},
        {K::kInt, "m_bRotation", 0, 2}}},
      {"CStrObDGI", 2, {{K::kBlock, "m_Block", 32}, {K::kText, "m_strText", 0, 2}}, {"m_strText"}},
      {"CStrObDualDGI", 2, {{K::kBlock, "m_Block", 32}, {K::kText, "m_strText", 0, 2}}},
      {"CStrObQuadDGI",
       2,
       {{K::kBlock, "m_Block", 40}, {K::kText, "m_strText1", 0, 1}, {K::kText, "m_strText2", 0, 2}}},
      {"CStrObDualGEN", 1, BlockAndCopyFlag(48)},
      {"CStrObSuzhouXtronic", 1, BlockAndCopyFlag(48)},
      {"CStrObEfi", 1, BlockAndCopyFlag(544)},
      {"CStrObFedar",
       3,
       {{K::kBlock, "m_BlockA", 84},
        {K::kInt, "m_bCopies"},
        {K::kInt, "m_nMode", 0, 1},
        {K::kBlock, "m_BlockB", 84, 1},
        {K::kInt, "m_nGap", 0, 2}},
       {"m_nMode"}},
      {"CStrObForniDigital", 1, BlockAndCopyFlag(48)},
      {"CStrObHTPrint", 1, BlockAndCopyFlag(48)},
      {"CStrObSawgrass", 1, BlockAndCopyFlag(48)},
      {"CStrObHiJet", 1, {{K::kBlock, "m_Block", 280}}},
      // The pattern block does not announce an extra buffer; see the Iqdemy
      // tests for records with one.
      {"CStrObIqdemy",
       2,
       {{K::kBlock, "m_Block", 600}, {K::kZeros, "address", 8}, {K::kInt, "m_bCopies"}},
       {},
       {"m_ExtraBuffer"}},
      {"CStrObTableTop",
       1,
       {{K::kInt, "m_nParam"}, {K::kInt, "m_nDeviceKind"}, {K::kBlock, "m_Block", 152}, {K::kInt, "m_nTrailer"}}},
      {"CStrObYaselan", 1, {{K::kBlock, "m_Block", 256}}},
      {"CStrObAmica", 2, AmicaPieces()},
      {"CStrObAmica2", 1, Amica2Pieces()},
  };
  return layouts;
}

TEST(ParameterBlockRecords, EveryVersionLoadsAndSavesInTheTablesLayout) {
  // CheckRecordLayout receives the whole case, with its version and pieces.
  for (const RecordLayoutCase& layout : Layouts()) kvx::test::CheckRecordLayout(layout);
}

// For each class, feeds a record one version too new and checks both the thrown CStringW and the
// error that was logged.
TEST(ParameterBlockRecords, NewerVersionIsRejectedWithTheLoggedMessage) {
  for (const RecordLayoutCase& layout : Layouts()) {
    SCOPED_TRACE(layout.className);
    kvx::test::ScopedLogCapture log;
    std::unique_ptr<CStrOb> object = MakeObject(layout.className);
    // For CStrObDGEN, whose version is 2, found is 3, and the expected text is
    // "***CStrObDGEN::Load: throw!! Version=3 VERSION=2".
    const int found = layout.version + 1;
    // 2000 zero bytes exceed every layout in the table, so a short record cannot be what makes the
    // load fail.
    const std::string record = Text(layout.className) + Int32(found) + std::string(2000, '\0');
    // These two classes throw a fixed wording. Every other class throws a message that contains a
    // tagged location and the expected and actual versions.
    const bool throwLine = layout.className == "CStrObDGEN" || layout.className == "CStrObDualGEN";
    try {
      kvx::test::LoadFromBytes(*object, record);
      ADD_FAILURE() << "a newer record must be rejected";
    } catch (const CStringW& message) {
      const std::string text = kvx::WideToUtf8(message.view());
      if (throwLine) {
        EXPECT_EQ(text, "***" + layout.className + "::Load: throw!! Version=" + std::to_string(found) +
                            " VERSION=" + std::to_string(layout.version));
      } else {
        // rfind with position 0 tests whether the text starts with the prefix.
        EXPECT_EQ(text.rfind("***" + layout.className + "::Load#", 0), 0u) << text;
        EXPECT_NE(
            text.find("expected version is " + std::to_string(layout.version) + "; actual is " + std::to_string(found)),
            std::string::npos)
            << text;
      }
      // The rejection must also be logged as an error whose message equals the thrown text, so the
      // logged record is compared as a whole.
      ASSERT_FALSE(log.sink().Records().empty());
      EXPECT_EQ(log.sink().Records().back().level, DebugLevels::Error);
      EXPECT_TRUE(log.sink().Records().back().message == message);
    }
  }
}

// A version-1 DGI record has no text, so loading it replaces the empty text with a fixed default.
// A version-2 record carries its own text.
TEST(ParameterBlockRecords, OlderRecordsTakeTheirDocumentedDefaults) {
  CStrObDGI dgi;
  EXPECT_TRUE(dgi.m_strText.IsEmpty());
  kvx::test::LoadFromBytes(dgi, Text("CStrObDGI") + Int32(1) + std::string(32, '\x01'));
  EXPECT_TRUE(dgi.m_strText == L"DGI_ST1806linker");
  kvx::test::LoadFromBytes(dgi, Text("CStrObDGI") + Int32(2) + std::string(32, '\x01') + Text("mine"));
  EXPECT_TRUE(dgi.m_strText == L"mine");

  // A Fedar record older than the mode has only block A, and sends it.
  CStrObFedar fedar;
  EXPECT_EQ(fedar.m_nMode, 0);
  // A version-0 record is block A plus a copy flag of 0, and the load sets the mode to 1. Because
  // the flag is 0, the block goes to the port unchanged after the copies query.
  kvx::test::LoadFromBytes(fedar, Text("CStrObFedar") + Int32(0) + std::string(84, '\x0A') + Int32(0));
  EXPECT_EQ(fedar.m_nMode, 1);
  FakePort port;
  EXPECT_EQ(fedar.DoPortCommunication(&port, nullptr), 1);
  ExpectCalls(port, {{"GetNumCopies"}, WriteCall(std::string(84, '\x0A'))});
  // Version 1 adds the mode, read here as 2, and block B. The gap appears only in version 2, so
  // this record ends after block B.
  kvx::test::LoadFromBytes(
      fedar, Text("CStrObFedar") + Int32(1) + std::string(84, '\x0A') + Int32(0) + Int32(2) + std::string(84, '\x0B'));
  EXPECT_EQ(fedar.m_nMode, 2);
}

// --- Copy handling -------------------------------------------------------------

struct CopyCase {
  const char* className;
  std::size_t blockSize;
  // Offset of the 32-bit count inside the block.
  std::size_t countOffset;
  int deviceKind;  // -1: written to the port
  // The first block byte that is sent. If sendSize is larger than what remains, the rest is
  // zero-padded.
  std::size_t sendFrom;
  std::size_t sendSize;  // bytes sent (block from sendFrom, zeros after it)
};

// Efi sends bytes 8 to 543, which is 536 bytes. Iqdemy sends its 600-byte block plus 4 zero bytes,
// 604 in all.
const CopyCase kCopyCases[] = {
    {"CStrObAIIFAR", 52, 16, 7, 0, 52},    {"CStrObATexUltraJet", 88, 72, -1, 0, 88},
    {"CStrObDualGEN", 48, 16, -1, 0, 48},  {"CStrObSuzhouXtronic", 48, 16, -1, 0, 48},
    {"CStrObEfi", 544, 52, -1, 8, 536},    {"CStrObForniDigital", 48, 16, -1, 0, 48},
    {"CStrObHTPrint", 48, 16, -1, 0, 48},  {"CStrObSawgrass", 48, 16, -1, 0, 48},
    {"CStrObIqdemy", 600, 16, -1, 0, 604},
};

// Builds the expected payload. For Iqdemy, substr(0) gives 600 bytes and resize pads them to 604
// with zeros. For Efi, substr(8) is already 536 bytes, so resize changes nothing.
std::string Sent(const CopyCase& c, const std::string& block) {
  std::string bytes = block.substr(c.sendFrom);
  bytes.resize(c.sendSize);
  return bytes;
}

kvx::test::ExpectedCall SendCall(const CopyCase& c, const std::string& bytes) {
  // A negative deviceKind means the class uses Write. Otherwise it uses SendDeviceBlock with that
  // kind.
  return c.deviceKind < 0 ? WriteCall(bytes) : DeviceBlockCall(bytes, c.deviceKind);
}

// Each variant is flag, port copies and the count expected in the sent block. With the flag set,
// 100 times 3 gives 300 and 100 times -2 gives -200, while a copy count of 0 leaves 100. With the
// flag clear, the count stays 100.
TEST(ParameterBlockCopies, TheCountIsMultipliedByTheCopiesWhenTheFlagIsSet) {
  const struct {
    int flag;
    int portCopies;
    int sentCount;
  } variants[] = {{1, 3, 300}, {1, 1, 100}, {1, 0, 100}, {0, 3, 100}, {1, -2, -200}};
  for (const CopyCase& c : kCopyCases) {
    for (const auto& v : variants) {
      SCOPED_TRACE(std::string(c.className) + " flag " + std::to_string(v.flag) + " copies " +
                   std::to_string(v.portCopies));
      // The block is a byte pattern with 100 written at the class's count offset.
      const std::string block = WithInt(Pattern(c.blockSize, 4), c.countOffset, 100);
      std::unique_ptr<CStrOb> object =
          MakeObject(c.className, {BytesField("m_Block", block), IntField("m_bCopies", v.flag)});
      FakePort port;
      // Whatever the port's class: these classes never ask for it.
      if (v.flag) port.className = kUniversal;
      port.numCopies = v.portCopies;
      FakeAbort notAborted;
      EXPECT_EQ(object->DoPortCommunication(&port, &notAborted), 1);
      // The abort object is polled exactly once, before anything is sent.
      EXPECT_EQ(notAborted.polls, 1);
      // The copies query comes first even when the flag is clear, as the flag-0 variant shows.
      ExpectCalls(port, {{"GetNumCopies"}, SendCall(c, Sent(c, WithInt(block, c.countOffset, v.sentCount)))});
    }
  }
}

// FakeAbort(1) reports an abort on its first poll. The call then returns 0 without touching the
// port. With a null abort object, the same object sends and returns 1.
TEST(ParameterBlockCopies, AnAbortedJobStopsBeforeThePortIsAsked) {
  for (const CopyCase& c : kCopyCases) {
    std::unique_ptr<CStrOb> object = MakeObject(c.className, {IntField("m_bCopies", 1)});
    FakePort port;
    FakeAbort aborted(1);
    EXPECT_EQ(object->DoPortCommunication(&port, &aborted), 0) << c.className;
    EXPECT_TRUE(port.calls.empty()) << c.className;
    // Without an abort object the job is never aborted.
    EXPECT_EQ(object->DoPortCommunication(&port, nullptr), 1) << c.className;
  }
}

// The port's result decides the return value through its lowest bit: 2 gives 0, 3 gives 1, and -1
// (all bits set) gives 1.
TEST(ParameterBlockCopies, TheResultIsBitZeroOfThePortsResult) {
  for (const CopyCase& c : kCopyCases) {
    for (int portResult : {2, 3, -1}) {
      std::unique_ptr<CStrOb> object = MakeObject(c.className);
      FakePort port;
      port.sendDeviceBlockResult = portResult;
      // The write answer reports the full payload length, so only the result value, never a short
      // write, decides the outcome.
      port.writeAnswers.push_back({portResult, static_cast<std::uint32_t>(Sent(c, Pattern(c.blockSize, 0)).size())});
      EXPECT_EQ(object->DoPortCommunication(&port, nullptr), portResult & 1) << c.className << " " << portResult;
    }
  }
}

// The stored block changes with every call.
TEST(ParameterBlockCopies, HTPrintSends300ThenNineHundred) {
  CStrObHTPrint htPrint;
  Fill(htPrint.m_Block, WithInt(std::string(48, '\0'), 16, 100));
  htPrint.m_bCopies = 1;
  FakePort port;
  port.numCopies = 3;
  htPrint.DoPortCommunication(&port, nullptr);
  htPrint.DoPortCommunication(&port, nullptr);
  ExpectCalls(port, {{"GetNumCopies"},
                     WriteCall(WithInt(std::string(48, '\0'), 16, 300)),
                     {"GetNumCopies"},
                     WriteCall(WithInt(std::string(48, '\0'), 16, 900))});
}

// Copy arithmetic wraps in 32-bit two's complement instead of overflowing.
TEST(ParameterBlockCopies, CountsNearTheIntLimitsWrap) {
  // INT_MAX times 3 is 6442450941. Minus 2^32 that leaves 2147483645.
  CStrObHTPrint htPrint;
  Fill(htPrint.m_Block, WithInt(std::string(48, '\0'), 16, INT_MAX));
  htPrint.m_bCopies = 1;
  FakePort port;
  port.numCopies = 3;
  htPrint.DoPortCommunication(&port, nullptr);
  ExpectCalls(port, {{"GetNumCopies"}, WriteCall(WithInt(std::string(48, '\0'), 16, 2147483645))});

  // DGEN adds the step once per further copy. (INT_MAX−1)·INT_MAX is congruent to 2^31+2 mod 2^32,
  // and adding INT_MAX gives 2^32+1, which wraps to 1.
  CStrObDGEN dgen;
  Fill(dgen.m_Block, WithInt(std::string(568, '\0'), 16, INT_MAX));
  dgen.m_bCopies = 1;
  dgen.m_nCopyStep = INT_MAX;
  FakePort many;
  many.numCopies = INT_MAX;
  dgen.DoPortCommunication(&many, nullptr);
  // INT_MAX + (INT_MAX - 1) * INT_MAX, modulo 2^32.
  ExpectCalls(many, {{"GetNumCopies"}, WriteCall(WithInt(std::string(568, '\0'), 16, 1))});

  // Fedar keeps its count at offset 12 and adds the gap per further copy. INT_MIN−1 wraps to
  // INT_MAX, and INT_MAX·INT_MIN is congruent to 2^31, which is INT_MIN. Adding 7 gives INT_MIN+7.
  CStrObFedar fedar;
  fedar.m_nMode = 1;
  fedar.m_bCopies = 1;
  fedar.m_nGap = INT_MIN;
  Fill(fedar.m_BlockA, WithInt(std::string(84, '\0'), 12, 7));
  FakePort negative;
  negative.numCopies = INT_MIN;
  fedar.DoPortCommunication(&negative, nullptr);
  // 7 + (INT_MIN - 1) * INT_MIN, modulo 2^32.
  ExpectCalls(negative, {{"GetNumCopies"}, WriteCall(WithInt(std::string(84, '\0'), 12, INT_MIN + 7))});
}

// Each case is flag, rotation, port copies, the count expected at offset 16, and whether the
// rotation message is logged. With rotation and two copies, the count of 1000 itself becomes the
// step, so 1000 + 1·1000 = 2000. One copy, a clear flag, or 0 copies leaves 1000 and logs nothing.
TEST(ParameterBlockCopies, DGENAddsTheCopyStepPerFurtherCopy) {
  kvx::test::ScopedLogCapture log;
  const struct {
    int flag;
    int rotation;
    int copies;
    int sent;
    bool logged;
  } cases[] = {
      {1, 0, 3, 1100, false},  // 1000 + 2 * 50
      {1, 1, 2, 2000, true},   // the step is the length itself
      {1, 1, 1, 1000, false}, {0, 1, 3, 1000, false}, {1, 0, 0, 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.flag) + " " + std::to_string(c.rotation) + " " + std::to_string(c.copies));
    // The sink is cleared on each pass, so the message check sees only this call's lines.
    log.sink().Clear();
    CStrObDGEN dgen;
    const std::string block = WithInt(Pattern(568, 8), 16, 1000);
    Fill(dgen.m_Block, block);
    dgen.m_bCopies = c.flag;
    dgen.m_nCopyStep = 50;
    dgen.m_bRotation = c.rotation;
    FakePort port;
    port.numCopies = c.copies;
    EXPECT_EQ(dgen.DoPortCommunication(&port, nullptr), 1);
    ExpectCalls(port, {{"GetNumCopies"}, WriteCall(WithInt(block, 16, c.sent))});
    EXPECT_EQ(log.Contains(L"***CStrObDGEN::DoPortCommunication: multiple copies without gap is not implemented "
                           L"with rotation"),
              c.logged);
  }
}

// Mode 1 writes block A and mode 2 writes block B. In both, the count at offset 12 grows by
// (4−1)·10 = 30, giving 530 and 630. Modes 0 and 3 write nothing after the copies query, yet the
// call still returns 1.
TEST(ParameterBlockCopies, FedarWritesTheBlockOfItsModeWithTheGaps) {
  const std::string a = WithInt(Pattern(84, 1), 12, 500);
  const std::string b = WithInt(Pattern(84, 2), 12, 600);
  const struct {
    int mode;
    std::vector<kvx::test::ExpectedCall> calls;
  } cases[] = {
      {1, {{"GetNumCopies"}, WriteCall(WithInt(a, 12, 530))}},
      {2, {{"GetNumCopies"}, WriteCall(WithInt(b, 12, 630))}},
      {0, {{"GetNumCopies"}}},
      {3, {{"GetNumCopies"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    CStrObFedar fedar;
    Fill(fedar.m_BlockA, a);
    Fill(fedar.m_BlockB, b);
    fedar.m_bCopies = 1;
    fedar.m_nMode = c.mode;
    fedar.m_nGap = 10;
    FakePort port;
    port.numCopies = 4;
    EXPECT_EQ(fedar.DoPortCommunication(&port, nullptr), 1);
    ExpectCalls(port, c.calls);
  }
}

// --- Iqdemy's extra buffer -------------------------------------------------------

class IqdemyTest : public ::testing::Test {
 protected:
  // Writes the announce flag and the buffer length into the block at the offsets CStrObIqdemy
  // names. The tests treat a flag of 1 as announcing the extra buffer.
  void Announce(int flag, int length) {
    kvx::SetBlockInt(iqdemy_.m_Block, CStrObIqdemy::kBufferFlagOffset, flag);
    kvx::SetBlockInt(iqdemy_.m_Block, CStrObIqdemy::kBufferLengthOffset, length);
  }
  std::string Written(std::size_t from, std::size_t size) const {
    return std::string(iqdemy_.m_ExtraBuffer.begin() + static_cast<std::ptrdiff_t>(from),
                       iqdemy_.m_ExtraBuffer.begin() + static_cast<std::ptrdiff_t>(from + size));
  }
  // The first write Iqdemy makes: its 600-byte block followed by 4 zero bytes.
  std::string Head() const {
    std::string bytes(iqdemy_.m_Block.begin(), iqdemy_.m_Block.end());
    return bytes + std::string(4, '\0');
  }

  CStrObIqdemy iqdemy_;
  FakePort port_;
};

// 12000 bytes go out as pieces of 5000, 5000 and 2000, each after the head.
TEST_F(IqdemyTest, TheExtraBufferIsWrittenInPiecesOf5000Bytes) {
  const std::string buffer = Pattern(12000, 3);
  iqdemy_.m_ExtraBuffer.assign(buffer.begin(), buffer.end());
  Announce(1, 12000);
  FakeAbort abort;
  EXPECT_EQ(iqdemy_.DoPortCommunication(&port_, &abort), 1);
  ExpectCalls(port_, {{"GetNumCopies"},
                      WriteCall(Head()),
                      WriteCall(buffer.substr(0, 5000)),
                      WriteCall(buffer.substr(5000, 5000)),
                      WriteCall(buffer.substr(10000))});
  EXPECT_EQ(abort.polls, 4);  // once before, once before each piece
}

// A flag of 2 does not announce the buffer, so only the head is written even though the buffer and
// its length are set.
TEST_F(IqdemyTest, NothingFollowsUnlessTheBlockAnnouncesTheBuffer) {
  iqdemy_.m_ExtraBuffer.assign(100, 7);
  Announce(2, 100);
  EXPECT_EQ(iqdemy_.DoPortCommunication(&port_, nullptr), 1);
  ExpectCalls(port_, {{"GetNumCopies"}, WriteCall(Head())});
}

// Each write answer is a result and a byte count. The head (604) and the first piece (5000) are
// complete. The second piece reports 4999, so sending stops there, the failure is logged, and the
// third piece is never written.
TEST_F(IqdemyTest, AShortWriteStopsSendingAndFails) {
  kvx::test::ScopedLogCapture log;
  iqdemy_.m_ExtraBuffer.assign(12000, 7);
  Announce(1, 12000);
  port_.writeAnswers = {{1, 604}, {1, 5000}, {1, 4999}};
  EXPECT_EQ(iqdemy_.DoPortCommunication(&port_, nullptr), 0);
  EXPECT_EQ(port_.CountCalls("Write"), 3);
  EXPECT_TRUE(log.Contains(L"***CStrObIqdemy::DoPortCommunication: dwToBeWritten=5000 dwWritten=4999"));

  // A head written as 600 of its 604 bytes already ends the job, before any piece is sent.
  FakePort shortHead;
  shortHead.writeAnswers = {{1, 600}};
  EXPECT_EQ(iqdemy_.DoPortCommunication(&shortHead, nullptr), 0);
  EXPECT_EQ(shortHead.CountCalls("Write"), 1);
}

// The second write returns 0 but writes all 5000 bytes. Sending goes on to the last piece, and the
// 0 still makes the overall result 0.
TEST_F(IqdemyTest, TheResultIsTheAndOfAllWrites) {
  iqdemy_.m_ExtraBuffer.assign(7000, 7);
  Announce(1, 7000);
  port_.writeAnswers = {{1, 604}, {0, 5000}, {1, 2000}};
  EXPECT_EQ(iqdemy_.DoPortCommunication(&port_, nullptr), 0);
  EXPECT_EQ(port_.CountCalls("Write"), 3);
}

// Polls come before the head (1) and before the first piece (2). The third poll, before the second
// piece, aborts, which leaves two writes.
TEST_F(IqdemyTest, AnAbortBetweenPiecesStopsTheJob) {
  iqdemy_.m_ExtraBuffer.assign(12000, 7);
  Announce(1, 12000);
  FakeAbort abort(3);  // the start and the first piece pass
  EXPECT_EQ(iqdemy_.DoPortCommunication(&port_, &abort), 0);
  EXPECT_EQ(port_.CountCalls("Write"), 2);
}

TEST_F(IqdemyTest, TheRecordKeepsTheBufferAndNeverTheStoredAddress) {
  // The pattern block gets flag 1 at offset 588 and length 3 at offset 592, so the record ends
  // with the three buffer bytes after the address slot and copy flag.
  std::string block = Pattern(600, 5);
  block = WithInt(WithInt(block, 588, 1), 592, 3);
  // Arbitrary non-zero bytes in the 8-byte address slot. Loading ignores them, and saving writes
  // zeros in their place.
  const std::string address = "\x11\x22\x33\x44\x55\x66\x77\x08";
  const std::string record = Text("CStrObIqdemy") + Int32(2) + block + address + Int32(1) + "xyz";
  kvx::test::LoadFromBytes(iqdemy_, record);
  EXPECT_EQ(std::string(iqdemy_.m_ExtraBuffer.begin(), iqdemy_.m_ExtraBuffer.end()), "xyz");
  EXPECT_EQ(Hex(kvx::test::SaveToBytes(iqdemy_)),
            Hex(Text("CStrObIqdemy") + Int32(2) + block + std::string(8, '\0') + Int32(1) + "xyz"));
  iqdemy_.DoPortCommunication(&port_, nullptr);
  ASSERT_GE(port_.calls.size(), 2u);
  // Call 0 is the copies query, so call 1 is the head write. It carries the loaded block, not
  // anything from the address slot.
  EXPECT_EQ(Hex(port_.calls[1].bytes), Hex(block + std::string(4, '\0')));

  // A version-1 record has no buffer, whatever its block says.
  kvx::test::LoadFromBytes(iqdemy_, Text("CStrObIqdemy") + Int32(1) + block + address + Int32(1));
  EXPECT_TRUE(iqdemy_.m_ExtraBuffer.empty());
}

// Each length either is negative or asks for more than the three bytes that follow (4 and
// 0x40000000). Each makes the load throw CStringException instead of reading past the record.
TEST_F(IqdemyTest, HostileBufferLengthsFailTheLoad) {
  for (int length : {-1, INT_MIN, 4, 0x40000000}) {
    SCOPED_TRACE(length);
    const std::string block = WithInt(WithInt(std::string(600, '\0'), 588, 1), 592, length);
    const std::string record = Text("CStrObIqdemy") + Int32(2) + block + std::string(8, '\0') + Int32(1) + "xyz";
    CStrObIqdemy iqdemy;
    EXPECT_THROW(kvx::test::LoadFromBytes(iqdemy, record), CStringException);
  }
}

// Saving makes the length in the block the buffer's size, so that what is
// saved loads back.
TEST_F(IqdemyTest, SavingAnnouncesTheBuffersOwnLength) {
  // The object announces 0x7FFFFFFF while holding 10 bytes. Only the copy's block is checked, and
  // it shows the saved length of 10.
  Announce(1, 0x7FFFFFFF);
  iqdemy_.m_ExtraBuffer.assign(10, 1);
  CStrObIqdemy copy;
  kvx::test::LoadFromBytes(copy, kvx::test::SaveToBytes(iqdemy_));
  EXPECT_EQ(copy.m_ExtraBuffer, iqdemy_.m_ExtraBuffer);
  EXPECT_EQ(kvx::BlockInt(copy.m_Block, CStrObIqdemy::kBufferLengthOffset), 10);
}

// --- Universal-port records ---------------------------------------------------

TEST(ParameterBlockDialogue, BlocksAndRecordsForTheMakersDriver) {
  const struct {
    const char* className;
    std::vector<kvx::FieldValue> fields;
    kvx::test::ExpectedCall call;
  } cases[] = {
      {"CStrObAPrint", {BytesField("m_Block", Pattern(24, 1))}, DeviceBlockCall(Pattern(24, 1), 34)},
      {"CStrObHiJet", {BytesField("m_Block", Pattern(280, 2))}, DeviceBlockCall(Pattern(280, 2), 33)},
      {"CStrObYaselan", {BytesField("m_Block", Pattern(256, 3))}, DeviceBlockCall(Pattern(256, 3), 10)},
      {"CStrObAIIFAR",
       {BytesField("m_Block", Pattern(52, 4)), IntField("m_bVariant", 1)},
       DeviceBlockCall(Pattern(52, 4), 38)},
      {"CStrObAtexcoUniversal",
       {BytesField("m_Block", Pattern(236, 5)), IntField("m_nNumber", 42)},
       DeviceBlockCall(Pattern(236, 5), 10, 0, L"42")},
      {"CStrObAtexcoUniversal", {IntField("m_nNumber", -7)}, DeviceBlockCall(std::string(236, '\0'), 10, 0, L"-7")},
      // The text's slot holds zeros, not an address.
      {"CStrObDGI",
       {BytesField("m_Block", Pattern(32, 6)), TextField("m_strText", "DGI_ST1806linker")},
       DeviceBlockCall(Pattern(32, 6) + std::string(8, '\0'), 0)},
      {"CStrObDualDGI",
       {BytesField("m_Block", Pattern(32, 7)), TextField("m_strText", "x")},
       DeviceBlockCall(Pattern(32, 7) + std::string(8, '\0'), 0)},
      {"CStrObQuadDGI",
       {BytesField("m_Block", Pattern(40, 8)), TextField("m_strText1", "a"), TextField("m_strText2", "b")},
       DeviceBlockCall(Pattern(40, 8) + std::string(16, '\0'), 0)},
  };
  // These classes never ask for the port's class: any port gets the same.
  for (const auto& c : cases) {
    for (const wchar_t* portClass : {kUniversal, L"TcpPort"}) {
      SCOPED_TRACE(std::string(c.className) + (portClass == kUniversal ? " universal" : " other"));
      std::unique_ptr<CStrOb> object = MakeObject(c.className, c.fields);
      FakePort port;
      port.className = portClass;
      EXPECT_EQ(object->DoPortCommunication(&port, nullptr), 1);
      std::vector<kvx::test::ExpectedCall> expected;
      // Of these classes, only AIIFAR asks for the copy count first.
      if (std::string(c.className) == "CStrObAIIFAR") expected.push_back({"GetNumCopies"});
      expected.push_back(c.call);
      ExpectCalls(port, expected);
      // Every class here reports that it needs the port, and a null port makes the call return 0
      // without sending.
      EXPECT_EQ(object->NeedsPortCommunication(), 1);
      EXPECT_EQ(object->DoPortCommunication(nullptr, nullptr), 0);
    }
  }
}

class TableTopDialogue : public ::testing::Test {
 protected:
  // Sets a distinct block, device kind, parameter and trailer, so each can be told apart in the
  // device-block call.
  TableTopDialogue() {
    Fill(tableTop_.m_Block, Pattern(152, 9));
    tableTop_.m_nDeviceKind = 21;
    tableTop_.m_nParam = -3;
    tableTop_.m_nTrailer = 0x0A0B0C0D;
  }
  CStrObTableTop tableTop_;
};

// On the universal port the block is sent as a device block with the 4-byte trailer appended,
// device kind 21 and parameter -3. Any other class name gets a plain write of the 152-byte block,
// without the trailer.
TEST_F(TableTopDialogue, TheUniversalPortGetsTheBlockAndTrailerAnyOtherPortTheBlock) {
  FakePort universal;
  universal.className = kUniversal;
  EXPECT_EQ(tableTop_.DoPortCommunication(&universal, nullptr), 1);
  ExpectCalls(universal, {{"GetPortClassName"}, DeviceBlockCall(Pattern(152, 9) + Int32(0x0A0B0C0D), 21, -3)});
  FakePort other;
  other.className = L"OVUniversalPort2";
  EXPECT_EQ(tableTop_.DoPortCommunication(&other, nullptr), 1);
  ExpectCalls(other, {{"GetPortClassName"}, WriteCall(Pattern(152, 9))});
}

// Unlike the copy classes, TableTop polls once, still sends the block, and only then returns 0.
// With no abort, a port result of 2 also gives 0.
TEST_F(TableTopDialogue, AnAbortedJobIsSentAllTheSameAndThenFails) {
  FakePort port;
  port.className = kUniversal;
  FakeAbort aborted(1);
  EXPECT_EQ(tableTop_.DoPortCommunication(&port, &aborted), 0);
  EXPECT_EQ(aborted.polls, 1);
  EXPECT_EQ(port.CountCalls("SendDeviceBlock"), 1);
  port.sendDeviceBlockResult = 2;
  EXPECT_EQ(tableTop_.DoPortCommunication(&port, nullptr), 0);
}

// The record that the driver gets: the ints at their offsets, the buffer's
// length, and zeros in the buffer's and the texts' address slots and in the
// gaps. The buffer stays with the object.
TEST(ParameterBlockDialogue, AmicaRecordsAreBuiltAfreshForEveryCall) {
  const struct {
    const char* className;
    std::size_t size;
    std::size_t lengthOffset;
    std::vector<int> intOffsets;
    std::vector<std::string> texts;
    std::size_t blockSize;
  } cases[] = {
      {"CStrObAmica",
       136,
       32,
       {0, 4, 8, 12, 16, 20, 24, 28, 36, 40, 52, 56, 60, 64, 68, 72, 76, 80, 84, 100, 112, 128, 132},
       {"m_strText120"},
       0},
      {"CStrObAmica2",
       400,
       288,
       {256, 260, 264, 268, 272, 276, 280, 284, 292, 296, 308, 312, 316, 320, 324, 328, 332, 336, 340, 356, 384, 388},
       {"m_strText376", "m_strText392"},
       256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    // "buffer bytes" is 12 characters, which is why 12 is the length written at lengthOffset.
    std::vector<kvx::FieldValue> fields = {BytesField("m_Buffer", "buffer bytes")};
    std::string record(c.size, '\0');
    for (int offset : c.intOffsets) {
      // Each int holds 0x100 plus its offset, so any misplaced int shows up as a wrong value at
      // that offset.
      fields.push_back(IntField("m_nInt" + std::to_string(offset), 0x100 + offset));
      record = WithInt(record, static_cast<std::size_t>(offset), 0x100 + offset);
    }
    record = WithInt(record, c.lengthOffset, 12);
    for (const std::string& text : c.texts) fields.push_back(TextField(text, "some text"));
    if (c.blockSize) {
      fields.push_back(BytesField("m_Block", Pattern(c.blockSize, 1)));
      // For Amica2, the block overwrites offsets 0 to 255 of the expected record, none of which
      // carries an int.
      record.replace(0, c.blockSize, Pattern(c.blockSize, 1));
    }
    std::unique_ptr<CStrOb> object = MakeObject(c.className, fields);
    // The record is saved before the calls and compared after them, so building the driver record
    // must leave the object's stored record unchanged.
    const std::string saved = kvx::test::SaveToBytes(*object);
    FakePort port;
    port.className = kUniversal;
    EXPECT_EQ(object->DoPortCommunication(&port, nullptr), 1);
    EXPECT_EQ(object->DoPortCommunication(&port, nullptr), 1);
    // Both calls send the identical record with device kind 0, and neither asks for copies or the
    // port's class.
    ExpectCalls(port, {DeviceBlockCall(record, 0), DeviceBlockCall(record, 0)});
    EXPECT_EQ(Hex(kvx::test::SaveToBytes(*object)), Hex(saved));
  }
}

// A version-2 Amica record has eight ints, then the buffer length. Lengths that are negative or
// longer than the 200 bytes that follow must make the load throw.
TEST(ParameterBlockRecords, HostileAmicaBufferLengthsFailTheLoad) {
  for (int length : {-1, INT_MIN, INT_MAX, 300}) {
    SCOPED_TRACE(length);
    std::string body = Int32(2);
    for (int i = 0; i < 8; ++i) body += Int32(0);
    body += Int32(length) + std::string(200, '\0');
    CStrObAmica amica;
    EXPECT_THROW(kvx::test::LoadFromBytes(amica, Text("CStrObAmica") + body), CStringException);
  }
  // A version-1 Amica2 record: the 256-byte block, eight ints, then a negative length of -5.
  std::string body = Int32(1) + std::string(256, '\0');
  for (int i = 0; i < 8; ++i) body += Int32(0);
  body += Int32(-5) + std::string(100, '\0');
  CStrObAmica2 amica2;
  EXPECT_THROW(kvx::test::LoadFromBytes(amica2, Text("CStrObAmica2") + body), CStringException);
}

// --- Trace lines -----------------------------------------------------------------

TEST(ParameterBlockTrace, SixClassesFrameLoadSaveAndDialogueWithTraceLines) {
  // These six classes log a Start and an End trace line around Save, Load and DoPortCommunication.
  // Every other class in the table logs no trace lines for the same steps.
  const std::vector<std::string> traced = {"CStrObAIIFAR",       "CStrObATexUltraJet", "CStrObEfi",
                                           "CStrObForniDigital", "CStrObHTPrint",      "CStrObSawgrass"};
  for (const RecordLayoutCase& layout : Layouts()) {
    SCOPED_TRACE(layout.className);
    const bool isTraced = std::find(traced.begin(), traced.end(), layout.className) != traced.end();
    kvx::test::ScopedLogCapture log;
    std::unique_ptr<CStrOb> object = MakeObject(layout.className);
    // The save runs before the load, which is why the expected methods list Save first.
    kvx::test::LoadFromBytes(*object, kvx::test::SaveToBytes(*object));
    FakePort port;
    object->DoPortCommunication(&port, nullptr);
    std::vector<std::string> lines;
    for (const LogRecord& record : log.sink().Records()) {
      if (record.level == DebugLevels::Trace) lines.push_back(kvx::WideToUtf8(record.message.view()));
    }
    if (!isTraced) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    // Three framed calls give six lines: a Start at each even index and an End at each odd one.
    ASSERT_EQ(lines.size(), 6u);
    const char* methods[] = {"Save", "Save", "Load", "Load", "DoPortCommunication", "DoPortCommunication"};
    for (std::size_t i = 0; i < 6; ++i) {
      // Each line begins with "!!!", the class, the method and a bracketed part that is not
      // checked.
      const std::string prefix = "!!!" + layout.className + "::" + methods[i] + "#[";
      EXPECT_EQ(lines[i].rfind(prefix, 0), 0u) << lines[i];
      const std::string end = i % 2 ? "]: (End)" : "]: (Start)";
      EXPECT_EQ(lines[i].substr(lines[i].size() - end.size()), end) << lines[i];
    }
  }
}

}  // namespace
