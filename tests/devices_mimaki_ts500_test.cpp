// The Mimaki TS500: its run (modes that decide what is sent, mapped lists,
// drying in tenths, print definitions) and its record from version 0 on.
#include <kvxspooldata/devices/mimaki/StrObMimakiTS500.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "support/HostFakes.h"
#include "support/MimakiRun.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Bytes;
using kvx::test::Command;
using kvx::test::CommandLetters;
using kvx::test::CommandParameters;
using kvx::test::FreshRun;
using kvx::test::Hex;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::SaveToBytes;
using kvx::test::Text;

// A default run has no leading heater command and sends QK after QP. Every QC byte and all eight
// QK bytes are 0xFF, the value the later cases show for a setting left to the printer.
TEST(StrObMimakiTS500Raw, DefaultsGiveTheWholeRunByteForByte) {
  CStrObMimakiTS500 ts500;
  const std::string expected =
      Command("Q@", {0x00}) + Command("QC", {0x0B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) +
      Command("QP", {0x0D, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00}) +
      Command("QK", {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + Command("PP", {0x03, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(Hex(FreshRun(ts500)), Hex(expected));
}

TEST(StrObMimakiTS500Raw, ModesDecideWhatIsSent) {
  CStrObMimakiTS500 ts500;
  ts500.m_nMediaFeedMode = 1;
  ts500.m_nMediaFeedValue = -9999;  // 0x270F
  ts500.m_nFeedSpeedMode = 1;
  ts500.m_nFeedSpeedValue = 150;
  ts500.m_nDryTimeMode = 1;
  ts500.m_dDryTimeValue = 2.46;
  ts500.m_nRefreshLevel = 3;
  ts500.m_nPrintHeaterMode = 1;
  ts500.m_nPrintHeaterValue = 40;
  ts500.m_nPost2HeaterMode = 5;
  ts500.m_nPost2HeaterValue = 70;
  ts500.m_strUserCommands = L"~\\x7e";
  // In this run, refresh level 3 sends 2 in QC byte 0. Drying of 2.46 s is 24.6 tenths, sent
  // rounded as 25 in QC byte 2. Media feed -9999 goes out as QA's sign byte 1 and then the
  // magnitude, low byte first. Both heater values land in QK bytes 0 and 2, even with mode 5. Feed
  // speed 150 becomes PP's last byte. The escape in the user text turns into a second '~', which
  // is how "~~" finds it.
  const std::string run = FreshRun(ts500);
  // With media feed on, QA sits between QC and QP, and the user text follows QK, right before PP.
  EXPECT_EQ(CommandLetters(run.substr(0, run.find("~~"))), (std::vector<std::string>{"Q@", "QC", "QA", "QP", "QK"}));
  EXPECT_EQ(Hex(CommandParameters(run, "QC")),
            Hex(Bytes({2, 0xFF, 25, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})));
  EXPECT_EQ(Hex(CommandParameters(run, "QA")), Hex(Bytes({1, 0x0F, 0x27})));
  EXPECT_EQ(Hex(CommandParameters(run, "QK")), Hex(Bytes({40, 0xFF, 70, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})));
  EXPECT_EQ(Hex(run.substr(run.find("~~"))), Hex("~~" + Command("PP", {0x03, 0xFF, 0xFF, 150})));

  // Modes other than 1 leave media feed and drying to the printer.
  ts500.m_nMediaFeedMode = 2;
  ts500.m_nDryTimeMode = 2;
  const std::string other = FreshRun(ts500);
  EXPECT_EQ(other.find("QA"), std::string::npos);
  // Drying falls back to 0xFF in QC byte 2 and QA is left out, though their values are still set.
  EXPECT_EQ(static_cast<unsigned char>(CommandParameters(other, "QC")[2]), 0xFF);
}

TEST(StrObMimakiTS500Raw, ListsMapToTheirBytesAndOutsideThemThePrinterKeepsItsSetting) {
  struct Case {
    const char* what;
    std::function<void(CStrObMimakiTS500&)> apply;
    const char* command;
    std::size_t index;
    int byte;
    bool warned;
  };
  // Each case changes one field on a default object and checks one parameter byte, with 0xFF as
  // the fallback. Only some values outside the lists log a warning: direction -1 and dot size 7
  // do, refresh level INT_MIN does not. Drying counts tenths, so 25.5 s gives 255, while 25.6 s, a
  // negative value or NaN gives 0xFF with a warning. The last QP byte sends only its low byte, so
  // 0x1A5 gives 0xA5.
  const Case cases[] = {
      {"refresh level 0 (panel)", [](auto& o) { o.m_nRefreshLevel = 0; }, "QC", 0, 0xFF, false},
      {"refresh level 1 (level 0)", [](auto& o) { o.m_nRefreshLevel = 1; }, "QC", 0, 0x00, false},
      {"refresh level INT_MIN", [](auto& o) { o.m_nRefreshLevel = INT_MIN; }, "QC", 0, 0xFF, false},
      {"dot size 1", [](auto& o) { o.m_nDotSize = 1; }, "QP", 0, 0x10, false},
      {"dot size 3", [](auto& o) { o.m_nDotSize = 3; }, "QP", 0, 0x12, false},
      {"dot size 5", [](auto& o) { o.m_nDotSize = 5; }, "QP", 0, 0x01, false},
      {"dot size 7", [](auto& o) { o.m_nDotSize = 7; }, "QP", 0, 0xFF, true},
      {"direction 0 (panel)", [](auto& o) { o.m_nDirection = 0; }, "QP", 7, 0xFF, false},
      {"direction 1", [](auto& o) { o.m_nDirection = 1; }, "QP", 7, 0x01, false},
      {"direction -1", [](auto& o) { o.m_nDirection = -1; }, "QP", 7, 0xFF, true},
      {"ink layers 0 (panel)", [](auto& o) { o.m_nInkLayers = 0; }, "QP", 8, 0xFF, false},
      {"ink layers 4", [](auto& o) { o.m_nInkLayers = 4; }, "QP", 8, 0x04, false},
      {"last QP byte", [](auto& o) { o.m_nQpLastByte = 0x1A5; }, "QP", 12, 0xA5, false},
      {"drying 25.5 s",
       [](auto& o) {
         o.m_nDryTimeMode = 1;
         o.m_dDryTimeValue = 25.5;
       },
       "QC", 2, 255, false},
      {"drying 25.6 s",
       [](auto& o) {
         o.m_nDryTimeMode = 1;
         o.m_dDryTimeValue = 25.6;
       },
       "QC", 2, 0xFF, true},
      {"drying -0.1 s",
       [](auto& o) {
         o.m_nDryTimeMode = 1;
         o.m_dDryTimeValue = -0.1;
       },
       "QC", 2, 0xFF, true},
      {"drying not a number",
       [](auto& o) {
         o.m_nDryTimeMode = 1;
         o.m_dDryTimeValue = std::nan("");
       },
       "QC", 2, 0xFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvx::test::ScopedLogCapture log;
    CStrObMimakiTS500 ts500;
    c.apply(ts500);
    // at() fails the test instead of reading past a shorter parameter list.
    EXPECT_EQ(static_cast<unsigned char>(CommandParameters(FreshRun(ts500), c.command).at(c.index)), c.byte);
    // A warned case logs exactly one record, and the rest log none.
    EXPECT_EQ(log.sink().Records().size(), c.warned ? 1u : 0u);
  }
}

TEST(StrObMimakiTS500Raw, PassesAbove100AreTheHighSpeedVariantOfTheirLowByte) {
  struct Case {
    int passes;
    int passByte, flag;
  };
  // Above 100, the flag is set and the low byte minus 100 is sent. So 116 gives 16, 255 gives 155,
  // 356 (low byte 100) gives 0, and INT_MAX (low byte 255) gives 155. For 300 the low byte is 44,
  // and 44 minus 100 is negative, so 0xFF goes out with the warning. Up to 100, the low byte is
  // sent with the flag clear, so -5 becomes 251.
  for (const Case& c : {Case{50, 50, 0}, Case{100, 100, 0}, Case{116, 16, 1}, Case{255, 155, 1}, Case{300, 0xFF, 1},
                        Case{356, 0, 1}, Case{-5, 251, 0}, Case{INT_MAX, 155, 1}}) {
    SCOPED_TRACE(c.passes);
    CStrObMimakiTS500 ts500;
    ts500.m_nPasses = c.passes;
    kvx::test::ScopedLogCapture log;
    const std::string qp = CommandParameters(FreshRun(ts500), "QP");
    EXPECT_EQ(static_cast<unsigned char>(qp[5]), c.passByte);
    EXPECT_EQ(static_cast<unsigned char>(qp[6]), c.flag);
    EXPECT_EQ(log.Contains(L"does not fit a byte"), c.passByte == 0xFF);
  }
}

TEST(StrObMimakiTS500Raw, DotSizesFourToSixSendTheirPrintDefinition) {
  struct Case {
    int dotSize;
    std::string pd;
  };
  // Dot size 3 sends no PD, while 4, 5 and 6 each have their own five bytes.
  const Case cases[] = {{3, ""}, {4, Bytes({4, 2, 5, 3, 1})}, {5, Bytes({4, 2, 3, 2, 1})}, {6, Bytes({4, 2, 3, 1, 1})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dotSize);
    CStrObMimakiTS500 ts500;
    ts500.m_nDotSize = c.dotSize;
    const std::string run = FreshRun(ts500);
    const std::vector<std::string> letters = CommandLetters(run);
    if (c.pd.empty()) {
      EXPECT_EQ(std::count(letters.begin(), letters.end(), "PD"), 0);
    } else {
      // PD goes between QP and QK. CommandBody keeps the count byte, so each expected body starts
      // with 4.
      EXPECT_EQ(letters, (std::vector<std::string>{"Q@", "QC", "QP", "PD", "QK", "PP"}));
      EXPECT_EQ(Hex(kvx::test::CommandBody(run, "PD")), Hex(c.pd));
    }
  }
}

// --- the record ---

std::string FirstFields() {
  std::string fields;
  for (int i = 1; i <= 10; ++i) fields += Int32(i);  // m_nPasses .. m_nDryTimeMode
  // Each value equals its own position in the record: the double is 11th and the two texts are
  // 12th and 13th. A field read from the wrong place therefore shows up in the checks below.
  return fields + kvx::test::Double(1.5) + Text("r1") + Text("r2") + Int32(14) + Int32(15) + Int32(16);
}

TEST(StrObMimakiTS500Record, VersionZeroHoldsTheLastQpByteWhereTheUserTextWouldBe) {
  CStrObMimakiTS500 ts500;
  // Version 0 ends with one more Int32 after these fields, and it goes to m_nQpLastByte.
  LoadFromBytes(ts500, Text("CStrObMimakiTS500") + Int32(0) + FirstFields() + Int32(0x77));
  EXPECT_EQ(ts500.m_nPasses, 1);
  EXPECT_EQ(ts500.m_dDryTimeValue, 1.5);
  EXPECT_EQ(ts500.m_strReserved2, L"r2");
  EXPECT_EQ(ts500.m_nResolution2, 16);
  EXPECT_EQ(ts500.m_nQpLastByte, 0x77);
  EXPECT_TRUE(ts500.m_strUserCommands.IsEmpty());
  // Heater fields absent from a version-0 record keep their default of 45.
  EXPECT_EQ(ts500.m_nPrintHeaterValue, 45);
  EXPECT_EQ(ts500.m_nPost2HeaterValue, 45);
}

TEST(StrObMimakiTS500Record, VersionOneHasTheUserTextAndTwoTheHeaters) {
  CStrObMimakiTS500 v1;
  LoadFromBytes(v1, Text("CStrObMimakiTS500") + Int32(1) + FirstFields() + Text("cmd"));
  // In version 1 the last QP byte comes out as 4, the fourth Int32 of FirstFields, and the Text
  // after the fields is the user text.
  EXPECT_EQ(v1.m_nQpLastByte, 4);
  EXPECT_EQ(v1.m_strUserCommands, L"cmd");
  EXPECT_EQ(v1.m_nPost1HeaterValue, 45);

  // These are three mode-and-value pairs; the post-heater values, 55 and 65, are the fourth and
  // sixth numbers.
  const std::string heaters = Int32(1) + Int32(50) + Int32(1) + Int32(55) + Int32(0) + Int32(65);
  const std::string record = Text("CStrObMimakiTS500") + Int32(2) + FirstFields() + Text("cmd") + heaters;
  CStrObMimakiTS500 v2;
  LoadFromBytes(v2, record);
  EXPECT_EQ(v2.m_nPost1HeaterValue, 55);
  EXPECT_EQ(v2.m_nPost2HeaterValue, 65);
  // Saving gives back the version-2 record byte for byte, so 2 is the version written.
  EXPECT_EQ(SaveToBytes(v2), record);

  kvx::test::ScopedLogCapture log;
  // Version 3 is refused with a CStringW.
  EXPECT_THROW(LoadFromBytes(v2, Text("CStrObMimakiTS500") + Int32(3) + FirstFields()), CStringW);
}

TEST(StrObMimakiTS500Record, NewObjectsStartBidirectionalAtFullFeedSpeedWithHeatersAt45) {
  CStrObMimakiTS500 ts500;
  EXPECT_EQ(ts500.m_nDirection, 2);
  EXPECT_EQ(ts500.m_nFeedSpeedValue, 100);
  EXPECT_EQ(ts500.m_nPrintHeaterValue, 45);
  // Direction 2 appears as 0x00 in QP byte 7 of the default run, and 0 passes give a pass byte of
  // 0 with the flag clear.
  EXPECT_EQ(ts500.m_nPasses, 0);
}

}  // namespace
