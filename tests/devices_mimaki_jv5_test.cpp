// The Mimaki JV5: its run, its pass tables and its record across versions.
#include <kvxspooldata/devices/mimaki/StrObMimakiJV5.h>

#include <gtest/gtest.h>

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
using kvx::test::SaveToBytes;
using kvx::test::Text;

// A fresh object's run every time (the JV5 builds it only once per load).
std::string Generate(const CStrObMimakiJV5& settings) {
  CStrObMimakiJV5 object;
  object.CopyData(settings);
  return kvx::test::RawBytes(object);
}

// The JV5 run stops after PB: neither PO nor PP follows.
TEST(StrObMimakiJV5Raw, DefaultsGiveTheWholeRunByteForByte) {
  CStrObMimakiJV5 jv5;
  const std::string expected = Command("QK", {0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00}) + Command("Q@", {0x00}) +
                               Command("QP", {0x0B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0xFF, 0xFF, 0x00}) +
                               Command("QA", {0x03, 0xFF, 0x00, 0x00}) +
                               Command("QC", {0x0B, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00}) +
                               Command("QH", {0x01, 0xFF}) + Command("PB", {0x01, 0x00});
  EXPECT_EQ(Hex(Generate(jv5)), Hex(expected));
}

// Any nonzero pass flag, here 2, sends PB 0x01, and the user text ends the run. The last 10 bytes
// are QH (4), PB (4) and the two bytes ESC and Z.
TEST(StrObMimakiJV5Raw, UserCommandsEndTheRunAfterPB) {
  CStrObMimakiJV5 jv5;
  jv5.m_nPassFlag = 2;
  jv5.m_strUserCommands = L"\\033Z";
  const std::string run = Generate(jv5);
  EXPECT_EQ(Hex(run.substr(run.size() - 10)), Hex(Command("QH", {0x01, 0xFF}) + Command("PB", {0x01, 0x01}) + "\x1bZ"));
  EXPECT_EQ(run.find("PO"), std::string::npos);
  EXPECT_EQ(run.find("PP"), std::string::npos);
}

// QP carries dot size 2 as 0x11, with 720 (0x2D0) and 1440 (0x5A0) low byte first as D0 02 and A0
// 05. QA sends -7 as 01 07 00. QC puts 300 as 2C 01 in bytes 3 and 4, QC byte 0x42 in byte 5 and
// fan level 1 in byte 6.
TEST(StrObMimakiJV5Raw, SettingsReachTheirParameterBytes) {
  CStrObMimakiJV5 jv5;
  jv5.m_nDotSize = 2;
  jv5.m_nResolution1 = 720;
  jv5.m_nResolution2 = 1440;
  jv5.m_nPassFlag = 1;
  jv5.m_nDirection = 1;
  jv5.m_bSendOverprint = 1;
  jv5.m_nOverprint = 4;
  jv5.m_bUseHeaterGlobal = jv5.m_bUsePrintHeater = 1;
  jv5.m_bSendFeedCorrection = 1;
  jv5.m_nFeedCorrection = -7;
  jv5.m_bSendDryTimeEnd = 1;
  jv5.m_nDryTimeEnd = 300;
  jv5.m_bUseAbsorbationFan = 1;
  jv5.m_nAbsorbationFanLevel = 1;
  jv5.m_nQcByte = 0x42;
  const std::string run = Generate(jv5);
  // The last "QP" byte is always 0: the JV5 has no weave patterns.
  EXPECT_EQ(Hex(CommandParameters(run, "QP")), Hex(Bytes({0x11, 0xD0, 0x02, 0xA0, 0x05, 8, 1, 1, 4, 0xFF, 0})));
  EXPECT_EQ(Hex(CommandParameters(run, "QK")), Hex(Bytes({0, 45, 0, 0xFF, 0xFF, 0xFF, 0xFF})));
  EXPECT_EQ(Hex(CommandParameters(run, "QA")), Hex(Bytes({1, 7, 0})));
  EXPECT_EQ(Hex(CommandParameters(run, "QC")), Hex(Bytes({0xFF, 0, 0xFF, 0x2C, 0x01, 0x42, 1, 0xFF, 0, 0xFF, 0})));
  EXPECT_EQ(Hex(CommandParameters(run, "PB")), Hex(Bytes({1})));
}

// Goes through Generate so every call sees a fresh run, and returns QP byte 5 as a value from 0 to
// 255.
int PassByte(int inkCount, int useTableA, int row, int quality) {
  CStrObMimakiJV5 jv5;
  jv5.m_nInkCount = inkCount;
  jv5.m_bUseTableA = useTableA;
  jv5.m_nModeRow = row;
  jv5.m_nQuality = quality;
  return static_cast<unsigned char>(CommandParameters(Generate(jv5), "QP")[5]);
}

// Any nonzero m_bUseTableA counts as set (7 here). With 8 inks it changes row 0 at medium quality
// from 16 to 8, while rows 6 and 7 at high quality reach 64 without it.
TEST(StrObMimakiJV5Raw, InkCountAndTableChoiceSelectThePassTable) {
  struct Case {
    int inkCount, useTableA, row, quality, passes;
  };
  const Case cases[] = {
      {4, 0, 0, 0, 4}, {4, 1, 2, 2, 24}, {6, 0, 0, 2, 32}, {6, 1, 2, 1, 24}, {8, 0, 0, 1, 16},
      {8, 1, 0, 1, 8}, {8, 7, 6, 2, 32}, {8, 0, 6, 2, 64}, {4, 0, 7, 0, 8},  {6, 0, 7, 2, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inkCount << " inks, table A " << c.useTableA << ", row " << c.row
                                    << ", quality " << c.quality);
    EXPECT_EQ(PassByte(c.inkCount, c.useTableA, c.row, c.quality), c.passes);
  }
}

// Each of these sends 0xFF and warns: 5 and 7 inks have no table, row 8 is past the end for both 4
// and 6 inks, and quality 3 is past the three columns.
TEST(StrObMimakiJV5Raw, WithoutATableThePrinterKeepsItsPassCount) {
  struct Case {
    const char* what;
    int inkCount, row, quality;
  };
  const Case cases[] = {
      {"5 inks", 5, 0, 1},           {"7 inks", 7, 0, 1},        {"row 8 of table A", 4, 8, 1},
      {"row 8 of table B", 6, 8, 1}, {"negative row", 8, -1, 1}, {"quality 3", 4, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvx::test::ScopedLogCapture log;
    EXPECT_EQ(PassByte(c.inkCount, 0, c.row, c.quality), 0xFF);
    EXPECT_TRUE(log.Contains(L"outside the pass tables"));
  }
}

// --- the record ---

// Fields 5 to 32 of the JV33 record (m_bSendOverprint to m_strUserCommands),
// each integer holding its position.
std::string MiddleFields() {
  // The integers 5 to 28 run from m_bSendOverprint to m_nInkCount, so m_nInkCount reads 28.
  std::string fields;
  for (int i = 5; i <= 28; ++i) fields += Int32(i);
  return fields + Text("2,4,8") + Int32(720) + Int32(1440) + Text("U");
}

// Version 5 writes m_bSendOverprint right after the dot size. The last 17 bytes are the pass flag
// (4), the table choice (4), the text "P" (4 + 1) and the port integer 9 (4).
TEST(StrObMimakiJV5Record, SavesVersionFiveWithoutTheDroppedInteger) {
  CStrObMimakiJV5 jv5;
  jv5.m_nDotSize = 3;
  jv5.m_nPassFlag = 1;
  jv5.m_bUseTableA = 1;
  jv5.m_strPortParameter = L"P";
  jv5.m_nPortParameter = 9;
  const std::string record = SaveToBytes(jv5);
  const std::string head = Text("CStrObMimakiJV5") + Int32(5) + Int32(0) + Int32(1) + Int32(3) + Int32(0);
  ASSERT_EQ(record.substr(0, head.size()), head);  // m_bSendOverprint follows the dot size
  EXPECT_EQ(record.substr(record.size() - 17), Int32(1) + Int32(1) + Text("P") + Int32(9));

  CStrObMimakiJV5 loaded;
  LoadFromBytes(loaded, record);
  EXPECT_EQ(SaveToBytes(loaded), record);
}

// Versions 1 to 4 carry one integer after the dot size, 77 here, which Load reads and discards, so
// m_bSendOverprint takes 5. Version 2 adds the pass flag, 3 the table choice, and 4 the port
// parameter text and integer.
TEST(StrObMimakiJV5Record, OlderVersionsDropTheIntegerAfterTheDotSizeAndLackLaterFields) {
  struct Case {
    int version;
    std::string tail;
    int passFlag, useTableA;
    const wchar_t* portParameter;
  };
  const Case cases[] = {
      {1, "", 0, 0, L""},
      {2, Int32(5), 5, 0, L""},
      {3, Int32(5) + Int32(1), 5, 1, L""},
      {4, Int32(5) + Int32(1) + Text("COM") + Int32(3), 5, 1, L"COM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CStrObMimakiJV5 jv5;
    const std::string record = Text("CStrObMimakiJV5") + Int32(c.version) + Int32(1) + Int32(2) + Int32(3) + Int32(77) +
                               MiddleFields() + c.tail;
    CStringA bytes(record + Int32(99));  // a following record's bytes stay unread
    CReadMemoryStream stream(bytes);
    CStringA className;
    CStrOb::ReadString(&stream, className);
    jv5.Load(&stream);
    EXPECT_EQ(stream.Position(), record.size());
    EXPECT_EQ(jv5.m_nDotSize, 3);
    EXPECT_EQ(jv5.m_bSendOverprint, 5);
    EXPECT_EQ(jv5.m_nInkCount, 28);
    EXPECT_EQ(jv5.m_strUserCommands, L"U");
    EXPECT_EQ(jv5.m_nPassFlag, c.passFlag);
    EXPECT_EQ(jv5.m_bUseTableA, c.useTableA);
    EXPECT_EQ(jv5.m_strPortParameter, c.portParameter);
  }
}

// Version 6 throws a CStringW naming Load, with expected version 5 and actual version 6.
TEST(StrObMimakiJV5Record, VersionSixIsRejected) {
  kvx::test::ScopedLogCapture log;
  CStrObMimakiJV5 jv5;
  try {
    LoadFromBytes(jv5, Text("CStrObMimakiJV5") + Int32(6) + MiddleFields());
    FAIL() << "a version 6 record was accepted";
  } catch (const CStringW& message) {
    EXPECT_NE(message.Find(L"CStrObMimakiJV5::Load"), -1) << message.GetString();
    EXPECT_NE(message.Find(L"expected version is 5; actual is 6"), -1) << message.GetString();
  }
}

// CopyData carries m_nQcByte, but Load resets it to 0 even though the source object held 0x33.
TEST(StrObMimakiJV5Record, CopyDataTakesTheQcByteAndLoadClearsIt) {
  CStrObMimakiJV5 source;
  source.m_nQuality = 2;
  source.m_nQcByte = 0x33;
  CStrObMimakiJV5 target;
  target.CopyData(source);
  EXPECT_EQ(SaveToBytes(target), SaveToBytes(source));
  EXPECT_EQ(target.m_nQcByte, 0x33);
  LoadFromBytes(target, SaveToBytes(source));
  EXPECT_EQ(target.m_nQcByte, 0);
}

}  // namespace
