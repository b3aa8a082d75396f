// The Mimaki JV34: print modes from its mode list, its run, and its record
// with the traced load.
#include <kvxspooldata/devices/mimaki/StrObMimakiJV34.h>

#include <gtest/gtest.h>

#include <string>

#include "support/HostFakes.h"
#include "support/MimakiRun.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Bytes;
using kvx::test::Command;
using kvx::test::CommandParameters;
using kvx::test::FreshRun;
using kvx::test::Hex;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::SaveToBytes;
using kvx::test::Text;

// m_nQuality indexes the mode list "3,68,4". The QP pass byte 0x04 and flag 0x01, repeated in PB,
// come from the middle entry 68 as 68 - 64. This run keeps PO and PP after PB.
TEST(StrObMimakiJV34Raw, AModeListGivesTheWholeRunByteForByte) {
  CStrObMimakiJV34 jv34;
  jv34.m_strModeList = L"3,68,4";
  const std::string expected = Command("QK", {0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00}) + Command("Q@", {0x00}) +
                               Command("QP", {0x0B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x01, 0x00, 0xFF, 0xFF, 0x00}) +
                               Command("QA", {0x03, 0xFF, 0x00, 0x00}) +
                               Command("QC", {0x0B, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00}) +
                               Command("QH", {0x01, 0xFF}) + Command("PB", {0x01, 0x01}) +
                               Command("PO", {0x03, 0x00, 0x00, 0x00}) + Command("PP", {0x03, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(Hex(FreshRun(jv34)), Hex(expected));
}

// Entries above 64 lose 64 and set the flag in QP byte 6 and PB: 68 gives 4, 65 gives 1, 300 gives
// 236, while 64 stays 64 with flag 0. A result over 255 (400 - 64 = 336) sends 0xFF but keeps the
// flag. An empty, non-numeric or negative entry, an empty list, or a quality past the list sends
// 0xFF with flag 0 and logs the warning. Spaces around entries are ignored.
TEST(StrObMimakiJV34Raw, ModesAbove64AreHighSpeedAndAModeThatIsNoCountLeavesThePassesToThePrinter) {
  struct Case {
    const wchar_t* modes;
    int quality;
    int passByte, flag;
    bool warned;
  };
  const Case cases[] = {
      {L"3,68,4", 0, 3, 0, false},   {L"3,68,4", 1, 4, 1, false},   {L"3, 68 ,4", 1, 4, 1, false},
      {L"3,64,4", 1, 64, 0, false},  {L"3,65,4", 1, 1, 1, false},   {L"3,400,4", 1, 0xFF, 1, true},
      {L"3,68,4", 3, 0xFF, 0, true}, {L"3,,4", 1, 0xFF, 0, true},   {L"3,x,4", 1, 0xFF, 0, true},
      {L"", 0, 0xFF, 0, true},       {L"3,-5,4", 1, 0xFF, 0, true}, {L"2,4,300", 2, 236, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << kvx::WideToUtf8(c.modes) << " at " << c.quality);
    kvx::test::ScopedLogCapture log;
    CStrObMimakiJV34 jv34;
    jv34.m_strModeList = c.modes;
    jv34.m_nQuality = c.quality;
    const std::string run = FreshRun(jv34);
    EXPECT_EQ(static_cast<unsigned char>(CommandParameters(run, "QP")[5]), c.passByte);
    EXPECT_EQ(static_cast<unsigned char>(CommandParameters(run, "QP")[6]), c.flag);
    EXPECT_EQ(Hex(CommandParameters(run, "PB")), Hex(Bytes({c.flag})));
    EXPECT_EQ(log.Contains(L"does not fit a byte"), c.warned);
  }
}

// The negative quality is written back to m_nQuality as 0 and logged with its old value, so the
// first entry 6 is used.
TEST(StrObMimakiJV34Raw, ANegativeQualityIsLoggedAndBecomesZero) {
  kvx::test::ScopedLogCapture log;
  CStrObMimakiJV34 jv34;
  jv34.m_strModeList = L"6,12,24";
  jv34.m_nQuality = -3;
  EXPECT_EQ(static_cast<unsigned char>(CommandParameters(FreshRun(jv34), "QP")[5]), 6);
  EXPECT_EQ(jv34.m_nQuality, 0);
  EXPECT_TRUE(log.Contains(L"***CStrObMimakiJV34::GenRawData: m_nQuality=-3"));
}

// QP gets dot size 1 as 0x10, 16 passes from quality 2 with flag 0, direction 1 and overprint 2.
// QC gets cut, per-scan drying 9, 0xFF 0xFF for the unsent drying before cutting, and QC byte 5.
// QK, with only the standby timer on, has zeros for the heaters and 30 in byte 4.
TEST(StrObMimakiJV34Raw, SettingsReachTheirParameterBytes) {
  CStrObMimakiJV34 jv34;
  jv34.m_strModeList = L"4,8,16";
  jv34.m_nQuality = 2;
  jv34.m_nDotSize = 1;
  jv34.m_nDirection = 1;
  jv34.m_bSendOverprint = 1;
  jv34.m_nOverprint = 2;
  jv34.m_bCut = 1;
  jv34.m_bSendDryTimeScan = 1;
  jv34.m_nDryTimeScan = 9;
  jv34.m_nQcByte = 5;
  jv34.m_bUseHeaterGlobal = jv34.m_bUseStandByTime = 1;
  jv34.m_nStandByTime = 30;
  jv34.m_strUserCommands = L"AB";
  const std::string run = FreshRun(jv34);
  EXPECT_EQ(Hex(CommandParameters(run, "QP")), Hex(Bytes({0x10, 0, 0, 0, 0, 16, 0, 1, 2, 0xFF, 0})));
  EXPECT_EQ(Hex(CommandParameters(run, "QC")), Hex(Bytes({0xFF, 1, 9, 0xFF, 0xFF, 5, 0xFF, 0xFF, 0, 0xFF, 0})));
  EXPECT_EQ(Hex(CommandParameters(run, "QK")), Hex(Bytes({0, 0, 0, 0, 30, 0xFF, 0xFF})));
  const std::string qc = Command("QC", {0x0B, 0xFF, 1, 9, 0xFF, 0xFF, 5, 0xFF, 0xFF, 0, 0xFF, 0});
  // The user text "AB" lands directly after QC, followed by QH and its count byte 0x01.
  EXPECT_EQ(run.substr(run.find(qc) + qc.size(), 5), "ABQH\x01");
}

// --- the record ---

// The fields of version 1, each integer holding its position.
std::string FieldsOfVersion1() {
  // Holds 27 integers, then the user commands, a reserved text and the mode list. Integer 23 is
  // m_nAbsorbationFanLevel, 25 is m_nReserved2 and 27 is m_nResolution2.
  std::string fields;
  for (int i = 1; i <= 27; ++i) fields += Int32(i);
  return fields + Text("user") + Text("reserved") + Text("3,68,4");
}

// Version 2 adds overprint and then its send flag. Version 3 adds the port parameter text and an
// integer. Version 4 reads exactly like version 3.
TEST(StrObMimakiJV34Record, EachVersionAddsItsFieldsAndFourHasTheLayoutOfThree) {
  struct Case {
    int version;
    std::string tail;
    int overprint, sendOverprint;
    const wchar_t* portParameter;
  };
  const Case cases[] = {
      {1, "", 1, 0, L""},
      {2, Int32(6) + Int32(1), 6, 1, L""},
      {3, Int32(6) + Int32(1) + Text("COM2") + Int32(4), 6, 1, L"COM2"},
      {4, Int32(6) + Int32(1) + Text("COM2") + Int32(4), 6, 1, L"COM2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string record = Text("CStrObMimakiJV34") + Int32(c.version) + FieldsOfVersion1() + c.tail;
    CStringA bytes(record + Int32(99));
    CReadMemoryStream stream(bytes);
    CStringA className;
    CStrOb::ReadString(&stream, className);
    CStrObMimakiJV34 jv34;
    jv34.Load(&stream);
    // A position equal to the record length shows each version reads only its own fields and
    // leaves the trailing 99 unread.
    EXPECT_EQ(stream.Position(), record.size());
    EXPECT_EQ(jv34.m_nAbsorbationFanLevel, 23);
    EXPECT_EQ(jv34.m_nReserved2, 25);
    EXPECT_EQ(jv34.m_nResolution2, 27);
    EXPECT_EQ(jv34.m_strModeList, L"3,68,4");
    EXPECT_EQ(jv34.m_nOverprint, c.overprint);
    EXPECT_EQ(jv34.m_bSendOverprint, c.sendOverprint);
    EXPECT_EQ(jv34.m_strPortParameter, c.portParameter);
  }
}

// The header is 20 bytes of class name (4-byte length plus 16 characters) and 4 bytes of version.
// So 24 + 23 * 4 is the offset of the 24th integer.
TEST(StrObMimakiJV34Record, SavesVersionFourAndRejectsFive) {
  CStrObMimakiJV34 jv34;
  const std::string record = SaveToBytes(jv34);
  EXPECT_EQ(record.substr(0, 24), Text("CStrObMimakiJV34") + Int32(4));
  // The reserved integers start as 0 and 4.
  EXPECT_EQ(record.substr(24 + 23 * 4, 8), Int32(0) + Int32(4));
  CStrObMimakiJV34 loaded;
  LoadFromBytes(loaded, record);
  EXPECT_EQ(SaveToBytes(loaded), record);

  kvx::test::ScopedLogCapture log;
  // Version 5 throws a CStringW.
  EXPECT_THROW(LoadFromBytes(loaded, Text("CStrObMimakiJV34") + Int32(5) + FieldsOfVersion1()), CStringW);
}

// Every log record must be a trace from StrObMimakiJV34. Version 2 has 27 + 3 + 2 = 32 fields,
// each traced with its own increasing source line, then a single end message.
TEST(StrObMimakiJV34Record, LoadTracesEachFieldItReadsAndItsEnd) {
  kvx::test::ScopedLogCapture log;
  CStrObMimakiJV34 jv34;
  LoadFromBytes(jv34, Text("CStrObMimakiJV34") + Int32(2) + FieldsOfVersion1() + Int32(6) + Int32(1));
  std::vector<int> lines;
  for (const LogRecord& record : log.sink().Records()) {
    ASSERT_EQ(record.level, DebugLevels::Trace);
    ASSERT_EQ(record.file, L"StrObMimakiJV34");
    lines.push_back(record.line);
    // The first 32 messages name the same line number their record carries; the 33rd is the end
    // message checked below.
    if (lines.size() < 33) {
      CStringW expected;
      expected.Format(L"CStrObMimakiJV34::Load: tracepoint %d\n", record.line);
      EXPECT_EQ(record.message, expected);
    }
  }
  // 32 fields of version 2, then the end.
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_EQ(log.sink().Records().back().message, L"CStrObMimakiJV34::Load: end\n");
  for (std::size_t i = 1; i < 32; ++i) EXPECT_GT(lines[i], lines[i - 1]);
}

// A tracepoint is logged before each field is read. So when the 28th field fails, 28 tracepoints
// remain and no end message appears, which identifies the field that broke.
TEST(StrObMimakiJV34Record, ADamagedRecordShowsTheLastFieldReached) {
  kvx::test::ScopedLogCapture log;
  CStrObMimakiJV34 jv34;
  std::string record = Text("CStrObMimakiJV34") + Int32(1);
  for (int i = 1; i <= 27; ++i) record += Int32(i);
  record += Int32(1000);  // m_strUserCommands: a length beyond the record
  EXPECT_ANY_THROW(LoadFromBytes(jv34, record));
  std::size_t tracepoints = 0;
  for (const LogRecord& entry : log.sink().Records()) {
    if (entry.message.Find(L"tracepoint") != -1) ++tracepoints;
  }
  EXPECT_EQ(tracepoints, 28u);  // the 28th field could not be read
  EXPECT_FALSE(log.Contains(L": end"));
}

}  // namespace
