// The Mimaki TS3: its run (the pass count as the quality, the RIP's skip
// switches, colour pattern, high speed, white ink) and its record.
#include <kvxspooldata/devices/mimaki/StrObMimakiTS3.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/HostFakes.h"
#include "support/MimakiRun.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Bytes;
using kvx::test::Command;
using kvx::test::CommandLetters;
using kvx::test::CommandParameters;
using kvx::test::Hex;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::RawBytes;
using kvx::test::SaveToBytes;
using kvx::test::Text;

// A default object must give exactly these nine commands in this order, with the heater command QK
// first. In each command the byte after the two letters counts the parameter bytes that follow:
// 0x07 for QK's seven and 0x0B for QP's eleven.
TEST(StrObMimakiTS3Raw, DefaultsGiveTheWholeRunByteForByte) {
  CStrObMimakiTS3 ts3;
  const std::string expected = Command("QK", {0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00}) + Command("Q@", {0x00}) +
                               Command("QP", {0x0B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00}) +
                               Command("QA", {0x03, 0xFF, 0x00, 0x00}) +
                               Command("QC", {0x0B, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00}) +
                               Command("QH", {0x01, 0xFF}) + Command("PB", {0x01, 0x00}) +
                               Command("PO", {0x03, 0x00, 0x00, 0x00}) + Command("PP", {0x03, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(Hex(RawBytes(ts3)), Hex(expected));
  EXPECT_EQ(Hex(RawBytes(ts3)), Hex(expected));  // anew at every call
}

TEST(StrObMimakiTS3Raw, QualityOf1000AndMoreIsTheHighSpeedVariant) {
  struct Case {
    int quality;
    int passByte, flag;
  };
  // At 1000 and above, the flag in QP byte 6 is set and quality minus 1000 is sent as the pass
  // count, so 1016 gives 16 and 1000 gives 0. Below 1000 the quality is sent as it is. A count
  // outside a byte (999, 1256, -1, INT_MIN or INT_MAX) becomes 0xFF with a warning, while the flag
  // still follows the 1000 threshold.
  for (const Case& c : {Case{16, 16, 0}, Case{999, 0xFF, 0}, Case{1000, 0, 1}, Case{1016, 16, 1}, Case{1254, 254, 1},
                        Case{1256, 0xFF, 1}, Case{-1, 0xFF, 0}, Case{INT_MIN, 0xFF, 0}, Case{INT_MAX, 0xFF, 1}}) {
    SCOPED_TRACE(c.quality);
    // The log is captured per case, so the warning check sees only this run.
    kvx::test::ScopedLogCapture log;
    CStrObMimakiTS3 ts3;
    ts3.m_nQuality = c.quality;
    const std::string qp = CommandParameters(RawBytes(ts3), "QP");
    EXPECT_EQ(static_cast<unsigned char>(qp[5]), c.passByte);
    EXPECT_EQ(static_cast<unsigned char>(qp[6]), c.flag);
    EXPECT_EQ(log.Contains(L"does not fit a byte"), c.passByte == 0xFF);
  }
}

TEST(StrObMimakiTS3Raw, TheRipsSwitchesLeaveOutTheHeaterCommandAndTheUserText) {
  struct Case {
    int skipHeater, avoidGap, skipUser;
    bool heaters, userText;
  };
  // Skipping the heater command drops the leading QK. Any nonzero gap switch, 1 or 2, puts the
  // user text right before QH, unless user commands are skipped as well. With the gap switch off,
  // the text is not found before QH.
  for (const Case& c : {Case{0, 0, 0, true, false}, Case{1, 0, 0, false, false}, Case{0, 1, 0, true, true},
                        Case{0, 2, 0, true, true}, Case{0, 1, 1, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.skipHeater << c.avoidGap << c.skipUser);
    CStrObMimakiTS3 ts3;
    ts3.m_bSkipHeaterCommand = c.skipHeater;
    ts3.m_bAvoidGapBetweenJobs = c.avoidGap;
    ts3.m_bSkipUserCommands = c.skipUser;
    ts3.m_strUserCommands = L"XY";
    const std::string run = RawBytes(ts3);
    EXPECT_EQ(run.rfind("QK", 0) == 0, c.heaters);
    EXPECT_EQ(run.find("XYQH") != std::string::npos, c.userText);
  }
}

TEST(StrObMimakiTS3Raw, ColourPatternHighSpeedVacuumAndWhiteInkReachTheirBytes) {
  CStrObMimakiTS3 ts3;
  ts3.m_bColorPattern = 2;  // sent as stored
  ts3.m_bHighSpeed = 1;
  ts3.m_bUseAbsorbationFan = 1;
  ts3.m_nAbsorbationFanLevel = 4;
  ts3.m_nWaveIndex = 3;
  ts3.m_nWhiteInk = 1;
  ts3.m_bUseWhiteInk = 1;
  ts3.m_nLayerMode = 2;
  ts3.m_nPrintOrder = 1;
  const std::string run = RawBytes(ts3);
  // Compared with the default QC, only byte 5 (the colour pattern, 2) and byte 6 (the fan level,
  // 4, with the fan on) change. The wave index goes to QP byte 10, and high speed turns PB's
  // parameter from 0 to 1.
  EXPECT_EQ(Hex(CommandParameters(run, "QC")), Hex(Bytes({0xFF, 0, 0xFF, 0xFF, 0xFF, 2, 4, 0xFF, 0, 0xFF, 0})));
  EXPECT_EQ(Hex(CommandParameters(run, "PB")), Hex(Bytes({1})));
  EXPECT_EQ(static_cast<unsigned char>(CommandParameters(run, "QP")[10]), 3);
  // White ink on a printer marked 1 adds PL after PP, carrying the values 1, 2 and 1 set above as
  // its first three bytes.
  EXPECT_EQ(Hex(CommandParameters(run, "PL")), Hex(Bytes({1, 2, 1, 0})));
  EXPECT_EQ(CommandLetters(run).back(), "PL");

  ts3.m_nWhiteInk = 2;  // only a printer marked 1 has white ink
  EXPECT_EQ(CommandLetters(RawBytes(ts3)).back(), "PP");
}

// --- the record ---

TEST(StrObMimakiTS3Record, VersionOneLacksTheHeaterSkipAndTwoIsSavedInFull) {
  CStrObMimakiTS3 ts3;
  ts3.m_bSkipHeaterCommand = 1;
  ts3.m_bAvoidGapBetweenJobs = 1;
  const std::string record = SaveToBytes(ts3);
  // The header is 23 bytes: 19 for the Text of the 15-letter class name and 4 for the version, now
  // 2.
  ASSERT_EQ(record.substr(0, 23), Text("CStrObMimakiTS3") + Int32(2));
  // The last Int32 is the heater skip, the field that version 2 added.
  EXPECT_EQ(record.substr(record.size() - 12), Int32(1) + Int32(0) + Int32(1));

  // The same record as version 1, without its last field.
  std::string older = Text("CStrObMimakiTS3") + Int32(1) + record.substr(23, record.size() - 23 - 4);
  CStrObMimakiTS3 loaded;
  loaded.m_bSkipHeaterCommand = 7;
  // A version-1 record ends before the heater skip, so loading it leaves the 7 untouched while the
  // earlier gap field still loads.
  LoadFromBytes(loaded, older);
  EXPECT_EQ(loaded.m_bAvoidGapBetweenJobs, 1);
  EXPECT_EQ(loaded.m_bSkipHeaterCommand, 7);

  kvx::test::ScopedLogCapture log;
  // Any version above 2 is refused by throwing a CStringW.
  EXPECT_THROW(LoadFromBytes(loaded, Text("CStrObMimakiTS3") + Int32(3) + record.substr(23)), CStringW);
}

TEST(StrObMimakiTS3Record, CopyDataTakesEveryFieldFromTheSameClassOnly) {
  CStrObMimakiTS3 source;
  source.m_nQuality = 1008;
  source.m_strPassList = L"1004,8,16";
  source.m_strJournal = L"not copied";
  CStrObMimakiTS3 target;
  target.CopyData(source);
  // Equal records show that every saved field was copied, while the journal set on the source
  // stays empty on the target.
  EXPECT_EQ(SaveToBytes(target), SaveToBytes(source));
  EXPECT_TRUE(target.m_strJournal.IsEmpty());
}

}  // namespace
