// The Mimaki JV33: its record across versions and the Q/P command bytes it
// generates.
#include <kvxspooldata/devices/mimaki/StrObMimakiJV33.h>
#include <kvxspooldata/devices/control/StrObWaitNMilliSeconds.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "support/HostFakes.h"
#include "support/MimakiRun.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Bytes;
using kvx::test::Command;
using kvx::test::CommandParameters;
using kvx::test::Hex;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::RawBytes;
using kvx::test::SaveToBytes;
using kvx::test::Text;

// The expected full runs end with these four commands. In each Command call, the first listed byte
// equals the number of bytes after it, so QH carries one parameter byte and PP carries three.
const std::string kDefaultTail = Command("QH", {0x01, 0xFF}) + Command("PB", {0x01, 0x00}) +
                                 Command("PO", {0x03, 0x00, 0x00, 0x00}) + Command("PP", {0x03, 0xFF, 0xFF, 0xFF});

// Pins the command order QK, Q@, QP, QA, QC, QH, PB, PO, PP for an untouched object. The QP pass
// byte 0x08 agrees with the medium entry of row 0 in the four-ink table below.
TEST(StrObMimakiJV33Raw, DefaultsGiveTheWholeRunByteForByte) {
  CStrObMimakiJV33 jv33;
  const std::string expected =
      Command("QK", {0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00}) + Command("Q@", {0x00}) +
      Command("QP", {0x0B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0xFF, 0xFF, 0x00}) +
      Command("QA", {0x03, 0xFF, 0x00, 0x00}) +
      Command("QC", {0x0B, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00}) + kDefaultTail;
  EXPECT_EQ(Hex(RawBytes(jv33)), Hex(expected));
}

// A second call with user commands set must give identical bytes, so nothing generated by one call
// may be carried into the next.
TEST(StrObMimakiJV33Raw, GeneratesTheSameRunAtEveryCall) {
  CStrObMimakiJV33 jv33;
  jv33.m_strUserCommands = L"XY";
  const std::string first = RawBytes(jv33);
  EXPECT_EQ(RawBytes(jv33), first);
}

TEST(StrObMimakiJV33Raw, SettingsReachTheirParameterBytes) {
  // Each case sets fields on a fresh object and compares only one command's parameters.
  // CommandParameters returns them without the leading count byte, which is why QK lists seven
  // bytes here against the eight in the full run.
  struct Case {
    const char* setting;
    void (*apply)(CStrObMimakiJV33&);
    const char* command;
    std::string parameters;
  };
  const Case cases[] = {
      {"print heater only, 45 degrees",
       [](CStrObMimakiJV33& o) {
         // With only the print heater chosen, the pre and after heaters go out as 0 and both timer
         // pairs as 0xFF. The print heater's 45 appears as 0x2D.
         o.m_bUseHeaterGlobal = 1;
         o.m_bUsePrintHeater = 1;
       },
       "QK", Bytes({0x00, 0x2D, 0x00, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"all heaters and both timers",
       [](CStrObMimakiJV33& o) {
         // Each temperature and timer value goes out as one byte in the order pre 30, print 45,
         // after 50, then 0x00 before the standby value 15 and 0x00 before the off value 90.
         o.m_bUseHeaterGlobal = o.m_bUsePreHeater = o.m_bUsePrintHeater = o.m_bUseAfterHeater = 1;
         o.m_nPreHeaterTemp = 30;
         o.m_nAfterHeaterTemp = 50;
         o.m_bUseStandByTime = o.m_bUseOFFTime = 1;
         o.m_nStandByTime = 15;
         o.m_nOFFTime = 90;
       },
       "QK", Bytes({30, 45, 50, 0x00, 15, 0x00, 90})},
      {"feed correction -12",
       [](CStrObMimakiJV33& o) {
         // Feed correction is a sign byte (0x01 negative, 0x00 positive) followed by the
         // magnitude, low byte first. So -12 gives 01 0C 00 and +12 gives 00 0C 00. Without
         // m_bSendFeedCorrection the sign byte is 0xFF and the magnitude is zero, whatever
         // m_nFeedCorrection holds.
         o.m_bSendFeedCorrection = 1;
         o.m_nFeedCorrection = -12;
       },
       "QA", Bytes({0x01, 0x0C, 0x00})},
      {"feed correction +12",
       [](CStrObMimakiJV33& o) {
         o.m_bSendFeedCorrection = 1;
         o.m_nFeedCorrection = 12;
       },
       "QA", Bytes({0x00, 0x0C, 0x00})},
      {"feed correction set but not sent",
       [](CStrObMimakiJV33& o) { o.m_nFeedCorrection = -12; },
       "QA", Bytes({0xFF, 0x00, 0x00})},
      {"drying 300 s before cutting, 5 tenths per scan, cut, vacuum 100 %",
       [](CStrObMimakiJV33& o) {
         // QC byte 1 is cut and byte 2 is the per-scan drying of 5. Bytes 3 and 4 hold 300
         // (0x012C) low byte first as 2C 01. Byte 5 stays 0x00 and byte 6 is the fan level 4.
         o.m_bSendDryTimeEnd = 1;
         o.m_nDryTimeEnd = 300;
         o.m_bSendDryTimeScan = 1;
         o.m_nDryTimeScan = 5;
         o.m_bCut = 1;
         o.m_bUseAbsorbationFan = 1;
         o.m_nAbsorbationFanLevel = 4;
       },
       "QC", Bytes({0xFF, 0x01, 0x05, 0x2C, 0x01, 0x00, 0x04, 0xFF, 0x00, 0xFF, 0x00})},
      {"print mode: large dots, resolutions, high quality, pass flag, unidirectional, 3 layers, WF2",
       [](CStrObMimakiJV33& o) {
         // In QP, dot size 3 becomes 0x12. Resolutions 540 (0x21C) and 1080 (0x438) go out low
         // byte first as 1C 02 and 38 04. Quality 2 gives 16 passes, followed by the pass flag,
         // direction, overprint 3, 0xFF and the wave index 2.
         o.m_nDotSize = 3;
         o.m_nResolution1 = 540;
         o.m_nResolution2 = 1080;
         o.m_nQuality = 2;
         o.m_nPassFlag = 1;
         o.m_nDirection = 1;
         o.m_bSendOverprint = 1;
         o.m_nOverprint = 3;
         o.m_nWaveIndex = 2;
       },
       "QP", Bytes({0x12, 0x1C, 0x02, 0x38, 0x04, 16, 0x01, 0x01, 0x03, 0xFF, 0x02})},
      {"pass flag also switches PB",
       [](CStrObMimakiJV33& o) { o.m_nPassFlag = 5; },
       "PB", Bytes({0x01})},
  };
  // Every case builds a new object, so settings from one case cannot leak into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    CStrObMimakiJV33 jv33;
    c.apply(jv33);
    EXPECT_EQ(Hex(CommandParameters(RawBytes(jv33), c.command)), Hex(c.parameters));
  }
}

// PL appears only when m_nWhiteInk is exactly 1 and m_bUseWhiteInk is set. An m_nWhiteInk of 2
// counts as no white ink, even with the flag set.
TEST(StrObMimakiJV33Raw, WhiteInkLayersAreSentOnlyForAPrinterWithWhiteInkWhenChosen) {
  struct Case {
    int whiteInk;
    int useWhiteInk;
    bool sent;
  };
  for (const Case& c : {Case{0, 0, false}, Case{0, 1, false}, Case{1, 0, false}, Case{2, 1, false},
                        Case{1, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "m_nWhiteInk " << c.whiteInk << ", m_bUseWhiteInk " << c.useWhiteInk);
    CStrObMimakiJV33 jv33;
    jv33.m_nWhiteInk = c.whiteInk;
    jv33.m_bUseWhiteInk = c.useWhiteInk;
    jv33.m_nLayerMode = 2;
    jv33.m_nPrintOrder = 1;
    const std::string run = RawBytes(jv33);
    const std::string layers = Command("PL", {0x04, 0x01, 0x02, 0x01, 0x00});
    // When sent, PL is appended after PP and every other byte matches a default object's run.
    // Otherwise the text "PL" must not occur anywhere in the run.
    if (c.sent) {
      EXPECT_EQ(Hex(run), Hex(RawBytes(*std::make_unique<CStrObMimakiJV33>()) + layers));
    } else {
      EXPECT_EQ(run.find("PL"), std::string::npos);
    }
  }
}

// The escape \033 becomes byte 0x1B and \x0a becomes 0x0A, while @, Z and %d pass through
// literally. The result sits between QC and QH.
TEST(StrObMimakiJV33Raw, UserCommandTextGoesAfterQCWithItsEscapesTurnedIntoBytes) {
  CStrObMimakiJV33 jv33;
  jv33.m_strUserCommands = L"\\033@\\x0aZ%d";
  const std::string run = RawBytes(jv33);
  const std::string qc = Command("QC", {0x0B, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00});
  const std::size_t afterQc = run.find(qc) + qc.size();
  ASSERT_NE(run.find(qc), std::string::npos);
  EXPECT_EQ(Hex(run.substr(afterQc)), Hex(std::string("\x1b@\nZ%d") + kDefaultTail));
}

// The pass counts of each row for low, medium and high quality.
struct PassRow {
  // row is the m_nModeRow value the entry answers. The three counts are chosen by m_nQuality 0, 1
  // and 2.
  int row;
  int low, medium, high;
};
// Used for exactly 4 inks, with rows 0 to 8.
constexpr PassRow kPassesFourInks[] = {
    {0, 4, 8, 16}, {1, 10, 20, 40}, {2, 6, 12, 24}, {3, 6, 12, 24}, {4, 4, 8, 16},
    {5, 6, 12, 24}, {6, 8, 16, 32}, {7, 8, 16, 32}, {8, 2, 4, 8},
};
// Used for 5 to 8 inks, with rows 0 to 9.
constexpr PassRow kPassesMoreInks[] = {
    {0, 8, 16, 32}, {1, 10, 20, 40}, {2, 12, 24, 48}, {3, 6, 12, 24},  {4, 8, 16, 32},
    {5, 12, 24, 48}, {6, 16, 32, 64}, {7, 16, 32, 64}, {8, 8, 16, 32}, {9, 16, 32, 64},
};

// QP parameter byte 5 is the pass count. It is cast through unsigned char so that 0xFF compares as
// 255 rather than -1.
int PassByte(CStrObMimakiJV33& jv33) { return static_cast<unsigned char>(CommandParameters(RawBytes(jv33), "QP")[5]); }

// Covers every ink count, row and quality of both tables: 9 × 3 + 4 × 10 × 3 = 147 settings.
TEST(StrObMimakiJV33Raw, PassByteFollowsBothPassTables) {
  struct Table {
    std::vector<int> inkCounts;
    const PassRow* rows;
    std::size_t size;
  };
  const Table tables[] = {{{4}, kPassesFourInks, std::size(kPassesFourInks)},
                          {{5, 6, 7, 8}, kPassesMoreInks, std::size(kPassesMoreInks)}};
  for (const Table& table : tables) {
    for (int inks : table.inkCounts) {
      for (std::size_t r = 0; r < table.size; ++r) {
        const PassRow& row = table.rows[r];
        const int expected[3] = {row.low, row.medium, row.high};
        for (int quality = 0; quality < 3; ++quality) {
          SCOPED_TRACE(testing::Message() << inks << " inks, row " << row.row << ", quality " << quality);
          CStrObMimakiJV33 jv33;
          jv33.m_nInkCount = inks;
          jv33.m_nModeRow = row.row;
          jv33.m_nQuality = quality;
          EXPECT_EQ(PassByte(jv33), expected[quality]);
        }
      }
    }
  }
}

// These cases send 0xFF and log the warning: an ink count outside 4 to 8, a row past its table, a
// negative row, or a quality outside 0 to 2. INT_MAX checks that a huge row is answered with 0xFF
// like any other out-of-range row.
TEST(StrObMimakiJV33Raw, ValuesOutsideThePassTablesLeaveThePassCountToThePrinter) {
  struct Case {
    const char* what;
    int inkCount, row, quality;
  };
  const Case cases[] = {
      {"ink count 3", 3, 0, 1},          {"ink count 9", 9, 0, 1},
      {"row 9 of table A", 4, 9, 1},     {"row 10 of table B", 6, 10, 1},
      {"negative row", 4, -1, 1},        {"quality 3", 4, 0, 3},
      {"negative quality", 8, 0, -1},    {"huge row", 4, INT_MAX, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A capture is opened per case, so each warning check sees only that case's log.
    kvx::test::ScopedLogCapture log;
    CStrObMimakiJV33 jv33;
    jv33.m_nInkCount = c.inkCount;
    jv33.m_nModeRow = c.row;
    jv33.m_nQuality = c.quality;
    EXPECT_EQ(PassByte(jv33), 0xFF);
    EXPECT_TRUE(log.Contains(L"outside the pass tables"));
  }
}

// Dot sizes -1 and 4 have no code, so QP byte 0 is 0xFF and a dot-size message is logged.
TEST(StrObMimakiJV33Raw, UnknownDotSizeLeavesTheDotSizeToThePrinter) {
  for (int dotSize : {-1, 4}) {
    kvx::test::ScopedLogCapture log;
    CStrObMimakiJV33 jv33;
    jv33.m_nDotSize = dotSize;
    EXPECT_EQ(static_cast<unsigned char>(CommandParameters(RawBytes(jv33), "QP")[0]), 0xFF) << dotSize;
    EXPECT_TRUE(log.Contains(L"dot size"));
  }
}

// Oversized values keep only their low bits: overprint 300 gives 0x2C and wave index 256 gives
// 0x00. Pre-heater -1 gives 0xFF, and INT_MIN feed correction gives sign 0x01 with two zero bytes.
TEST(StrObMimakiJV33Raw, ParametersThatDoNotFitAByteAreSentAsTheirLowBits) {
  CStrObMimakiJV33 jv33;
  jv33.m_bSendOverprint = 1;
  jv33.m_nOverprint = 300;  // 0x12C
  jv33.m_bSendFeedCorrection = 1;
  jv33.m_nFeedCorrection = INT_MIN;
  jv33.m_bUseHeaterGlobal = 1;
  jv33.m_bUsePreHeater = 1;
  jv33.m_nPreHeaterTemp = -1;
  jv33.m_nWaveIndex = 256;
  const std::string run = RawBytes(jv33);
  EXPECT_EQ(static_cast<unsigned char>(CommandParameters(run, "QP")[8]), 0x2C);
  EXPECT_EQ(static_cast<unsigned char>(CommandParameters(run, "QP")[10]), 0x00);
  EXPECT_EQ(Hex(CommandParameters(run, "QA")), Hex(Bytes({0x01, 0x00, 0x00})));
  EXPECT_EQ(static_cast<unsigned char>(CommandParameters(run, "QK")[0]), 0xFF);
  // Every command keeps its length.
  EXPECT_EQ(run.size(), RawBytes(*std::make_unique<CStrObMimakiJV33>()).size());
}

// --- the record ---

std::string FieldsOfVersion1(int direction) {
  // Version 1 holds 31 integers and two texts. m_nDirection comes first, and the integer in
  // position 28 lands in m_nInkCount.
  std::string fields = Int32(direction);
  for (int i = 2; i <= 28; ++i) fields += Int32(i);  // fields 2 to 28 hold their number
  fields += Text("2,4,8");                            // 29 pass list
  fields += Int32(720) + Int32(1440);                 // 30, 31 resolutions
  fields += Text("\\033Z");                           // 32 user commands
  fields += Int32(6);                                 // 33 weave
  return fields;
}

// Version 3 appends five integers to the version 1 layout: m_nPassFlag, m_bUseWhiteInk,
// m_nPrintOrder, m_nLayerMode and m_nWhiteInk. That gives 31 + 5 = 36 integers, and the distinct
// values 34 to 38 prove the order.
TEST(StrObMimakiJV33Record, SavesVersionThreeWithAllFieldsInOrder) {
  CStrObMimakiJV33 jv33;
  jv33.m_nDirection = 1;
  jv33.m_strPassList = L"2,4,8";
  jv33.m_nPassFlag = 34;
  jv33.m_bUseWhiteInk = 35;
  jv33.m_nPrintOrder = 36;
  jv33.m_nLayerMode = 37;
  jv33.m_nWhiteInk = 38;
  const std::string record = SaveToBytes(jv33);
  const std::string head = Text("CStrObMimakiJV33") + Int32(3);
  ASSERT_EQ(record.substr(0, head.size()), head);
  // 36 ints, the pass list "2,4,8" and the empty user commands.
  EXPECT_EQ(record.size(), head.size() + 36 * 4 + (4 + 5) + 4);
  EXPECT_EQ(record.substr(record.size() - 5 * 4), Int32(34) + Int32(35) + Int32(36) + Int32(37) + Int32(38));

  // Loading the record and saving again must reproduce it byte for byte.
  CStrObMimakiJV33 loaded;
  LoadFromBytes(loaded, record);
  EXPECT_EQ(SaveToBytes(loaded), record);
}

// Fields added after version 1 must keep the values a default-constructed object has, rather than
// being read from the stream.
TEST(StrObMimakiJV33Record, VersionOneLeavesPassFlagAndWhiteInkAtTheirDefaults) {
  CStrObMimakiJV33 defaults;
  CStrObMimakiJV33 jv33;
  LoadFromBytes(jv33, Text("CStrObMimakiJV33") + Int32(1) + FieldsOfVersion1(1));

  EXPECT_EQ(jv33.m_nDirection, 1);
  EXPECT_EQ(jv33.m_nInkCount, 28);
  EXPECT_EQ(jv33.m_strPassList, L"2,4,8");
  EXPECT_EQ(jv33.m_nResolution2, 1440);
  EXPECT_EQ(jv33.m_strUserCommands, L"\\033Z");
  EXPECT_EQ(jv33.m_nWaveIndex, 6);
  EXPECT_EQ(jv33.m_nPassFlag, defaults.m_nPassFlag);
  EXPECT_EQ(jv33.m_bUseWhiteInk, defaults.m_bUseWhiteInk);
  EXPECT_EQ(jv33.m_nPrintOrder, defaults.m_nPrintOrder);
  EXPECT_EQ(jv33.m_nLayerMode, defaults.m_nLayerMode);
  EXPECT_EQ(jv33.m_nWhiteInk, defaults.m_nWhiteInk);
}

TEST(StrObMimakiJV33Record, VersionTwoAddsOnlyThePassFlag) {
  CStrObMimakiJV33 jv33;
  const std::string record = Text("CStrObMimakiJV33") + Int32(2) + FieldsOfVersion1(0) + Int32(1);
  CStringA bytes(record + Int32(99));  // a following record's bytes must stay unread
  CReadMemoryStream stream(bytes);
  CStringA className;
  CStrOb::ReadString(&stream, className);
  jv33.Load(&stream);
  // A position equal to the record length shows Load read exactly the 34 fields of version 2.
  EXPECT_EQ(stream.Position(), record.size());
  EXPECT_EQ(jv33.m_nPassFlag, 1);
  EXPECT_EQ(jv33.m_nWhiteInk, 0);
}

// A newer version throws a CStringW that names Load and both version numbers, and the same text
// goes to the log.
TEST(StrObMimakiJV33Record, VersionFourIsRejected) {
  kvx::test::ScopedLogCapture log;
  CStrObMimakiJV33 jv33;
  try {
    LoadFromBytes(jv33, Text("CStrObMimakiJV33") + Int32(4) + FieldsOfVersion1(0));
    FAIL() << "a version 4 record was accepted";
  } catch (const CStringW& message) {
    EXPECT_NE(message.Find(L"CStrObMimakiJV33::Load"), -1) << message.GetString();
    EXPECT_NE(message.Find(L"expected version is 3; actual is 4"), -1) << message.GetString();
    EXPECT_TRUE(log.Contains(message));
  }
}

// CopyData copies every saved field plus m_nQcByte, which then shows up as QC byte 5. It leaves
// m_strJournal alone.
TEST(StrObMimakiJV33Record, CopyDataTakesEveryFieldAndTheQcByteFromTheSameClassOnly) {
  CStrObMimakiJV33 source;
  source.m_nQuality = 2;
  source.m_strUserCommands = L"U";
  source.m_nWhiteInk = 1;
  source.m_nQcByte = 0x42;
  source.m_strJournal = L"not copied";

  CStrObMimakiJV33 target;
  target.CopyData(source);
  EXPECT_EQ(SaveToBytes(target), SaveToBytes(source));
  EXPECT_EQ(target.m_nQcByte, 0x42);
  EXPECT_EQ(static_cast<unsigned char>(CommandParameters(RawBytes(target), "QC")[5]), 0x42);
  EXPECT_TRUE(target.m_strJournal.IsEmpty());

  // Copying from a different CStrOb class leaves every saved field at its default.
  CStrObWaitNMilliSeconds other;
  CStrObMimakiJV33 untouched;
  untouched.CopyData(other);
  EXPECT_EQ(SaveToBytes(untouched), SaveToBytes(*std::make_unique<CStrObMimakiJV33>()));
}

// Load resets m_nQcByte to 0, so a value set earlier does not survive reloading.
TEST(StrObMimakiJV33Record, LoadClearsTheQcByte) {
  CStrObMimakiJV33 source;
  CStrObMimakiJV33 jv33;
  jv33.m_nQcByte = 7;
  LoadFromBytes(jv33, SaveToBytes(source));
  EXPECT_EQ(jv33.m_nQcByte, 0);
}

// Only index 0 yields a page, with dialog 20753; indices 1 and -1 give null. The test takes
// ownership of the returned page.
TEST(StrObMimakiJV33Pages, OnePageAndNullOutsideTheRange) {
  CStrObMimakiJV33 jv33;
  EXPECT_EQ(jv33.GetNumPropertyPage(), 1);
  std::unique_ptr<COVUIPropertyPage> page(jv33.CreatePropertyPage(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetDialogId(), 20753u);
  EXPECT_EQ(jv33.CreatePropertyPage(1), nullptr);
  EXPECT_EQ(jv33.CreatePropertyPage(-1), nullptr);
  EXPECT_TRUE(jv33.GetJournalString().IsEmpty());
}

}  // namespace
