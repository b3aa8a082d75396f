// The Mimaki TX400: list indexes mapped to command bytes, the pass list,
// whole-dot resolutions, print definitions, and its record.
#include <kvxspooldata/devices/mimaki/StrObMimakiTX400.h>

#include <gtest/gtest.h>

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
using kvx::test::Hex;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::RawBytes;
using kvx::test::SaveToBytes;
using kvx::test::Text;

// The default run sends QP before QA and QC, then QH and PP. It ends with PD carrying definition
// 0's four bytes, the same as the first entry of the table further down.
TEST(StrObMimakiTX400Raw, DefaultsGiveTheWholeRunByteForByte) {
  CStrObMimakiTX400 tx400;
  const std::string expected = Command("Q@", {0x00}) +
                               Command("QP", {0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00}) +
                               Command("QA", {0x03, 0xFF, 0x00, 0x00}) +
                               Command("QC", {0x0B, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}) +
                               Command("QH", {0x01, 0xFF}) + Command("PP", {0x03, 0xFF, 0xFF, 0xFF}) +
                               Command("PD", {0x04, 0x02, 0x05, 0x04, 0x03});
  EXPECT_EQ(Hex(RawBytes(tx400)), Hex(expected));
}

TEST(StrObMimakiTX400Raw, ListIndexesMapToTheirBytes) {
  struct Case {
    const char* what;
    std::function<void(CStrObMimakiTX400&)> apply;
    const char* command;
    std::size_t index;
    int byte;
    bool warned;
  };
  // Lists start at index 1. Direction 1 sends 1 and direction 2 sends 0. Refresh index n sends
  // level n - 1. Pre-feed 1 and 2 send 0 and 1. Feed-speed index n sends n × 10 percent. Up to 9
  // ink layers are sent as given, and drying counts tenths of a second. Each index outside its
  // list gives 0xFF with one warning.
  const Case cases[] = {
      {"unidirectional", [](auto& o) { o.m_nDirection = 1; }, "QP", 7, 0x01, false},
      {"bidirectional", [](auto& o) { o.m_nDirection = 2; }, "QP", 7, 0x00, false},
      {"direction 3", [](auto& o) { o.m_nDirection = 3; }, "QP", 7, 0xFF, true},
      {"9 layers", [](auto& o) { o.m_nInkLayers = 9; }, "QP", 8, 9, false},
      {"10 layers", [](auto& o) { o.m_nInkLayers = 10; }, "QP", 8, 0xFF, true},
      {"high-speed transfer", [](auto& o) { o.m_bHighSpeedTransfer = 1; }, "QP", 6, 1, false},
      {"refresh level 0", [](auto& o) { o.m_nRefreshLevel = 1; }, "QC", 0, 0, false},
      {"refresh level 3", [](auto& o) { o.m_nRefreshLevel = 4; }, "QC", 0, 3, false},
      {"refresh index -1", [](auto& o) { o.m_nRefreshLevel = -1; }, "QC", 0, 0xFF, true},
      {"drying 0.7 s", [](auto& o) { o.m_nDryTimeScan = 7; }, "QC", 2, 7, false},
      {"pre-feed off", [](auto& o) { o.m_nPreFeedOperation = 1; }, "PP", 0, 0, false},
      {"pre-feed on", [](auto& o) { o.m_nPreFeedOperation = 2; }, "PP", 0, 1, false},
      {"pre-feed index 3", [](auto& o) { o.m_nPreFeedOperation = 3; }, "PP", 0, 0xFF, true},
      {"feed speed 10 %", [](auto& o) { o.m_nFeedSpeed = 1; }, "PP", 2, 10, false},
      {"feed speed 100 %", [](auto& o) { o.m_nFeedSpeed = 10; }, "PP", 2, 100, false},
      {"feed speed index 11", [](auto& o) { o.m_nFeedSpeed = 11; }, "PP", 2, 0xFF, true},
      {"feed speed INT_MIN", [](auto& o) { o.m_nFeedSpeed = INT_MIN; }, "PP", 2, 0xFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvx::test::ScopedLogCapture log;
    CStrObMimakiTX400 tx400;
    c.apply(tx400);
    EXPECT_EQ(static_cast<unsigned char>(CommandParameters(RawBytes(tx400), c.command).at(c.index)), c.byte);
    EXPECT_EQ(log.sink().Records().size(), c.warned ? 1u : 0u);
  }
}

TEST(StrObMimakiTX400Raw, ThePassByteIsTheEntryOfAThreeEntryList) {
  struct Case {
    const wchar_t* list;
    int quality;
    int passByte;
    bool warned;
  };
  // The quality picks an entry of the comma list, ignoring spaces around an entry, so quality 2 of
  // "2,4,8" gives 8. A quality outside 0 to 2, an entry that is not a number, or an entry above
  // 255 gives 0xFF with "has no pass count". A list with other than three entries, including an
  // empty list, gives 0xFF without that message.
  const Case cases[] = {
      {L"2,4,8", 0, 2, false},       {L"2,4,8", 2, 8, false},   {L"2, 16 ,8", 1, 16, false}, {L"2,4,8", 3, 0xFF, true},
      {L"2,4,8", -1, 0xFF, true},    {L"2,x,8", 1, 0xFF, true}, {L"2,256,8", 1, 0xFF, true}, {L"2,4", 0, 0xFF, false},
      {L"2,4,8,16", 0, 0xFF, false}, {L"", 0, 0xFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << kvx::WideToUtf8(c.list) << " at " << c.quality);
    kvx::test::ScopedLogCapture log;
    CStrObMimakiTX400 tx400;
    tx400.m_strPassList = c.list;
    tx400.m_nQuality = c.quality;
    EXPECT_EQ(static_cast<unsigned char>(CommandParameters(RawBytes(tx400), "QP")[5]), c.passByte);
    EXPECT_EQ(log.Contains(L"has no pass count"), c.warned);
  }
}

TEST(StrObMimakiTX400Raw, ResolutionsAreRoundedAndClampedToSixteenBits) {
  struct Case {
    double dpi;
    int low, high;
  };
  // Each resolution is rounded to a whole dot, clamped to 0..65535 and sent low byte first. So
  // 720.4 and 719.5 both become 720 = 0x02D0, sent as D0 02. 1e12 becomes 0xFFFF, and negatives,
  // NaN and -infinity become 0. Resolution 2, 1440 = 0x05A0, follows as A0 05.
  for (const Case& c : {Case{720.4, 0xD0, 0x02}, Case{719.5, 0xD0, 0x02}, Case{-3, 0, 0}, Case{65535.4, 0xFF, 0xFF},
                        Case{1e12, 0xFF, 0xFF}, Case{std::nan(""), 0, 0}, Case{-INFINITY, 0, 0}}) {
    SCOPED_TRACE(c.dpi);
    CStrObMimakiTX400 tx400;
    tx400.m_dResolution1 = c.dpi;
    tx400.m_dResolution2 = 1440;
    const std::string qp = CommandParameters(RawBytes(tx400), "QP");
    EXPECT_EQ(Hex(qp.substr(1, 4)), Hex(Bytes({c.low, c.high, 0xA0, 0x05})));
  }
}

TEST(StrObMimakiTX400Raw, FeedCorrectionCarriesTwoMagnitudeBytes) {
  CStrObMimakiTX400 tx400;
  tx400.m_bSendFeedCorrection = 1;
  tx400.m_nFeedCorrection = -1000;
  // QA holds a sign byte, 1 for negative, then the magnitude low byte first. So -1000 gives 1, E8
  // 03 and 9999 gives 0, 0F 27.
  EXPECT_EQ(Hex(CommandParameters(RawBytes(tx400), "QA")), Hex(Bytes({1, 0xE8, 0x03})));
  tx400.m_nFeedCorrection = 9999;
  EXPECT_EQ(Hex(CommandParameters(RawBytes(tx400), "QA")), Hex(Bytes({0, 0x0F, 0x27})));
}

TEST(StrObMimakiTX400Raw, EachPrintDefinitionHasItsBytesAndOthersSendNone) {
  const std::string definitions[] = {
      Bytes({2, 5, 4, 3}),       Bytes({2, 4, 2, 1}),       Bytes({2, 3, 2, 1}),       Bytes({1, 1, 0xFF, 0xFF}),
      Bytes({1, 2, 0xFF, 0xFF}), Bytes({1, 3, 0xFF, 0xFF}), Bytes({1, 4, 0xFF, 0xFF}), Bytes({1, 5, 0xFF, 0xFF}),
  };
  for (int definition = 0; definition < 8; ++definition) {
    SCOPED_TRACE(definition);
    CStrObMimakiTX400 tx400;
    tx400.m_nPrintDefinition = definition;
    tx400.m_strUserCommands = L"UC";
    const std::string run = RawBytes(tx400);
    // The last 9 bytes are PD, its count 4, the four definition bytes and then the user text,
    // which comes after PD.
    EXPECT_EQ(Hex(run.substr(run.size() - 9)), Hex("PD\x04" + definitions[definition] + "UC"));
  }
  for (int definition : {-1, 8}) {
    CStrObMimakiTX400 tx400;
    tx400.m_nPrintDefinition = definition;
    // Definitions outside 0..7 send no PD, so PP closes the run.
    EXPECT_EQ(CommandLetters(RawBytes(tx400)).back(), "PP") << definition;
  }
}

TEST(StrObMimakiTX400Record, SavesItsFieldsInOrderAndRejectsVersionTwo) {
  CStrObMimakiTX400 tx400;
  tx400.m_nDirection = 2;
  tx400.m_dResolution2 = 600;
  tx400.m_dResolution1 = 1200.5;
  tx400.m_strPassList = L"2,4,8";
  const std::string record = SaveToBytes(tx400);
  // After the version 1 come the direction, ten zero Int32 fields and an empty Text. Then
  // resolution 2 (600) comes before resolution 1 (1200.5), followed by the pass list.
  EXPECT_EQ(record, Text("CStrObMimakiTX400") + Int32(1) + Int32(2) + std::string(10 * 4, '\0') + Text("") +
                        kvx::test::Double(600) + kvx::test::Double(1200.5) + Text("2,4,8"));
  CStrObMimakiTX400 loaded;
  LoadFromBytes(loaded, record);
  // Loading and saving again gives the same bytes.
  EXPECT_EQ(SaveToBytes(loaded), record);

  kvx::test::ScopedLogCapture log;
  // A version-2 record is refused with a CStringW.
  EXPECT_THROW(LoadFromBytes(loaded, Text("CStrObMimakiTX400") + Int32(2)), CStringW);
  EXPECT_EQ(tx400.GetJournalString(), L"");
}

}  // namespace
