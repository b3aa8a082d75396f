// The Mimaki CJV150/300 and CJV300 Plus: one implementation; their runs
// differ in "GR", the heater timer and the order of the commands. Their
// records, with the levels corrected while loading.
#include <kvxspooldata/devices/mimaki/StrObMimakiCJV150300.h>
#include <kvxspooldata/devices/mimaki/StrObMimaki_C_JV300PLUS.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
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

// The "GR" block only the CJV150300 sends; its first byte 0x12 is the number of bytes after it, as
// in each block below.
const std::string kGr = Command("GR", {0x12, 0x00, 0x02, 0x02, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
// The default parameter blocks, each led by its own byte count; 0xFF appears to be the "not set"
// value the tests below use.
const std::string kQkDefault = Command("QK", {0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
const std::string kQpDefault = Command("QP", {0x0B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00});
const std::string kQcDefault = Command("QC", {0x0B, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
const std::string kQaDefault = Command("QA", {0x03, 0xFF, 0x00, 0x00});
// The common tail: QH with the default value 3, the user commands, then PO and PP.
const std::string kTail = Command("QH", {0x01, 0x03}) + "user" + Command("PO", {0x03, 0x00, 0x00, 0x00}) +
                          Command("PP", {0x03, 0xFF, 0xFF, 0xFF});

TEST(StrObMimakiCJVRaw, EachModelSendsItsCommandsInItsOwnOrder) {
  CStrObMimakiCJV150300 cjv;
  cjv.m_strUserCommandsHead = L"head";
  cjv.m_strUserCommands = L"user";
  // CJV150300 order: GR, QK, Q@, the head commands, QP, QC, QA, then the tail.
  EXPECT_EQ(Hex(FreshRun(cjv)),
            Hex(kGr + kQkDefault + Command("Q@", {0}) + "head" + kQpDefault + kQcDefault + kQaDefault + kTail));

  CStrObMimaki_C_JV300PLUS plus;
  plus.m_strUserCommandsHead = L"head";
  plus.m_strUserCommands = L"user";
  EXPECT_EQ(Hex(FreshRun(plus)),
            Hex(Command("Q@", {0}) + "head" + kQpDefault + kQkDefault + kQaDefault + kQcDefault + kTail));
}

TEST(StrObMimakiCJVRaw, HeaterCommandCarriesTheHeatersAndTheCJV150300sTimer) {
  CStrObMimakiCJV150300 cjv;
  cjv.m_bUseHeaterGlobal = 1;
  cjv.m_bUsePreHeater = 1;
  cjv.m_nPreHeaterTemp = 35;
  cjv.m_bUseAfterHeater = 1;
  // With the default timer -1 the last two heater bytes stay 0xFF; 45 is what the after heater
  // sends with only its use flag set.
  EXPECT_EQ(Hex(CommandParameters(FreshRun(cjv), "QK")), Hex(Bytes({35, 0, 45, 0xFF, 0xFF, 0xFF, 0xFF})));
  cjv.m_nHeaterTimer = 30;
  // A timer of 30 gives the bytes 0 and 30; a timer of 0 gives 0 and 0, which is still sent rather
  // than treated as "not set".
  EXPECT_EQ(Hex(CommandParameters(FreshRun(cjv), "QK")), Hex(Bytes({35, 0, 45, 0xFF, 0xFF, 0, 30})));
  cjv.m_nHeaterTimer = 0;
  EXPECT_EQ(Hex(CommandParameters(FreshRun(cjv), "QK")), Hex(Bytes({35, 0, 45, 0xFF, 0xFF, 0, 0})));

  // The CJV300 Plus has no timer: whatever the member holds, the printer keeps its own.
  CStrObMimaki_C_JV300PLUS plus;
  plus.m_nHeaterTimer = 30;
  // Only the timer is set here, and every heater byte stays 0xFF.
  EXPECT_EQ(Hex(CommandParameters(FreshRun(plus), "QK")), Hex(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})));
}

// The same settings give the same bytes on both models.
using Make = std::function<std::unique_ptr<CStrObMimakiCJV>()>;
// Factories for both models, so each test below checks that the same settings produce the same
// bytes on both.
const Make kModels[] = {[] { return std::make_unique<CStrObMimakiCJV150300>(); },
                        [] { return std::make_unique<CStrObMimaki_C_JV300PLUS>(); }};

TEST(StrObMimakiCJVRaw, QualityAbove1000IsTheHighSpeedVariantAnd1000ItselfIsNoByte) {
  struct Case {
    int quality;
    int passByte, flag;
  };
  for (const Make& make : kModels) {
    // qp[5] is the pass byte and qp[6] the high-speed flag. 1001 becomes pass 1 with flag 1 (1001
    // − 1000); 1000 and -2 give 0xFF with flag 0 and log that the value does not fit a byte.
    for (const Case& c :
         {Case{16, 16, 0}, Case{1000, 0xFF, 0}, Case{1001, 1, 1}, Case{1016, 16, 1}, Case{-2, 0xFF, 0}}) {
      SCOPED_TRACE(c.quality);
      kvx::test::ScopedLogCapture log;
      auto cjv = make();
      cjv->m_nQuality = c.quality;
      const std::string qp = CommandParameters(FreshRun(*cjv), "QP");
      EXPECT_EQ(static_cast<unsigned char>(qp[5]), c.passByte);
      EXPECT_EQ(static_cast<unsigned char>(qp[6]), c.flag);
      EXPECT_EQ(log.Contains(L"does not fit a byte"), c.passByte == 0xFF);
    }
  }
}

TEST(StrObMimakiCJVRaw, DryingCarriesTheSwitchedBytesAndTheTopBlowerWhenUsed) {
  for (const Make& make : kModels) {
    auto cjv = make();
    cjv->m_bCut = 1;
    cjv->m_bSendDryTimeScan = 1;
    cjv->m_nDryTimeScan = 50;
    cjv->m_bSendDryTimeEnd = 1;
    cjv->m_nDryTimeEnd = 260;
    cjv->m_bUseAbsorbationFan = 1;
    cjv->m_nAbsorbationFanLevel = 2;
    // The end dry time 260 is 0x0104 and goes out low byte first as 0x04, 0x01; the scan time is
    // 50, and the fan level 2.
    EXPECT_EQ(Hex(kvx::test::CommandBody(FreshRun(*cjv), "QC")),
              Hex(Bytes({11, 0xFF, 1, 50, 0x04, 0x01, 0xFF, 2, 0xFF, 0xFF, 0xFF, 0xFF})));
    cjv->m_bUseTopBlower = 1;
    cjv->m_nTopBlowerLevel = 1;
    // Using the top blower appends its level as a twelfth parameter byte and raises the count from
    // 11 to 12.
    EXPECT_EQ(Hex(kvx::test::CommandBody(FreshRun(*cjv), "QC")),
              Hex(Bytes({12, 0xFF, 1, 50, 0x04, 0x01, 0xFF, 2, 0xFF, 0xFF, 0xFF, 0xFF, 1})));
  }
}

TEST(StrObMimakiCJVRaw, HeadValueFESendsNoQH) {
  for (const Make& make : kModels) {
    auto cjv = make();
    cjv->m_nQhValue = 0xFE;
    const std::vector<std::string> letters = CommandLetters(FreshRun(*cjv));
    // 0xFE means QH is left out entirely; 0 sends QH with the single parameter 0.
    EXPECT_EQ(std::count(letters.begin(), letters.end(), "QH"), 0);
    cjv->m_nQhValue = 0;
    EXPECT_EQ(Hex(CommandParameters(FreshRun(*cjv), "QH")), Hex(Bytes({0})));
  }
}

TEST(StrObMimakiCJVRaw, WhiteInkLayeringIsSentForAPrinterWithWhiteInk) {
  struct Case {
    int layering;
    std::string parameters;
    int stored;
  };
  // Layering 1, 2 and 3 send the third byte as 0x01, 0x00 and 0xFE. Any value outside 0 to 3, such
  // as 5, -1 or INT_MIN, is stored back as 0, logged, and sent as all zeros.
  const Case cases[] = {
      {0, Bytes({0, 0, 0, 0, 0, 0}), 0},       {1, Bytes({1, 2, 0x01, 0, 0, 0}), 1},
      {2, Bytes({1, 2, 0x00, 0, 0, 0}), 2},    {3, Bytes({1, 2, 0xFE, 0, 0, 0}), 3},
      {5, Bytes({0, 0, 0, 0, 0, 0}), 0},       {-1, Bytes({0, 0, 0, 0, 0, 0}), 0},
      {INT_MIN, Bytes({0, 0, 0, 0, 0, 0}), 0},
  };
  for (const Make& make : kModels) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.layering);
      kvx::test::ScopedLogCapture log;
      auto cjv = make();
      cjv->m_nWhiteInk = 2;
      cjv->m_nWhiteLayering = c.layering;
      cjv->m_nWhiteLevel = 2;
      const std::string run = FreshRun(*cjv);
      EXPECT_EQ(CommandLetters(run).back(), "PL");
      EXPECT_EQ(Hex(CommandParameters(run, "PL")), Hex(c.parameters));
      // The run itself rewrites m_nWhiteLayering when the value is out of range.
      EXPECT_EQ(cjv->m_nWhiteLayering, c.stored);
      EXPECT_EQ(log.Contains(L"white layering"), c.stored != c.layering);
    }
    auto without = make();
    without->m_nWhiteLayering = 1;
    without->m_bUseWhiteInk = 1;
    // With m_nWhiteInk left at its default, setting m_bUseWhiteInk alone does not bring PL, so PP
    // stays last.
    EXPECT_EQ(CommandLetters(FreshRun(*without)).back(), "PP");
  }
}

TEST(StrObMimakiCJVRaw, FeedSpeedIsSentWhenSwitchedOn) {
  for (const Make& make : kModels) {
    auto cjv = make();
    cjv->m_nFeedSpeedValue = 150;
    // The feed speed value is ignored until its switch is on; then it fills the last PP byte.
    EXPECT_EQ(Hex(CommandParameters(FreshRun(*cjv), "PP")), Hex(Bytes({0xFF, 0xFF, 0xFF})));
    cjv->m_bSendFeedSpeed = 1;
    EXPECT_EQ(Hex(CommandParameters(FreshRun(*cjv), "PP")), Hex(Bytes({0xFF, 0xFF, 150})));
  }
}

// --- the record ---

// A record of the given version: the fields up to m_nAfterHeaterTemp hold
// their position, the vacuum level is given, then the fields of later
// versions as far as the version has them.
std::string Record(const char* className, int version, int vacuumLevel, int topBlowerLevel = 3) {
  // Ints 1 to 19 fill the fields up to m_nAfterHeaterTemp, so that field must load as 19. Version
  // 1 alone has four more ints (91 to 94) at this point.
  std::string record = Text(className) + Int32(version);
  for (int i = 1; i <= 19; ++i) record += Int32(i);
  if (version == 1) record += Int32(91) + Int32(92) + Int32(93) + Int32(94);
  // The vacuum level is the second int here, and "head" is the last of this group and loads into
  // m_strUserCommandsHead.
  record += Int32(1) + Int32(vacuumLevel) + Int32(6) + Text("1004,8") + Int32(720) + Int32(720) + Text("user") +
            Int32(2) + Int32(1) + Int32(3) + Int32(1) + Int32(1) + Text("head");
  // Each later version appends its own fields: feed speed, port parameter, top blower, QH value,
  // and heater timer.
  if (version >= 2) record += Int32(1) + Int32(120) + Text("reserved");
  if (version >= 3) record += Text("COM1") + Int32(5);
  if (version >= 4) record += Int32(1) + Int32(topBlowerLevel);
  if (version >= 5) record += Int32(0xFE);
  if (version >= 6) record += Int32(15);
  return record;
}

TEST(StrObMimakiCJVRecord, EachVersionReadsItsFields) {
  for (int version = 1; version <= 6; ++version) {
    SCOPED_TRACE(version);
    CStrObMimakiCJV150300 cjv;
    const std::string record = Record("CStrObMimakiCJV150300", version, 2);
    // One extra int after the record, so the position check shows Load stops exactly at the
    // record's end.
    CStringA bytes(record + Int32(99));
    CReadMemoryStream stream(bytes);
    CStringA className;
    // The class name is read off first, because Load starts after it.
    CStrOb::ReadString(&stream, className);
    cjv.Load(&stream);
    EXPECT_EQ(stream.Position(), record.size());
    EXPECT_EQ(cjv.m_nAfterHeaterTemp, 19);
    EXPECT_EQ(cjv.m_nAbsorbationFanLevel, 2);
    EXPECT_EQ(cjv.m_strUserCommandsHead, L"head");
    EXPECT_EQ(cjv.m_nFeedSpeedValue, version >= 2 ? 120 : 0);
    EXPECT_EQ(cjv.m_nPortParameter, version >= 3 ? 5 : 0);
    EXPECT_EQ(cjv.m_bUseTopBlower, version >= 4 ? 1 : 0);
    // Fields absent from older versions keep their defaults: QH 3 and heater timer -1.
    EXPECT_EQ(cjv.m_nQhValue, version >= 5 ? 0xFE : 3);
    EXPECT_EQ(cjv.m_nHeaterTimer, version >= 6 ? 15 : -1);
    // Saved bytes are compared only for version 6, the newest layout this class accepts.
    if (version == 6) {
      EXPECT_EQ(SaveToBytes(cjv), record);
    }
  }
}

TEST(StrObMimakiCJVRecord, TheCJV300PlusHasNoHeaterTimerAndStopsAtVersionFive) {
  CStrObMimaki_C_JV300PLUS plus;
  const std::string record = Record("CStrObMimaki_C_JV300PLUS", 5, 1);
  LoadFromBytes(plus, record);
  EXPECT_EQ(SaveToBytes(plus), record);
  EXPECT_EQ(plus.m_nQhValue, 0xFE);

  kvx::test::ScopedLogCapture log;
  try {
    // The Plus accepts up to version 5; a version 6 record throws a CStringW that names the
    // function and both versions.
    LoadFromBytes(plus, Record("CStrObMimaki_C_JV300PLUS", 6, 1));
    FAIL() << "a version 6 record was accepted";
  } catch (const CStringW& message) {
    EXPECT_NE(message.Find(L"CStrObMimaki_C_JV300PLUS::Load"), -1) << message.GetString();
    EXPECT_NE(message.Find(L"expected version is 5; actual is 6"), -1) << message.GetString();
  }
  CStrObMimakiCJV150300 cjv;
  EXPECT_THROW(LoadFromBytes(cjv, Record("CStrObMimakiCJV150300", 7, 1)), CStringW);
}

TEST(StrObMimakiCJVRecord, LevelsAboveThreeAreCorrectedWithAWarning) {
  struct Case {
    int version, vacuum, topBlower;
    int vacuumLoaded, topBlowerLoaded;
    std::vector<const wchar_t*> warnings;
  };
  // Levels above 3 are clamped to 3 with one warning each; -1 and 0 load unchanged and without a
  // warning.
  const Case cases[] = {
      {6,
       4,
       3,
       3,
       3,
       {L"!!!CStrObMimakiCJV150300::Load: Vacuum strength cannot be higher than 3. Value is corrected "
        L"from 4 to 3"}},
      {6,
       3,
       9,
       3,
       3,
       {L"!!!CStrObMimakiCJV150300::Load: Top blower strength cannot be higher than 3. Value is "
        L"corrected from 9 to 3"}},
      {6, -1, 0, -1, 0, {}},
      {3, 7, 9, 3, 3, {L"Vacuum strength"}},  // no top blower stored: it keeps its default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vacuum << " " << c.topBlower);
    kvx::test::ScopedLogCapture log;
    CStrObMimakiCJV150300 cjv;
    LoadFromBytes(cjv, Record("CStrObMimakiCJV150300", c.version, c.vacuum, c.topBlower));
    EXPECT_EQ(cjv.m_nAbsorbationFanLevel, c.vacuumLoaded);
    EXPECT_EQ(cjv.m_nTopBlowerLevel, c.topBlowerLoaded);
    const auto records = log.sink().Records();
    // The warning count must match exactly, so a clean load must log nothing at all.
    ASSERT_EQ(records.size(), c.warnings.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].level, DebugLevels::Warning);
      EXPECT_NE(records[i].message.Find(c.warnings[i]), -1) << records[i].message.GetString();
    }
  }
}

TEST(StrObMimakiCJVRecord, DefaultsAndCopy) {
  CStrObMimakiCJV150300 cjv;
  EXPECT_EQ(cjv.m_nTopBlowerLevel, 3);
  EXPECT_EQ(cjv.m_nQhValue, 3);
  EXPECT_EQ(cjv.m_nHeaterTimer, -1);
  EXPECT_EQ(cjv.m_nAbsorbationFanLevel, 3);
  EXPECT_EQ(cjv.m_nFeedSpeedValue, 0);
  cjv.m_nHeaterTimer = 5;
  cjv.m_strUserCommandsHead = L"H";
  CStrObMimakiCJV150300 copy;
  copy.CopyData(cjv);
  // CopyData into the same class copies every saved field.
  EXPECT_EQ(SaveToBytes(copy), SaveToBytes(cjv));
  // Another model of the same implementation is another class.
  CStrObMimaki_C_JV300PLUS plus;
  // CopyData from the other model copies nothing, so the head commands stay empty.
  plus.CopyData(cjv);
  EXPECT_TRUE(plus.m_strUserCommandsHead.IsEmpty());
}

}  // namespace
