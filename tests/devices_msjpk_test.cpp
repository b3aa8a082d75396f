// The MS JPK printers: records, the handshake on a serial and a network
// port, the job length, MS's "XS"/"XP" records and MSV2's single message,
// with a scripted port, a fixed clock and scripted UUIDs.
#include <kvxspooldata/devices/msjpk/MsJpkHandshakeKey.h>
#include <kvxspooldata/devices/msjpk/StrObMS.h>
#include <kvxspooldata/devices/msjpk/StrObMSV2.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/FakeAbort.h"
#include "support/FakePort.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"
#include "support/ScriptedUuidSource.h"

namespace {

using kvx::test::FakeAbort;
using kvx::test::FakePort;
using kvx::test::Hex;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::SaveToBytes;
using kvx::test::ScopedHostFakes;
using kvx::test::ScopedLogCapture;
using kvx::test::ScopedUuidSource;
using kvx::test::Text;

// Turns a list of ints into bytes through Command with no letters, for records written out by
// hand.
std::string Bytes(std::initializer_list<int> values) { return kvx::test::Command("", values); }

// Writes the low byte first, so 720 gives D0 02; bits above 16 are dropped by the masks.
std::string Word(std::uint32_t value) { return Bytes({static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF)}); }

// Writes the low word first, so 0x01020304 becomes 04 03 02 01.
std::string Long(std::uint32_t value) { return Word(value) + Word(value >> 16); }

// The serial tests expect no read: the handshake is "XA" with count 16, then sixteen 0xFF bytes.
const std::string kSerialHandshake[] = {"XA\x10", std::string(16, '\xFF')};

// A network printer's challenge: the bytes 0 to 31.
std::string Challenge() {
  std::string challenge;
  for (int i = 0; i < 32; ++i) challenge += static_cast<char>(i);
  return challenge;
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  // Reads two hex digits per byte; a trailing odd digit is ignored.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// MD5 of the challenge followed by the delivered key, and by the key 01 .. 16.
const std::string kDefaultKeyResponse = FromHex("1bc6ce455658cf4c741278926944d45b");
const std::string kReplacedKeyResponse = FromHex("552d833a224240488c4406668b7b5be8");

// Puts the delivered key back at the end of a test that replaced it.
class ScopedHandshakeKey {
 public:
  // Sets the key for the test's span. The destructor restores the delivered default, so a failing
  // assertion cannot leave the replaced key for later tests.
  explicit ScopedHandshakeKey(const kvx::msjpk::HandshakeKey& key) { kvx::msjpk::SetHandshakeKey(key); }
  ~ScopedHandshakeKey() { kvx::msjpk::SetHandshakeKey(kvx::msjpk::DefaultHandshakeKey()); }
};

// This is the XS time stamp expected when the fake clock reads 0x123456789 seconds, since only the
// low 32 bits are sent.
constexpr std::uint32_t kClock = 0x23456789;

CStrObMS MsObject() {
  CStrObMS ms;
  ms.m_nJobId = 0x01020304;
  ms.m_nLength = 1000;
  ms.m_nXpMode = 7;
  ms.m_nXpFlag = 5;
  ms.m_nDirection = 1;
  ms.m_nMaxDirection = 2;
  return ms;
}

// --- Records ---------------------------------------------------------------

TEST(MsJpkRecord, MsFieldsByTheVersionThatAddedThem) {
  CStrObMS ms = MsObject();
  ms.m_bCopies = 1;
  ms.m_nXsFormat = 1;
  ms.m_strFilterTable = L"720::1";
  ms.m_strFilter = L"720";
  ms.m_nFilterReserved = 9;
  ms.m_nGapA = 10;
  ms.m_nGapB = 20;
  const std::string v2 = Int32(0x01020304) + Int32(1000);
  const std::string v5 = Text("720::1") + Text("720") + Int32(9) + Int32(7) + Int32(5) + Int32(1) + Int32(2);
  // The record groups fields by the version that added them. First come the job id and length,
  // then two fields set to 1 (m_bCopies and m_nXsFormat), then the version-5 block of filter texts
  // and XP settings, and last version 6's two gaps.
  EXPECT_EQ(SaveToBytes(ms), Text("CStrObMS") + Int32(6) + v2 + Int32(1) + Int32(1) + v5 + Int32(10) + Int32(20));

  // A version-4 record leaves everything added later at 0 and empty, and a
  // version-1 record holds nothing at all.
  CStrObMS older = ms;
  // The record is loaded over a copy of the filled object, yet the resave shows empty filter texts
  // and zeros. Fields an older version lacks are therefore reset, not kept.
  LoadFromBytes(older, Text("CStrObMS") + Int32(4) + Int32(5) + Int32(6) + Int32(1) + Int32(1));
  EXPECT_EQ(SaveToBytes(older), Text("CStrObMS") + Int32(6) + Int32(5) + Int32(6) + Int32(1) + Int32(1) +
                                    Text("") + Text("") + std::string(5 * 4, '\0') + std::string(8, '\0'));
  CStrObMS empty = ms;
  LoadFromBytes(empty, Text("CStrObMS") + Int32(1));
  EXPECT_EQ(SaveToBytes(empty), SaveToBytes(*std::make_unique<CStrObMS>()));
}

TEST(MsJpkRecord, Msv2KeepsTheExtraBlockAsHexText) {
  CStrObMSV2 msv2;
  msv2.m_nJobId = 1;
  msv2.m_strRecordLetters = "UI";
  msv2.m_strJobName = "Banner";
  msv2.m_vecExtraData = {0xAB, 0x01};
  const std::string record = SaveToBytes(msv2);
  // The extra bytes 0xAB, 0x01 are saved as the uppercase hex Text "AB01" at the record's end.
  EXPECT_EQ(record, Text("CStrObMSV2") + Int32(2) + Int32(1) + std::string(8 * 4, '\0') + Text("UI") +
                        std::string(2 * 4, '\0') + Text("Banner") + std::string(4 * 4, '\0') + Text("AB01"));
  CStrObMSV2 loaded;
  LoadFromBytes(loaded, record);
  // Loading parses the hex back into the same bytes.
  EXPECT_EQ(loaded.m_vecExtraData, msv2.m_vecExtraData);
}

TEST(MsJpkRecord, NewerVersionsAreRefusedWithTheLoadFunctionsName) {
  ScopedLogCapture log;
  CStrObMS ms;
  // The refusal throws a CStringW and logs the load function's name with the expected and actual
  // versions.
  EXPECT_THROW(LoadFromBytes(ms, Text("CStrObMS") + Int32(7)), CStringW);
  EXPECT_TRUE(log.Contains(L"CStrObMS::Load#"));
  EXPECT_TRUE(log.Contains(L"expected version is 6; actual is 7"));
  CStrObMSV2 msv2;
  EXPECT_THROW(LoadFromBytes(msv2, Text("CStrObMSV2") + Int32(3)), CStringW);
  EXPECT_TRUE(log.Contains(L"CStrObMSV2::Load#"));
  EXPECT_TRUE(log.Contains(L"expected version is 2; actual is 3"));
}

TEST(MsJpkRecord, CopyDataKeepsThisPrintersMaximumDirection) {
  CStrObMS source = MsObject();
  source.m_strFilterTable = L"a::1";
  source.m_nGapA = 4;
  source.m_nMaxDirection = 2;
  CStrObMS target;
  target.m_nMaxDirection = 1;
  target.CopyData(source);
  // CopyData leaves the target's own maximum direction, 1, in place. Once it is set to the
  // source's 2, equal records show that every other saved field came across.
  EXPECT_EQ(target.m_nMaxDirection, 1);
  target.m_nMaxDirection = 2;
  EXPECT_EQ(SaveToBytes(target), SaveToBytes(source));

  CStrObMSV2 other;
  target.CopyData(other);  // another class: nothing
  // A CStrObMSV2 source changes nothing, so the job id is still the one copied from the MS object.
  EXPECT_EQ(target.m_nJobId, source.m_nJobId);
}

// --- Handshake and MS records ---------------------------------------------

TEST(MsJpk, SerialPortHandshakeThenXsAndXp) {
  ScopedHostFakes host;
  CStrObMS ms = MsObject();
  FakePort port;
  // This port has no address set; the serial path reads nothing and returns 1 after four writes.
  EXPECT_EQ(ms.DoPortCommunication(&port, nullptr), 1);
  EXPECT_EQ(port.CountCalls("Read"), 0);
  const std::vector<std::string> expected = {kSerialHandshake[0], kSerialHandshake[1],
                                             "XS\x08" + Long(0x01020304) + Long(1000), Bytes({'X', 'P', 4, 7, 1, 0, 1})};
  EXPECT_EQ(port.Writes(), expected);
  // The records go to the port, not into the object's raw data.
  EXPECT_TRUE(ms.RawData().IsEmpty());
}

TEST(MsJpk, NetworkPortAnswersTheChallengeWithTheKeysDigest) {
  ScopedHostFakes host;
  // Both an IPv4 and an IPv6 address take the network path. It reads the 32-byte challenge, then
  // answers with a 16-byte response in place of the sixteen 0xFF bytes.
  for (const char* address : {"192.168.1.50", "fe80::1"}) {
    CStrObMS ms = MsObject();
    FakePort port;
    port.address = kvx::Utf8ToWide(address);
    port.readData = Challenge();
    EXPECT_EQ(ms.DoPortCommunication(&port, nullptr), 1) << address;
    const std::vector<std::string> writes = port.Writes();
    // There are four writes: the two handshake writes, XS and XP.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0], "XA\x10");
    EXPECT_EQ(Hex(writes[1]), Hex(kDefaultKeyResponse)) << address;
  }
}

TEST(MsJpk, AReplacedKeyGivesAnotherResponse) {
  ScopedHostFakes host;
  kvx::msjpk::HandshakeKey key;
  // The key bytes count up from 1, and ScopedHandshakeKey puts the delivered key back when the
  // test ends.
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i + 1);
  ScopedHandshakeKey replaced(key);
  CStrObMSV2 msv2;
  FakePort port;
  port.address = L"10.0.0.7";
  port.readData = Challenge();
  EXPECT_EQ(msv2.DoPortCommunication(&port, nullptr), 1);
  ASSERT_GE(port.Writes().size(), 2u);
  EXPECT_EQ(Hex(port.Writes()[1]), Hex(kReplacedKeyResponse));
}

TEST(MsJpk, AShortChallengeWritesNothing) {
  ScopedHostFakes host;
  ScopedLogCapture log;
  CStrObMS ms = MsObject();
  CStrObMSV2 msv2;
  for (CStrOb* object : {static_cast<CStrOb*>(&ms), static_cast<CStrOb*>(&msv2)}) {
    FakePort port;
    port.address = L"192.168.1.50";
    // The challenge is one byte short of 32, which gives one read, no write and a result of 0 for
    // both classes.
    port.readData = Challenge().substr(0, 31);
    EXPECT_EQ(object->DoPortCommunication(&port, nullptr), 0);
    EXPECT_EQ(port.CountCalls("Read"), 1);
    EXPECT_EQ(port.CountCalls("Write"), 0);
  }
  EXPECT_TRUE(log.Contains(L"challenge was not read"));
}

TEST(MsJpk, AFailedHandshakeWriteStopsBeforeTheRecords) {
  ScopedHostFakes host;
  CStrObMS ms = MsObject();
  FakePort port;
  // The answers line up with the two handshake writes, 3 and 16 bytes long. With the first one
  // failing, the run returns 0 and neither XS nor XP is written.
  port.writeAnswers = {{0, 3}, {1, 16}};
  EXPECT_EQ(ms.DoPortCommunication(&port, nullptr), 0);
  EXPECT_EQ(port.Writes().size(), 2u);
}

TEST(MsJpk, JobLengthPerCopyLessTheGaps) {
  struct Case {
    int copies;
    int applyCopies;
    int length;
    int gapA;
    int gapB;
    std::uint32_t expected;
  };
  // The length is the per-copy length times the copies, less the gaps between copies: 3 × 1000 −
  // (3 − 1) × (10 + 20) = 2940. Copies of 0 or 1, or m_bCopies off, send the length unchanged. The
  // sum is done in 32 bits, so 2 × 5 − (INT_MAX + INT_MAX) wraps to 12.
  const Case cases[] = {
      {3, 1, 1000, 10, 20, 2940},
      {3, 0, 1000, 10, 20, 1000},
      {0, 1, 1000, 10, 20, 1000},
      {1, 1, 1000, 10, 20, 1000},
      {2, 1, INT_MAX, 0, 0, 0xFFFFFFFEu},        // wraps in 32 bits
      {2, 1, 5, INT_MAX, INT_MAX, 0x0000000Cu},  // so does the gap sum
  };
  ScopedHostFakes host;
  for (const Case& c : cases) {
    CStrObMS ms = MsObject();
    ms.m_bCopies = c.applyCopies;
    ms.m_nLength = c.length;
    ms.m_nGapA = c.gapA;
    ms.m_nGapB = c.gapB;
    FakePort port;
    // The copy count comes from the port.
    port.numCopies = c.copies;
    ms.DoPortCommunication(&port, nullptr);
    ASSERT_EQ(port.Writes().size(), 4u);
    EXPECT_EQ(Hex(port.Writes()[2]), Hex("XS\x08" + Long(0x01020304) + Long(c.expected))) << c.copies << " " << c.length;
  }
}

TEST(MsJpk, XsWithAndWithoutTheTimeStamp) {
  ScopedHostFakes host;
  host.clock().unixSeconds = 0x123456789LL;  // low 32 bits: 0x23456789
  // Only format 1 adds the time stamp, which raises the count from 8 to 12 (0x0c); formats 0 and 2
  // send the plain record.
  for (const auto& [format, expected] : {std::pair<int, std::string>{0, "XS\x08" + Long(0x01020304) + Long(1000)},
                                         {1, "XS\x0c" + Long(0x01020304) + Long(1000) + Long(kClock)},
                                         {2, "XS\x08" + Long(0x01020304) + Long(1000)}}) {
    CStrObMS ms = MsObject();
    ms.m_nXsFormat = format;
    FakePort port;
    ms.DoPortCommunication(&port, nullptr);
    ASSERT_EQ(port.Writes().size(), 4u);
    EXPECT_EQ(Hex(port.Writes()[2]), Hex(expected)) << format;
  }
}

TEST(MsJpk, DirectionAboveThePrintersMaximumSendsBidirectional) {
  struct Case {
    int direction;
    int maxDirection;
    int sent;
  };
  ScopedHostFakes host;
  // Above the maximum, the direction is sent as 1; otherwise its low byte goes out, so 258 under a
  // maximum of 300 sends 2.
  for (const Case& c : {Case{2, 1, 1}, Case{2, 2, 2}, Case{1, 0, 1}, Case{0, 0, 0}, Case{258, 300, 2}}) {
    CStrObMS ms = MsObject();
    ms.m_nDirection = c.direction;
    ms.m_nMaxDirection = c.maxDirection;
    ms.m_nXpFlag = 0;
    ms.m_nXpMode = 0x1FF;  // the low byte goes out
    FakePort port;
    ms.DoPortCommunication(&port, nullptr);
    ASSERT_EQ(port.Writes().size(), 4u);
    EXPECT_EQ(Hex(port.Writes()[3]), Hex(Bytes({'X', 'P', 4, 0xFF, c.sent, 0, 0}))) << c.direction;
  }
}

TEST(MsJpk, EachRecordWriteCountsAndNoPortOrAnAbortSendsNothing) {
  ScopedHostFakes host;
  CStrObMS ms = MsObject();
  FakePort failing;
  // The third answer fails, and it belongs to the 11-byte XS write (two letters, the count and 8
  // bytes), so the run returns 0.
  failing.writeAnswers = {{1, 3}, {1, 16}, {0, 11}};
  EXPECT_EQ(ms.DoPortCommunication(&failing, nullptr), 0);
  EXPECT_EQ(failing.Writes().size(), 4u);  // XP still goes out

  // With no port, the result is 0 at once.
  EXPECT_EQ(ms.DoPortCommunication(nullptr, nullptr), 0);
  FakePort port;
  FakeAbort aborted(1);
  // An abort built with FakeAbort(1) stops both classes before any port call, so the port records
  // none.
  EXPECT_EQ(ms.DoPortCommunication(&port, &aborted), 0);
  CStrObMSV2 msv2;
  EXPECT_EQ(msv2.DoPortCommunication(&port, &aborted), 0);
  EXPECT_TRUE(port.calls.empty());
}

// --- MSV2 ------------------------------------------------------------------

const kvx::Uuid kUuid1 = {0x01, 0x8f, 0x2a, 0x3b, 0x4c, 0x5d, 0x7e, 0x6f, 0x80, 0x91, 0xa2, 0xb3, 0xc4, 0xd5, 0xe6, 0xf7};
const kvx::Uuid kUuid2 = {0x01, 0x8f, 0x2a, 0x3b, 0x4c, 0x5d, 0x7e, 0x70, 0x80, 0x91, 0xa2, 0xb3, 0xc4, 0xd5, 0xe6, 0xf8};
// The text is lowercase in 8-4-4-4-12 groups, and the two UUIDs differ only in bytes 7 and 15.
const std::string kUuid1Text = "018f2a3b-4c5d-7e6f-8091-a2b3c4d5e6f7";
const std::string kUuid2Text = "018f2a3b-4c5d-7e70-8091-a2b3c4d5e6f8";

CStrObMSV2 Msv2Object() {
  CStrObMSV2 msv2;
  msv2.m_nJobId = 42;
  msv2.m_nLength = 1000;
  msv2.m_bCopies = 1;
  msv2.m_nGapA = 10;
  msv2.m_nGapB = 20;
  msv2.m_nResX = 720;
  msv2.m_nResY = 0x10168;  // the low 16 bits go out
  msv2.m_nXp1 = 1;
  msv2.m_nXp2 = 2;
  msv2.m_nXp4 = 0x104;  // the low byte goes out
  msv2.m_strJobName = "Banner";
  msv2.m_nExtraWord1 = 0x1234;
  msv2.m_nExtraWord2 = 0x5678;
  msv2.m_vecExtraData = {0xDE, 0xAD};
  return msv2;
}

std::string Msv2Head(std::uint32_t length) {
  // XS comes with count 12 and the time stamp. Then XR holds the X resolution and the Y resolution
  // as Words. Then XP holds m_nXp1, m_nXp2, a 0 and m_nXp4's value 4.
  return "XS\x0c" + Long(42) + Long(length) + Long(kClock) + "XR\x04" + Word(720) + Word(0x0168) +
         Bytes({'X', 'P', 4, 1, 2, 0, 4});
}

TEST(MsJpkV2, OneMessageForEachPassMode) {
  ScopedHostFakes host;
  host.clock().unixSeconds = 0x123456789LL;
  struct Case {
    int passGroups;
    int passMode;
    std::string xg;
  };
  // With pass groups on, each mode from 0 to 3 sends its own four XG bytes after a count of 4.
  // Without groups, XG has count 1 and the pass value's low byte, 0x21 from 0x121.
  const Case cases[] = {
      {1, 0, Bytes({'X', 'G', 4, 3, 1, 2, 3})}, {1, 1, Bytes({'X', 'G', 4, 3, 2, 3, 4})},
      {1, 2, Bytes({'X', 'G', 4, 3, 1, 3, 4})}, {1, 3, Bytes({'X', 'G', 4, 3, 1, 2, 4})},
      {0, 5, Bytes({'X', 'G', 1, 0x21})},  // without grouping any mode will do
  };
  for (const Case& c : cases) {
    ScopedUuidSource uuids;
    uuids->script = {kUuid1, kUuid2};
    CStrObMSV2 msv2 = Msv2Object();
    msv2.m_bPassGroups = c.passGroups;
    msv2.m_nPassMode = c.passMode;
    msv2.m_nPassValue = 0x121;
    msv2.m_strRecordLetters = "UIxU";
    FakePort port;
    port.numCopies = 3;
    EXPECT_EQ(msv2.DoPortCommunication(&port, nullptr), 1) << c.passMode;
    // The letters "UIxU" give, in order, a UUID, the extra block, nothing for 'x', and a second
    // UUID. The length 2940 is three copies less the gaps, and the whole message goes out as one
    // write after the handshake.
    const std::string message = Msv2Head(2940) + c.xg + "XJ\x06" "Banner" + "XU\x24" + kUuid1Text +
                                "XI\x04" + Word(0x1234) + Word(0x5678) + "\xDE\xAD" + "XU\x24" + kUuid2Text;
    const std::vector<std::string> expected = {kSerialHandshake[0], kSerialHandshake[1], message};
    EXPECT_EQ(port.Writes(), expected) << c.passMode;
  }
}

TEST(MsJpkV2, PassGroupingWithoutAValidModeSendsNothing) {
  ScopedHostFakes host;
  ScopedLogCapture log;
  for (int mode : {4, 5, -1}) {
    CStrObMSV2 msv2 = Msv2Object();
    msv2.m_bPassGroups = 1;
    msv2.m_nPassMode = mode;
    FakePort port;
    port.address = L"192.168.1.50";
    port.readData = Challenge();
    EXPECT_EQ(msv2.DoPortCommunication(&port, nullptr), 0) << mode;
    // The mode is checked before the handshake, so even a network port is neither read nor
    // written.
    EXPECT_EQ(port.CountCalls("Read"), 0) << mode;
    EXPECT_EQ(port.CountCalls("Write"), 0) << mode;
  }
  EXPECT_TRUE(log.Contains(L"***CStrObMSV2::DoPortCommunication: pass mode 5 has no pass groups"));
}

TEST(MsJpkV2, ALongJobNameIsCutTo255Bytes) {
  ScopedHostFakes host;
  ScopedLogCapture log;
  CStrObMSV2 msv2 = Msv2Object();
  std::string name;
  for (int i = 0; i < 300; ++i) name += static_cast<char>('a' + i % 26);
  msv2.m_strJobName = CStringA(name);
  FakePort port;
  EXPECT_EQ(msv2.DoPortCommunication(&port, nullptr), 1);
  ASSERT_EQ(port.Writes().size(), 3u);
  const std::string message = port.Writes()[2];
  // The XJ count is 0xFF and only the first 255 bytes follow, at the message's end.
  EXPECT_EQ(message.substr(message.size() - 258), "XJ\xFF" + name.substr(0, 255));
  EXPECT_TRUE(log.Contains(L"job name of 300 bytes is cut to 255"));
  EXPECT_EQ(msv2.m_strJobName.GetLength(), 300);  // the stored name stays whole
}

TEST(MsJpkV2, RecordLettersAndAFailingUuidService) {
  ScopedHostFakes host;
  host.clock().unixSeconds = 0x123456789LL;
  struct Case {
    const char* letters;
    std::vector<std::uint8_t> extra;
    std::string tail;
  };
  const std::string xi = "XI\x04" + Word(0x1234) + Word(0x5678);
  // Each 'I' repeats XI with both words and the extra bytes, but only when there are extra bytes.
  // Each 'U' asks the UUID service, and a failed call still sends XU, with count 0 and no text.
  const Case cases[] = {
      {"", {0xDE}, ""},
      {"II", {0xDE}, xi + "\xDE" + xi + "\xDE"},
      {"I", {}, ""},                     // no extra block: no XI
      {"U", {}, "XU\x24" + kUuid1Text},  // the UUID service's first
      {"UU", {}, "XU\x24" + kUuid1Text + std::string("XU\x00", 3)},  // the second fails
  };
  for (const Case& c : cases) {
    ScopedUuidSource uuids;
    uuids->script = {kUuid1, std::nullopt};
    CStrObMSV2 msv2 = Msv2Object();
    msv2.m_strRecordLetters = c.letters;
    msv2.m_vecExtraData = c.extra;
    FakePort port;
    msv2.DoPortCommunication(&port, nullptr);
    ASSERT_EQ(port.Writes().size(), 3u);
    const std::string message = port.Writes()[2];
    const std::string head = Msv2Head(1000) + Bytes({'X', 'G', 1, 0}) + "XJ\x06" "Banner";
    EXPECT_EQ(Hex(message), Hex(head + c.tail)) << c.letters;
  }
}

TEST(MsJpkV2, AMessageOneWriteCannotCarryIsRefusedBeforeItIsBuilt) {
  ScopedHostFakes host;
  ScopedUuidSource uuids;
  uuids->script = {kUuid1};
  CStrObMSV2 msv2 = Msv2Object();
  msv2.m_bPassGroups = 1;
  msv2.m_strRecordLetters = "UI";
  FakePort port;
  // Groups on with the default pass mode 0 is a valid setting, so this message is sent.
  ASSERT_EQ(msv2.DoPortCommunication(&port, nullptr), 1);
  EXPECT_EQ(port.Writes()[2].size(), msv2.MessageSizeLimit());  // exact with a full UUID

  ScopedLogCapture log;
  msv2.m_vecExtraData.assign(1 << 20, 0x55);
  msv2.m_strRecordLetters = CStringA(std::string(5000, 'I'));  // about 5 GiB
  FakePort refusing;
  EXPECT_EQ(msv2.DoPortCommunication(&refusing, nullptr), 0);
  // The size is worked out before any port call, so the refusing port sees no handshake either.
  EXPECT_TRUE(refusing.calls.empty());
  EXPECT_TRUE(log.Contains(L"too long for one write; nothing is sent"));
}

TEST(MsJpkV2, CreateUuidIsLowercaseTextOrEmpty) {
  ScopedUuidSource uuids;
  uuids->script = {kUuid1, std::nullopt};
  CStrObMSV2 msv2;
  // CreateUUID gives the service's UUID as lowercase text, and an empty string when the service
  // has none.
  EXPECT_EQ(std::string(msv2.CreateUUID().GetString()), kUuid1Text);
  EXPECT_TRUE(msv2.CreateUUID().IsEmpty());
}

}  // namespace
