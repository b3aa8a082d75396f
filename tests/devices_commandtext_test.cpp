// The command-text printers: Aleph's seven commands and Canon CHMP's height
// placeholders, written to a scripted port, with the delay on the counting
// clock and a scripted abort flag.
#include <kvxspooldata/devices/commandtext/StrObAleph.h>
#include <kvxspooldata/devices/commandtext/StrObCanonCHMP.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/CommaLocale.h"
#include "support/FakeAbort.h"
#include "support/FakePort.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Double;
using kvx::test::FakeAbort;
using kvx::test::FakePort;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::SaveToBytes;
using kvx::test::ScopedHostFakes;
using kvx::test::ScopedLogCapture;
using kvx::test::Text;

// Each of the seven command texts uses a different escape form that the port test checks: an octal
// escape, a lowercase \x escape, plain text, an embedded \000, \n, an empty text and an uppercase
// \X.
CStrObAleph AlephWithCommands() {
  CStrObAleph aleph;
  aleph.m_strAV = "\\033AV";
  aleph.m_strAI = "AI\\x01";
  aleph.m_strAJ = "AJ job";
  aleph.m_strAF = "AF\\000x";
  aleph.m_strAD = "AD\\n";
  aleph.m_strAR = "";
  aleph.m_strAP = "AP\\X7f";
  return aleph;
}

// --- Records ---------------------------------------------------------------

TEST(CommandTextRecord, FieldsInRecordOrderAndVersionZeroReadsThemToo) {
  // The three reserved integers and the delay get the distinct values 1 to 4, so a swapped field
  // in the record changes the saved bytes.
  CStrObAleph aleph = AlephWithCommands();
  aleph.m_nReserved1 = 1;
  aleph.m_nReserved2 = 2;
  aleph.m_nReserved3 = 3;
  aleph.m_nDelaySec = 4;
  // The Aleph record holds the seven texts in the order AV, AI, AJ, AF, AD, AR, AP, then the three
  // reserved integers, then the delay in seconds.
  const std::string body = Text("\\033AV") + Text("AI\\x01") + Text("AJ job") + Text("AF\\000x") + Text("AD\\n") +
                           Text("") + Text("AP\\X7f") + Int32(1) + Int32(2) + Int32(3) + Int32(4);
  // Saving writes version 1. Loading the same body under version 0 must give an identical object,
  // so both versions share one field layout.
  EXPECT_EQ(SaveToBytes(aleph), Text("CStrObAleph") + Int32(1) + body);
  CStrObAleph loaded;
  LoadFromBytes(loaded, Text("CStrObAleph") + Int32(0) + body);
  EXPECT_EQ(SaveToBytes(loaded), SaveToBytes(aleph));

  CStrObCanonCHMP canon;
  canon.m_strCommand = "H=ORVELINDPAGEHEIGHT";
  canon.m_strPageHeight = "100";
  canon.m_strPrintHeight = "90.5";
  canon.m_dCopyStep = 10.5;
  canon.m_bCopies = 1;
  // The Canon record holds the command text, the page height text, the print height text, the copy
  // step as a double and the copies flag as an integer.
  const std::string canonBody =
      Text("H=ORVELINDPAGEHEIGHT") + Text("100") + Text("90.5") + Double(10.5) + Int32(1);
  EXPECT_EQ(SaveToBytes(canon), Text("CStrObCanonCHMP") + Int32(1) + canonBody);
  CStrObCanonCHMP loadedCanon;
  LoadFromBytes(loadedCanon, Text("CStrObCanonCHMP") + Int32(0) + canonBody);
  EXPECT_EQ(SaveToBytes(loadedCanon), SaveToBytes(canon));
}

TEST(CommandTextRecord, ANewerVersionIsRefusedWithTheLoadFunctionsName) {
  ScopedLogCapture log;
  CStrObAleph aleph;
  // Version 2 is one above the supported version 1, so Load throws a wide string and logs a
  // message naming the function and both versions.
  EXPECT_THROW(LoadFromBytes(aleph, Text("CStrObAleph") + Int32(2)), CStringW);
  EXPECT_TRUE(log.Contains(L"CStrObAleph::Load"));
  EXPECT_TRUE(log.Contains(L"expected version is 1; actual is 2"));
  CStrObCanonCHMP canon;
  EXPECT_THROW(LoadFromBytes(canon, Text("CStrObCanonCHMP") + Int32(2)), CStringW);
  EXPECT_TRUE(log.Contains(L"CStrObCanonCHMP::Load"));
}

// --- Aleph ----------------------------------------------------------------

TEST(Aleph, WritesTheSevenCommandsInOrderWithAZeroAfterAJAndAF) {
  ScopedHostFakes host;
  CStrObAleph aleph = AlephWithCommands();
  FakePort port;
  // There is no abort object and the delay is 0, so nothing sleeps. Result 1 means every write was
  // taken whole.
  EXPECT_EQ(aleph.DoPortCommunication(&port, nullptr), 1);
  // Escapes are expanded before sending: \033 becomes byte 0x1b, \x01 becomes byte 1, \000 becomes
  // a zero byte and \n a newline. AJ and AF each get one extra zero byte, so "AJ job" goes out as
  // 7 bytes. The empty AR text is still written, as a zero-length write.
  const std::vector<std::string> expected = {
      "\x1b" "AV", std::string("AI\x01"), std::string("AJ job\0", 7), std::string("AF\0x\0", 5),
      "AD\n",      std::string(),         "AP\\X7f",  // only "\x" with a lowercase x is an escape
  };
  EXPECT_EQ(port.Writes(), expected);
  // The port is asked for its copy count exactly once per call.
  EXPECT_EQ(port.CountCalls("GetNumCopies"), 1);
  EXPECT_TRUE(host.clock().sleeps.empty());
  // The commands go straight to the port, and no raw data is left on the object.
  EXPECT_TRUE(aleph.RawData().IsEmpty());
}

TEST(Aleph, AShortWriteIsLoggedAndStopsTheCommands) {
  ScopedHostFakes host;
  ScopedLogCapture log;
  CStrObAleph aleph = AlephWithCommands();
  FakePort port;
  // Each scripted answer is {result, bytes written}. AI offers 3 bytes but only 1 is taken; this
  // counts as an error, both counts are logged and none of the remaining five commands is sent.
  port.writeAnswers = {{1, 3}, {1, 1}};  // AV whole, AI one byte of three
  EXPECT_EQ(aleph.DoPortCommunication(&port, nullptr), 0);
  EXPECT_EQ(port.Writes().size(), 2u);
  EXPECT_TRUE(log.Contains(L"***AI Command Error. CStrObAleph::DoPortCommunication: dwToBeWritten=3 dwWritten=1"));
}

TEST(Aleph, AFailedWriteThatTookEverythingGoesOnAndFails) {
  ScopedHostFakes host;
  CStrObAleph aleph = AlephWithCommands();
  FakePort port;
  // The write result is 0, but all 3 bytes were taken. The object goes on through all seven
  // commands, and the overall result is still 0.
  port.writeAnswers = {{0, 3}};
  EXPECT_EQ(aleph.DoPortCommunication(&port, nullptr), 0);
  EXPECT_EQ(port.Writes().size(), 7u);
}

TEST(Aleph, TheDelayIsSleptInSecondsPollingAbort) {
  ScopedHostFakes host;
  ScopedLogCapture log;
  CStrObAleph aleph = AlephWithCommands();
  // A 3-second delay is slept as three 1000 ms sleeps on the fake clock.
  aleph.m_nDelaySec = 3;
  FakePort port;
  FakeAbort never;
  EXPECT_EQ(aleph.DoPortCommunication(&port, &never), 1);
  EXPECT_EQ(host.clock().sleeps, (std::vector<DWORD>{1000, 1000, 1000}));
  EXPECT_EQ(never.polls, 4);  // before and after each second
  EXPECT_TRUE(log.Contains(L"CStrObAleph::DoPortCommunication: Sleep(3)"));
  EXPECT_EQ(port.Writes().size(), 7u);
}

TEST(Aleph, AnAbortDuringTheDelaySendsNothing) {
  ScopedHostFakes host;
  CStrObAleph aleph = AlephWithCommands();
  aleph.m_nDelaySec = 60;
  FakePort port;
  // The third poll reports the abort, so only two of the sixty seconds are slept. The port is
  // never touched, not even for its copy count.
  FakeAbort abort(3);  // set after the second second
  EXPECT_EQ(aleph.DoPortCommunication(&port, &abort), 0);
  EXPECT_EQ(host.clock().sleeps, (std::vector<DWORD>{1000, 1000}));
  EXPECT_TRUE(port.calls.empty());
}

TEST(Aleph, NoPortOrAnAbortedJobSendsNothing) {
  ScopedHostFakes host;
  CStrObAleph aleph = AlephWithCommands();
  // A null port fails at once with result 0.
  EXPECT_EQ(aleph.DoPortCommunication(nullptr, nullptr), 0);
  FakePort port;
  // The abort is already set at the first poll, so nothing reaches the port.
  FakeAbort aborted(1);
  EXPECT_EQ(aleph.DoPortCommunication(&port, &aborted), 0);
  EXPECT_TRUE(port.calls.empty());
}

// --- Canon CHMP -----------------------------------------------------------

struct CanonCase {
  const char* name;
  int copies;
  int applyCopies;
  const char* pageHeight;
  const char* printHeight;
  double step;
  const char* written;
};

// With three copies the page is 100 + (3-1)×10.5 = 121, and the print is 90.4 + 21 = 111.4,
// rounded to 111. With one copy, a port count of 0 or the flag off, nothing is added and the
// stored texts are sent as written, so "100.0" keeps its decimal. With two copies, 100.25 + 0.5 =
// 100.75 rounds to 101, and "7mm" reads as 7, giving 7.5 and then 8. "tall" counts 0, so the page
// is 2, and " 12" reads as 12, giving 14.
constexpr CanonCase kCanonCases[] = {
    {"three copies grow both heights", 3, 1, "100", "90.4", 10.5, "PAGE=121 PRINT=111 PAGE=121"},
    {"one copy keeps the stored texts", 1, 1, "100.0", "90.4", 10.5, "PAGE=100.0 PRINT=90.4 PAGE=100.0"},
    {"no copy count port counts as one", 0, 1, "100.0", "90.4", 10.5, "PAGE=100.0 PRINT=90.4 PAGE=100.0"},
    {"copies ignored without the flag", 3, 0, "100.0", "90.4", 10.5, "PAGE=100.0 PRINT=90.4 PAGE=100.0"},
    {"a fraction is read and rounded", 2, 1, "100.25", "7mm", 0.5, "PAGE=101 PRINT=8 PAGE=101"},
    {"text that is no number counts 0", 2, 1, "tall", " 12", 2, "PAGE=2 PRINT=14 PAGE=2"},
};

CStrObCanonCHMP CanonWith(const CanonCase& c) {
  CStrObCanonCHMP canon;
  // The page placeholder appears twice, which checks that every occurrence is replaced and not
  // just the first.
  canon.m_strCommand = "PAGE=ORVELINDPAGEHEIGHT PRINT=ORVELINDPRINTHEIGHT PAGE=ORVELINDPAGEHEIGHT";
  canon.m_strPageHeight = c.pageHeight;
  canon.m_strPrintHeight = c.printHeight;
  canon.m_dCopyStep = c.step;
  canon.m_bCopies = c.applyCopies;
  return canon;
}

TEST(CanonCHMP, HeightsGrowPerFurtherCopyAndFillThePlaceholders) {
  for (const CanonCase& c : kCanonCases) {
    CStrObCanonCHMP canon = CanonWith(c);
    FakePort port;
    port.numCopies = c.copies;
    EXPECT_EQ(canon.DoPortCommunication(&port, nullptr), 1) << c.name;
    EXPECT_EQ(port.Writes(), std::vector<std::string>{c.written}) << c.name;
    // The filled-in command replaces m_strCommand on the object; it is not only sent.
    EXPECT_EQ(std::string(canon.m_strCommand.GetString()), c.written) << c.name;
  }
}

TEST(CanonCHMP, TheSameBytesUnderADecimalCommaLocale) {
  // Heights must be read and written with a '.' regardless of the process locale. The test skips
  // when no decimal-comma locale is installed.
  kvx::test::ScopedCommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  for (const CanonCase& c : kCanonCases) {
    CStrObCanonCHMP canon = CanonWith(c);
    FakePort port;
    port.numCopies = c.copies;
    canon.DoPortCommunication(&port, nullptr);
    EXPECT_EQ(port.Writes(), std::vector<std::string>{c.written}) << c.name;
  }
}

// The grown heights are stored back as rounded texts: after the first call the page is "121" and
// the print "111". The second call adds 21 again, giving 142 and 132.
TEST(CanonCHMP, TheStoredObjectChangesAtEachCall) {
  CStrObCanonCHMP canon = CanonWith(kCanonCases[0]);
  FakePort port;
  port.numCopies = 3;
  canon.DoPortCommunication(&port, nullptr);
  canon.DoPortCommunication(&port, nullptr);
  EXPECT_EQ(std::string(canon.m_strPageHeight.GetString()), "142");
  EXPECT_EQ(std::string(canon.m_strPrintHeight.GetString()), "132");
  // The placeholders were replaced by the first call.
  EXPECT_EQ(port.Writes(), (std::vector<std::string>{kCanonCases[0].written, kCanonCases[0].written}));
}

TEST(CanonCHMP, ACommandTooLongForOneWriteIsNotSent) {
  ScopedLogCapture log;
  CStrObCanonCHMP canon;
  std::string placeholders;
  // Replacing 5000 placeholders with 1 MiB of digits each would give 5000 × 2^20 bytes, more than
  // 2^32. The object logs the error, sends nothing and leaves m_strCommand with its unreplaced
  // length.
  for (int i = 0; i < 5000; ++i) placeholders += "ORVELINDPAGEHEIGHT";
  canon.m_strCommand = CStringA(placeholders);
  canon.m_strPageHeight = CStringA(std::string(1 << 20, '7'));  // 5000 x 1 MiB
  FakePort port;
  EXPECT_EQ(canon.DoPortCommunication(&port, nullptr), 0);
  EXPECT_EQ(port.CountCalls("Write"), 0);
  EXPECT_EQ(canon.m_strCommand.GetLength(), static_cast<int>(placeholders.size()));
  EXPECT_TRUE(log.Contains(L"too long for one write; nothing is sent"));
}

TEST(CanonCHMP, TheResultIsBitZeroOfTheWrite) {
  // Only bit zero of the port's write result counts: 1 and 3 succeed, while 2 and 0 fail.
  for (const auto& [writeResult, expected] : {std::pair{1, 1}, {3, 1}, {2, 0}, {0, 0}}) {
    CStrObCanonCHMP canon = CanonWith(kCanonCases[1]);
    FakePort port;
    port.writeAnswers = {{writeResult, 64}};
    EXPECT_EQ(canon.DoPortCommunication(&port, nullptr), expected) << writeResult;
  }
  CStrObCanonCHMP canon = CanonWith(kCanonCases[0]);
  // A null port, or an abort already set, gives 0 without any port call.
  EXPECT_EQ(canon.DoPortCommunication(nullptr, nullptr), 0);
  FakePort port;
  FakeAbort aborted(1);
  EXPECT_EQ(canon.DoPortCommunication(&port, &aborted), 0);
  EXPECT_TRUE(port.calls.empty());
}

}  // namespace
