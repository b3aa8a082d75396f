// The Mimaki SWJ320 and SWJ320EA: their runs and records.
#include <kvxspooldata/devices/mimaki/StrObMimakiSWJ320.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiSWJ320EA.h>

#include <gtest/gtest.h>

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

// --- SWJ320 ---

TEST(StrObMimakiSWJ320Raw, DefaultsGiveTheWholeRunByteForByte) {
  CStrObMimakiSWJ320 swj;
  // Command writes the letters, a count byte and that many parameters; QP's 0x0B is its 11
  // parameter bytes. CommandParameters returns the bytes after the count.
  const std::string expected = Command("Q@", {0x00}) +
                               Command("QP", {0x0B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00}) +
                               Command("QA", {0x03, 0xFF, 0x00, 0x00}) +
                               Command("QC", {0x0B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00}) +
                               Command("PO", {0x03, 0x00, 0x00, 0x00}) + Command("PP", {0x03, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(Hex(RawBytes(swj)), Hex(expected));
}

TEST(StrObMimakiSWJ320Raw, SettingsReachTheirParameterBytes) {
  CStrObMimakiSWJ320 swj;
  swj.m_nQuality = 1000;
  swj.m_nDotSize = 3;
  swj.m_nDirection = 1;
  swj.m_nWaveIndex = 4;
  swj.m_bSendDryTimeScan = swj.m_bSendDryTimeEnd = 1;
  swj.m_nDryTimeScan = 12;
  swj.m_nDryTimeEnd = 999;
  swj.m_bSendFeedSpeed = 1;
  swj.m_nFeedSpeedValue = 200;
  swj.m_bAvoidGapBetweenJobs = 1;
  swj.m_strUserCommands = L"U";
  const std::string run = RawBytes(swj);
  EXPECT_EQ(Hex(CommandParameters(run, "QP")), Hex(Bytes({0x12, 0, 0, 0, 0, 0, 1, 1, 0xFF, 0xFF, 4})));
  // Dry scan 12 is one byte. Dry end 999 = 0x03E7 is two bytes, little-endian "E7 03".
  EXPECT_EQ(Hex(CommandParameters(run, "QC")), Hex(Bytes({0xFF, 0xFF, 12, 0xE7, 0x03, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0})));
  // The user command text goes straight before PO. Feed speed 200 fills PP's last byte.
  EXPECT_EQ(Hex(run.substr(run.find("UPO"))),
            Hex("U" + Command("PO", {3, 0, 0, 0}) + Command("PP", {3, 1, 0xFF, 200})));

  swj.m_bSkipUserCommands = 1;
  // With m_bSkipUserCommands set, the text is dropped while the six commands stay.
  EXPECT_EQ(CommandLetters(RawBytes(swj)), (std::vector<std::string>{"Q@", "QP", "QA", "QC", "PO", "PP"}));
}

TEST(StrObMimakiSWJ320Record, VersionOneHasNoDirection) {
  CStrObMimakiSWJ320 swj;
  swj.m_nFeedSpeedValue = 120;
  swj.m_nDirection = 1;
  const std::string record = SaveToBytes(swj);
  ASSERT_EQ(record.substr(0, 26), Text("CStrObMimakiSWJ320") + Int32(2));
  // A version 2 record ends with the feed speed and then the direction.
  EXPECT_EQ(record.substr(record.size() - 8), Int32(120) + Int32(1));

  CStrObMimakiSWJ320 older;
  // A version 1 record is the same minus the trailing 4-byte direction: size - 30 drops the
  // 26-byte header and those 4 bytes. Loading it leaves m_nDirection at 0.
  LoadFromBytes(older, Text("CStrObMimakiSWJ320") + Int32(1) + record.substr(26, record.size() - 30));
  EXPECT_EQ(older.m_nFeedSpeedValue, 120);
  EXPECT_EQ(older.m_nDirection, 0);

  kvx::test::ScopedLogCapture log;
  // Version 3 is refused with a thrown CStringW.
  EXPECT_THROW(LoadFromBytes(older, Text("CStrObMimakiSWJ320") + Int32(3) + record.substr(26)), CStringW);
}

// --- SWJ320EA ---

TEST(StrObMimakiSWJ320EARaw, DefaultsGiveTheWholeRunByteForByte) {
  CStrObMimakiSWJ320EA ea;
  const std::string expected =
      Command("Q@", {0x00}) + Command("QK", {0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) +
      Command("QP", {0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x00}) +
      Command("QA", {0x03, 0xFF, 0x00, 0x00}) +
      Command("QC", {0x0C, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF});
  EXPECT_EQ(Hex(RawBytes(ea)), Hex(expected));
}

TEST(StrObMimakiSWJ320EARaw, HeatersFollowTheirModes) {
  struct Case {
    int mode;
    int byte;
  };
  // Mode 0 sends FF and mode 1 sends 0. Every other mode tried, including 7 and -1, sends the
  // heater value 40. The fourth QK byte stays FF.
  for (const Case& c : {Case{0, 0xFF}, Case{1, 0}, Case{2, 40}, Case{7, 40}, Case{-1, 40}}) {
    SCOPED_TRACE(c.mode);
    CStrObMimakiSWJ320EA ea;
    ea.m_nPreHeaterMode = ea.m_nPrintHeaterMode = ea.m_nPostHeaterMode = c.mode;
    ea.m_nPreHeater = ea.m_nPrintHeater = ea.m_nPostHeater = 40;
    EXPECT_EQ(Hex(CommandParameters(RawBytes(ea), "QK").substr(0, 4)), Hex(Bytes({c.byte, c.byte, c.byte, 0xFF})));
  }
}

TEST(StrObMimakiSWJ320EARaw, SettingsReachTheirParameterBytes) {
  CStrObMimakiSWJ320EA ea;
  ea.m_nQuality = 1024;
  ea.m_nDirection = 2;
  ea.m_bSendOverprint = 1;
  ea.m_nOverprint = 3;
  ea.m_nWaveIndex = 5;
  ea.m_nResolution1 = 600;
  ea.m_nReserved2 = 0x1234;
  ea.m_nRefreshLevel = 3;
  ea.m_nVacuum = 2;
  ea.m_nBandAdjust = 99;  // edited and journaled, never sent
  ea.m_bSendFeedCorrection = 1;
  ea.m_nFeedCorrection = -300;
  const std::string run = RawBytes(ea);
  EXPECT_EQ(Hex(CommandParameters(run, "QP")),
            Hex(Bytes({0, 0x58, 0x02, 0, 0, 24, 1, 2, 3, 0xFF, 5, 0, 0, 0, 0, 0x34, 0, 0})));
  EXPECT_EQ(Hex(CommandParameters(run, "QC")),
            Hex(Bytes({3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0xFF, 0, 0xFF, 0, 0xFF})));
  // A negative correction gives sign byte 1 followed by 0x2C, the low byte of 300.
  EXPECT_EQ(Hex(CommandParameters(run, "QA")), Hex(Bytes({1, 0x2C, 0})));
  ea.m_nBandAdjust = 0;
  // Changing m_nBandAdjust leaves the run unchanged byte for byte.
  EXPECT_EQ(RawBytes(ea), run);
}

TEST(StrObMimakiSWJ320EARecord, SavesItsFieldsAndDefaultsInOrder) {
  CStrObMimakiSWJ320EA ea;
  const std::string record = SaveToBytes(ea);
  // These are the last ten saved fields at their defaults, behind an empty string, in save order.
  const std::string tail = Text("") + Int32(20) + Int32(60) + Int32(20) + Int32(60) + Int32(20) + Int32(70) + Int32(0) +
                           Int32(-1) + Int32(0) + Int32(0);
  EXPECT_EQ(Hex(record.substr(record.size() - tail.size())), Hex(tail));
  // 28 bytes = a 4-byte length, the 20-character name and a 4-byte version.
  EXPECT_EQ(record.substr(0, 28), Text("CStrObMimakiSWJ320EA") + Int32(1));
  CStrObMimakiSWJ320EA loaded;
  LoadFromBytes(loaded, record);
  EXPECT_EQ(SaveToBytes(loaded), record);
  kvx::test::ScopedLogCapture log;
  // Unlike the SWJ320, the EA accepts only version 1, so version 2 throws.
  EXPECT_THROW(LoadFromBytes(loaded, Text("CStrObMimakiSWJ320EA") + Int32(2) + record.substr(28)), CStringW);
}

}  // namespace
