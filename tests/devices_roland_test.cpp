// The Roland objects: the PJL text of CStrObRoland01 with its record, and
// the heater dialogue of CStrObRolandInitHeaters.
#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/devices/roland/StrObRoland01.h>
#include <kvxspooldata/devices/roland/StrObRolandInitHeaters.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "support/CommaLocale.h"
#include "support/FakeAbort.h"
#include "support/FakePort.h"
#include "support/FakeStatusSensor.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::SaveToBytes;
using kvx::test::Text;

// Returns the object's PJL text as a std::string, so the tests can compare it byte for byte.
std::string Pjl(CStrObRoland01& roland) { return roland.GetString().str(); }

// A template that shows every value it is given.
const char kFullTemplate[] = "MODE=%s X=%d Y=%d BIDI=%s PASS=%d LAYERS=%d FEED=%d DRY=%.1f FINAL=%d\\n";

// --- the PJL text ---

TEST(StrObRoland01Pjl, TemplateReceivesTheDescriptorAndTheSettings) {
  CStrObRoland01 roland;
  roland.m_strPJLTemplate = kFullTemplate;
  roland.m_nPassIndex = 5;  // 8 passes
  roland.m_nResolutionX = 540;
  roland.m_nResolutionY = 720;
  roland.m_bBidirectional = 1;
  roland.m_nDotMode = 3;
  roland.m_nOverprint = 2;
  roland.m_nFinalFeed = 55;
  roland.m_nScanInterval = 25;  // 2.5 in the template: a real division
  roland.m_nFinalDryTime = 3600;
  // The descriptor's 16p is 8 passes × 720 × the default pass factor 1 / 360, a fixed 360 rather
  // than the 540 of m_nResolutionX. BIDI prints ON for a set flag, and V stands for dot mode 3.
  EXPECT_EQ(Pjl(roland), "MODE=(540x720 16p B V) X=540 Y=720 BIDI=ON PASS=8 LAYERS=2 FEED=55 DRY=2.5 FINAL=3600\n");
}

TEST(StrObRoland01Pjl, DescriptorFollowsPassIndexResolutionFactorDirectionAndDot) {
  struct Case {
    int passIndex, resolutionY, factor, bidirectional, dotMode;
    const char* descriptor;
  };
  // The pass count is the index's pass number (0→1, 1→2, 2→3, 3→4, 4→6, 5→8, any other 0) ×
  // m_nResolutionY × m_nPassFactor / 360, keeping the whole part. For example, index 3 with Y 360
  // and factor 2 gives 4 × 360 × 2 / 360 = 8. The letters are U or B for direction and S, M, L, V
  // for dot modes 0 to 3.
  const Case cases[] = {
      {5, 720, 1, 0, 0, "(360x720 16p U S)"},
      {0, 720, 1, 1, 1, "(360x720 2p B M)"},
      {3, 360, 2, 0, 2, "(360x360 8p U L)"},
      {4, 540, 1, 1, 3, "(360x540 9p B V)"},
      {1, 100, 1, 0, 0, "(360x100 0p U S)"},    // 200 / 360, whole part
      {6, 720, 1, 0, 0, "(360x720 0p U S)"},    // an unknown index has no passes
      {-1, 720, 1, 0, 0, "(360x720 0p U S)"},
      {2, -720, 1, 0, 0, "(360x-720 -6p U S)"},  // truncated towards zero
      {0, 720, 1, 0, 4, "(360x720 2p U )"},     // an unknown dot mode has no letter
      {0, 720, 1, 7, -1, "(360x720 2p B )"},    // any non-zero flag is bidirectional
      // No overflow: 8 x (2^31 - 1)^2 / 360, printed in full.
      {5, INT_MAX, INT_MAX, 0, 0, "(360x2147483647 102481911425164902p U S)"},
      {5, INT_MIN, INT_MAX, 0, 0, "(360x-2147483648 -102481911472886761p U S)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descriptor);
    kvx::test::ScopedLogCapture log;
    CStrObRoland01 roland;
    // A lone %s makes the whole output exactly the descriptor.
    roland.m_strPJLTemplate = "%s";
    roland.m_nPassIndex = c.passIndex;
    roland.m_nResolutionX = 360;
    roland.m_nResolutionY = c.resolutionY;
    roland.m_nPassFactor = c.factor;
    roland.m_bBidirectional = c.bidirectional;
    roland.m_nDotMode = c.dotMode;
    EXPECT_EQ(Pjl(roland), c.descriptor);
    // Only a dot mode outside 0 to 3 is logged.
    EXPECT_EQ(log.Contains(L"dot mode"), c.dotMode < 0 || c.dotMode > 3);
  }
}

TEST(StrObRoland01Pjl, EachSettingAppendsItsLine) {
  struct Case {
    const char* what;
    std::function<void(CStrObRoland01&)> set;
    const char* text;
  };
  // Calibration prints two decimals, so -0.125 comes out as -0.12. Cleaning mode 2 with 30 minutes
  // gives 30 × 60 = 1800 seconds and mode − 1 = 1, and the int extremes print 128849018820 and
  // -2147483649, so both values are worked out beyond int range. Suction modes 1, 2 and 3 give 0,
  // 1 and D followed by the value. The pass-mask line needs both IPC flags, and the
  // compatible-mode line only ever follows it.
  const Case cases[] = {
      {"nothing", [](CStrObRoland01&) {}, ""},
      {"calibration", [](CStrObRoland01& r) { r.m_bSendCalibration = 1; r.m_dCalibration = 1.5; },
       "@PJL SET CALIBRATION = 1.50\n"},
      {"negative calibration", [](CStrObRoland01& r) { r.m_bSendCalibration = 1; r.m_dCalibration = -0.125; },
       "@PJL SET CALIBRATION = -0.12\n"},
      {"feed speed", [](CStrObRoland01& r) { r.m_bSendFeedSpeed = 1; }, "@PJL SET FEEDSPEED = 30\n"},
      {"scan speed", [](CStrObRoland01& r) { r.m_bSendScanSpeed = 1; r.m_nScanSpeed = 800; },
       "@PJL SET SCANSPEED = 800\n"},
      {"cleaning soft every 30 minutes",
       [](CStrObRoland01& r) { r.m_nCleaningMode = 2; r.m_nCleaningInterval = 30; },
       "@PJL SET CLEANINGWHILEPRINTING=1800,1\n"},
      {"cleaning beyond an int",
       [](CStrObRoland01& r) { r.m_nCleaningMode = INT_MIN; r.m_nCleaningInterval = INT_MAX; },
       "@PJL SET CLEANINGWHILEPRINTING=128849018820,-2147483649\n"},
      {"cleaning from the panel", [](CStrObRoland01& r) { r.m_nCleaningInterval = 30; }, ""},
      {"suction normal", [](CStrObRoland01& r) { r.m_nSuctionMode = 1; }, "@PJL SET PRINTINGVACUUMPOWER=0\n"},
      {"suction strong", [](CStrObRoland01& r) { r.m_nSuctionMode = 2; }, "@PJL SET PRINTINGVACUUMPOWER=1\n"},
      {"suction user 40", [](CStrObRoland01& r) { r.m_nSuctionMode = 3; r.m_nSuctionValue = 40; },
       "@PJL SET PRINTINGVACUUMPOWER=D40\n"},
      {"an unknown suction mode", [](CStrObRoland01& r) { r.m_nSuctionMode = 4; }, ""},
      {"a negative suction mode", [](CStrObRoland01& r) { r.m_nSuctionMode = -1; }, ""},
      {"IPC", [](CStrObRoland01& r) { r.m_bIPCAvailable = 1; r.m_bUseIPC = 1; }, "@PJL SET PASSMASK=1,10\n"},
      {"IPC in the compatible mode",
       [](CStrObRoland01& r) { r.m_bIPCAvailable = 1; r.m_bUseIPC = 1; r.m_nCompatibleMode = 2; r.m_nIPCPattern = 3; },
       "@PJL SET PASSMASK=3,10\n@PJL SET COMPATIBLEMODE=1\n"},
      {"the compatible mode without IPC", [](CStrObRoland01& r) { r.m_bIPCAvailable = 1; r.m_nCompatibleMode = 2; },
       ""},
      {"IPC chosen where the printer has none", [](CStrObRoland01& r) { r.m_bUseIPC = 1; r.m_nCompatibleMode = 2; },
       ""},
      {"all in order",
       [](CStrObRoland01& r) {
         // Unset values take their defaults: calibration 0.00, feed 30, scan 250, cleaning 0,0 and
         // IPC pattern 1. The lines always come in this order.
         r.m_bSendCalibration = 1;
         r.m_bSendFeedSpeed = 1;
         r.m_bSendScanSpeed = 1;
         r.m_nCleaningMode = 1;
         r.m_nSuctionMode = 2;
         r.m_bIPCAvailable = 1;
         r.m_bUseIPC = 1;
       },
       "@PJL SET CALIBRATION = 0.00\n@PJL SET FEEDSPEED = 30\n@PJL SET SCANSPEED = 250\n"
       "@PJL SET CLEANINGWHILEPRINTING=0,0\n@PJL SET PRINTINGVACUUMPOWER=1\n@PJL SET PASSMASK=1,10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvx::test::ScopedLogCapture log;
    CStrObRoland01 roland;  // an empty template
    c.set(roland);
    EXPECT_EQ(Pjl(roland), c.text);
    // Only a suction mode outside 0 to 3 is logged, so the default mode counts as in range.
    EXPECT_EQ(log.Contains(L"suction mode"), roland.m_nSuctionMode < 0 || roland.m_nSuctionMode > 3);
  }
}

TEST(StrObRoland01Pjl, LinesFollowTheTemplateWithItsEscapesTurnedIntoBytes) {
  kvx::test::ScopedLogCapture log;
  CStrObRoland01 roland;
  // A refused template suppresses the whole text, the feed-speed line included.
  roland.m_strPJLTemplate = "\\033%%-12345X@PJL ENTER LANGUAGE=RTL\\x0a@PJL SET DRY=%5$d";  // positional: refused
  roland.m_bSendFeedSpeed = 1;
  EXPECT_EQ(Pjl(roland), "");
  // The \\033 and \\x0a escapes become single bytes and %% becomes one percent sign. The
  // descriptor of an otherwise untouched object is (0x0 0p U S).
  roland.m_strPJLTemplate = "\\033%%-12345X@PJL JOB MODE=\"%s\"\\x0a";
  EXPECT_EQ(Pjl(roland), "\x1b%-12345X@PJL JOB MODE=\"(0x0 0p U S)\"\n@PJL SET FEEDSPEED = 30\n");
}

TEST(StrObRoland01Pjl, RefusedTemplateGivesNoPjlAtAll) {
  struct Case {
    const char* what;
    const char* pjlTemplate;
  };
  // Every case gives no PJL and an Error record naming the class. The causes are a conversion that
  // does not match the value order (descriptor text, X, Y, direction text, three ints, the real, a
  // final int), more than nine conversions, star or positional arguments, a long-integer length, a
  // trailing lone percent, or a width or precision of 513 or more.
  const Case cases[] = {
      {"%n", "%s%n"},
      {"%d in place of the descriptor", "%d"},
      {"%s in place of a number", "%s %s"},
      {"%d in place of the real", "%s%d%d%s%d%d%d%d"},
      {"ten conversions", "%s%d%d%s%d%d%d%f%d%d"},
      {"a star", "%s %*d"},
      {"a positional argument", "%1$s"},
      {"a long integer", "%s %ld"},
      {"a lone percent at the end", "%s %"},
      {"a width of gigabytes", "%8888888888888888888888888s"},
      {"a width above the bound", "%513s"},
      {"a precision above the bound", "%s%d%d%s%d%d%d%.513f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvx::test::ScopedLogCapture log;
    CStrObRoland01 roland;
    roland.m_strPJLTemplate = c.pjlTemplate;
    roland.m_bSendScanSpeed = 1;
    roland.m_nSuctionMode = 1;
    EXPECT_EQ(Pjl(roland), "");
    bool named = false;
    for (const LogRecord& record : log.sink().Records()) {
      if (record.level == DebugLevels::Error && record.message.Find(L"CStrObRoland01") >= 0) named = true;
    }
    EXPECT_TRUE(named);
  }
}

TEST(StrObRoland01Pjl, AcceptedTemplatesMayUseFewerValuesAndReadTheRealAsLf) {
  struct Case {
    const char* pjlTemplate;
    const char* text;
  };
  // The %i%x%s%u%hd%o%e%X case traces as follows: the descriptor, 300, 600 in hex as 258, OFF, 2
  // passes, 0, 0, the real as 5.000000e-01, and 0. Meanwhile %lf is accepted as the real.
  const Case cases[] = {
      {"@PJL ENTER LANGUAGE=RTL\\n", "@PJL ENTER LANGUAGE=RTL\n"},
      {"%s %d", "(300x600 3p U S) 300"},
      {"%-20s|", "(300x600 3p U S)    |"},
      {"%s%d%d%s%d%d%d%lf%d", "(300x600 3p U S)300600OFF2000.5000000"},
      {"%s%i%x%s%u%hd%o%e%X", "(300x600 3p U S)300258OFF2005.000000e-010"},
      {"100%% %s", "100% (300x600 3p U S)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pjlTemplate);
    CStrObRoland01 roland;
    roland.m_strPJLTemplate = c.pjlTemplate;
    // Index 1 is 2 passes, so the descriptor shows 2 × 600 / 360 = 3p.
    roland.m_nPassIndex = 1;
    roland.m_nResolutionX = 300;
    roland.m_nResolutionY = 600;
    // The real is the scan interval divided by ten, so 5 gives 0.5.
    roland.m_nScanInterval = 5;
    EXPECT_EQ(Pjl(roland), c.text);
  }
}

TEST(StrObRoland01Pjl, SkippingTheTemplateLeavesOnlyTheLines) {
  CStrObRoland01 source;
  source.m_bSkipTemplate = 1;
  // CopyData carries the skip switch over, so this %n template, which would otherwise be refused,
  // is never looked at.
  source.m_strPJLTemplate = "%n";  // not even checked
  CStrObRoland01 roland;
  roland.CopyData(source);
  EXPECT_EQ(roland.m_bSkipTemplate, 1);
  EXPECT_EQ(Pjl(roland), "");  // every switch off: no raw data at all
  roland.m_nSuctionMode = 3;
  roland.m_nSuctionValue = 40;
  EXPECT_EQ(Pjl(roland), "@PJL SET PRINTINGVACUUMPOWER=D40\n");
}

TEST(StrObRoland01Pjl, RawDataIsThePjlAndTheSameAtEveryCall) {
  CStrObRoland01 roland;
  roland.m_strPJLTemplate = kFullTemplate;
  roland.m_bSendCalibration = 1;
  const std::string first = Pjl(roland);
  CReadByteStream* raw = nullptr;
  // The raw stream holds exactly the bytes of GetString, and calling GetString again gives the
  // same text.
  roland.GetReadByteStream(raw);
  std::string bytes(raw->GetSize(), '\0');
  raw->ReadBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
  EXPECT_EQ(bytes, first);
  EXPECT_EQ(Pjl(roland), first);
}

// A host that has set a locale with a decimal comma still gets a decimal
// point in the PJL: in the calibration line and in the template's real.
TEST(StrObRoland01Pjl, NumbersHaveADecimalPointWhateverTheLocale) {
  kvx::test::ScopedCommaDecimalLocale comma;
  // The test is skipped, not failed, where the host has no such locale.
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  CStrObRoland01 roland;
  roland.m_strPJLTemplate = "%s%d%d%s%d%d%d DRY=%.1f\\n";
  // A scan interval of 15 gives DRY=1.5 through %.1f.
  roland.m_nScanInterval = 15;
  roland.m_bSendCalibration = 1;
  roland.m_dCalibration = 1.5;
  const std::string pjl = Pjl(roland);
  EXPECT_NE(pjl.find(" DRY=1.5\n"), std::string::npos) << pjl;
  // Everything after the first newline is only the calibration line, so the template produced
  // exactly one line.
  EXPECT_EQ(pjl.substr(pjl.find('\n') + 1), "@PJL SET CALIBRATION = 1.50\n");
}

// --- the record ---

// Fields 1 to 24 of a record: the template "T", then the integers and reals
// with their place number.
std::string FieldsOfVersion1() {
  std::string fields = Text("T");
  for (int i = 2; i <= 24; ++i) {
    // Fields 10 to 12 are the three reals, written as the 8 raw bytes of a double in host byte
    // order. Every other field is a 32-bit int equal to its place number.
    if (i >= 10 && i <= 12) {
      const double value = i;
      std::string bytes(8, '\0');
      std::memcpy(bytes.data(), &value, 8);
      fields += bytes;
    } else {
      fields += Int32(i);
    }
  }
  return fields;
}

TEST(StrObRoland01Record, SavesVersionThreeWithFieldsOneToTwentyNineAndAReservedZero) {
  CStrObRoland01 roland;
  roland.m_strPJLTemplate = "T";
  roland.m_nCompatibleMode = 29;
  const std::string record = SaveToBytes(roland);
  const std::string head = Text("CStrObRoland01") + Int32(3);
  ASSERT_EQ(record.substr(0, head.size()), head);
  // The template, 25 integers, 3 reals, then field 30.
  EXPECT_EQ(record.size(), head.size() + (4 + 1) + 25 * 4 + 3 * 8 + 4);
  // Field 29 is m_nCompatibleMode, set to 29 so its place can be seen. The reserved field 30 is
  // saved as zero.
  EXPECT_EQ(record.substr(record.size() - 8), Int32(29) + Int32(0));

  CStrObRoland01 loaded;
  LoadFromBytes(loaded, record);
  // Loading the saved record and saving it again gives identical bytes.
  EXPECT_EQ(SaveToBytes(loaded), record);
}

TEST(StrObRoland01Record, VersionsReadTheirFieldsAndNeverTheReservedOne) {
  struct Case {
    int version;
    std::string tail;
    std::size_t unread;  // bytes left for whatever follows
    int useIPC, compatibleMode;
  };
  // Version 1 stops at field 24 and leaves m_bUseIPC at 0 and m_nCompatibleMode at 1. Version 2
  // adds fields 25 to 28, with field 25 as m_bUseIPC. Version 3 adds field 29 and leaves field
  // 30's 4 bytes in the stream.
  const Case cases[] = {
      {1, "", 0, 0, 1},
      {2, Int32(25) + Int32(26) + Int32(27) + Int32(28), 0, 25, 1},
      {3, Int32(25) + Int32(26) + Int32(27) + Int32(28) + Int32(29) + Int32(30), 4, 25, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string record = Text("CStrObRoland01") + Int32(c.version) + FieldsOfVersion1() + c.tail;
    CStringA bytes(record);
    CReadMemoryStream stream(bytes);
    CStringA className;
    // The class name is read off first because Load starts at the version.
    CStrOb::ReadString(&stream, className);
    CStrObRoland01 roland;
    // The switch is set beforehand so the test shows that loading clears it.
    roland.m_bSkipTemplate = 1;
    roland.Load(&stream);
    // The bytes past the stream's position are those the load did not read.
    EXPECT_EQ(record.size() - stream.Position(), c.unread);
    EXPECT_EQ(roland.m_strPJLTemplate, "T");
    EXPECT_EQ(roland.m_nPassIndex, 2);
    // Fields 10 and 12 are m_dCalibration and m_dCalibrationStep, and field 24 is m_nSuctionValue.
    EXPECT_EQ(roland.m_dCalibration, 10.0);
    EXPECT_EQ(roland.m_dCalibrationStep, 12.0);
    EXPECT_EQ(roland.m_nSuctionValue, 24);
    EXPECT_EQ(roland.m_bUseIPC, c.useIPC);
    EXPECT_EQ(roland.m_nCompatibleMode, c.compatibleMode);
    EXPECT_EQ(roland.m_bSkipTemplate, 0);
  }
}

TEST(StrObRoland01Record, VersionFourIsRejected) {
  kvx::test::ScopedLogCapture log;
  CStrObRoland01 roland;
  try {
    LoadFromBytes(roland, Text("CStrObRoland01") + Int32(4) + FieldsOfVersion1());
    FAIL() << "a version 4 record was accepted";
  } catch (const CStringW& message) {
    EXPECT_NE(message.Find(L"CStrObRoland01::Load"), -1) << message.GetString();
    EXPECT_NE(message.Find(L"expected version is 3; actual is 4"), -1) << message.GetString();
  }
}

TEST(StrObRoland01Record, CopyDataTakesTheRecordAndTheSkipSwitchFromTheSameClassOnly) {
  CStrObRoland01 source;
  source.m_strPJLTemplate = "@PJL %s";
  source.m_nReserved = 16;
  source.m_dCalibrationLimit = 1.0;
  source.m_nCompatibleMode = 2;
  source.m_bSkipTemplate = 1;
  source.m_strJournal = L"not copied";
  CStrObRoland01 target;
  target.CopyData(source);
  // Every saved field, m_nReserved and m_dCalibrationLimit included, matches after the copy, while
  // m_strJournal is left out.
  EXPECT_EQ(SaveToBytes(target), SaveToBytes(source));
  EXPECT_EQ(target.m_bSkipTemplate, 1);
  EXPECT_TRUE(target.m_strJournal.IsEmpty());

  CStrObWait other;
  CStrObRoland01 untouched;
  untouched.CopyData(other);
  // CopyData from an object of another class changes nothing, so the target saves like a new
  // object.
  EXPECT_EQ(SaveToBytes(untouched), SaveToBytes(*std::make_unique<CStrObRoland01>()));
}

TEST(StrObRoland01Record, OnePageWithItsDialog) {
  CStrObRoland01 roland;
  EXPECT_EQ(roland.GetNumPropertyPage(), 1);
  std::unique_ptr<COVUIPropertyPage> page(roland.CreatePropertyPage(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetDialogId(), 20737u);
  // An index past the single page returns null.
  EXPECT_EQ(roland.CreatePropertyPage(1), nullptr);
}

// --- the heater dialogue ---

class RolandHeatersTest : public ::testing::Test {
 protected:
  RolandHeatersTest() { heaters_.m_vecHeaterCommand = {0x1B, 0x48, 0x01}; }

  int Run(IStatusSensor* sensor, IPort* port, CAbortable* abort) {
    return heaters_.DoStatusSensorCommunication(sensor, port, abort);
  }

  // Collects the SetStatusText texts in call order. The dialogue sets the waiting text and later
  // clears it with an empty one.
  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : port_.calls) {
      if (call.name == "SetStatusText") texts.push_back(call.bytes);
    }
    return texts;
  }

  kvx::test::ScopedHostFakes host_;
  kvx::test::ScopedLogCapture log_;
  kvx::test::FakePort port_;
  kvx::test::FakeStatusSensor sensor_;
  CStrObRolandInitHeaters heaters_;
};

TEST_F(RolandHeatersTest, WritesTheCommandAndWaitsUntilTheHeatersAreReady) {
  // The sensor answers not ready three times, then ready. That means four queries with three
  // sleeps of 50 between them.
  sensor_.heatersReady = {0, 0, 0, 1};
  kvx::test::FakeAbort abort;
  EXPECT_EQ(Run(&sensor_, &port_, &abort), 1);
  EXPECT_EQ(port_.written, "\x1bH\x01");
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"- Waiting for heaters", ""}));
  EXPECT_EQ(host_.clock().sleeps, (std::vector<DWORD>{50, 50, 50}));
  EXPECT_EQ(sensor_.Calls("AreHeatersReady"), 4);
  EXPECT_EQ(abort.polls, 4);  // once before the wait, once after each sleep
  // The port mode is read first, then the command is written, and then the status text is set and
  // cleared.
  EXPECT_EQ(port_.CallNames(), (std::vector<std::string>{"GetPortMode", "Write", "SetStatusText", "SetStatusText"}));
}

TEST_F(RolandHeatersTest, ReadyHeatersNeedNoWait) {
  // With the sensor's default answer and no abort object, the wait ends at once without a sleep.
  EXPECT_EQ(Run(&sensor_, &port_, nullptr), 1);
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"- Waiting for heaters", ""}));
  EXPECT_TRUE(host_.clock().sleeps.empty());
}

TEST_F(RolandHeatersTest, AbortDuringTheWaitClearsTheStatusAndStops) {
  sensor_.heatersReady = {0};  // never ready
  // The abort answers from its third poll. The poll before the wait and the one after the first
  // sleep pass, and the one after the second sleep stops the dialogue, so two sleeps happen.
  kvx::test::FakeAbort abort(3);
  EXPECT_EQ(Run(&sensor_, &port_, &abort), 0);
  EXPECT_EQ(heaters_.GetAbortReason(), L"User aborted waiting for heaters");
  // The status text is cleared even when the wait is aborted.
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"- Waiting for heaters", ""}));
  EXPECT_EQ(host_.clock().sleeps.size(), 2u);
  EXPECT_TRUE(log_.Contains(L"User aborted waiting for heaters."));
}

TEST_F(RolandHeatersTest, PortModeOneGoesOnAtOnce) {
  // Port mode 1 returns 1 at once: no write, no status text and no sensor query. The abort object
  // is never polled, so its abort from the first poll goes unseen.
  port_.portMode = 1;
  kvx::test::FakeAbort aborted(1);
  EXPECT_EQ(Run(&sensor_, &port_, &aborted), 1);
  EXPECT_EQ(port_.CountCalls("Write"), 0);
  EXPECT_TRUE(StatusTexts().empty());
  EXPECT_EQ(sensor_.Calls("AreHeatersReady"), 0);
  EXPECT_EQ(aborted.polls, 0);
}

TEST_F(RolandHeatersTest, EmptyCommandWritesNothingAndShowsNothing) {
  // An empty command skips the write, the status text and the wait, yet the abort is still polled.
  // With an abort from the first poll, the same call returns 0.
  heaters_.m_vecHeaterCommand.clear();
  sensor_.heatersReady = {0};
  EXPECT_EQ(Run(&sensor_, &port_, nullptr), 1);
  EXPECT_EQ(port_.CountCalls("Write"), 0);
  EXPECT_TRUE(StatusTexts().empty());
  EXPECT_EQ(sensor_.Calls("AreHeatersReady"), 0);

  kvx::test::FakeAbort aborted(1);
  EXPECT_EQ(Run(&sensor_, &port_, &aborted), 0);
  EXPECT_EQ(heaters_.GetAbortReason(), L"User aborted waiting for heaters");
}

TEST_F(RolandHeatersTest, OnlyAWriteResultOfZeroFails) {
  // Any non-zero write result passes, even with no byte accepted.
  port_.writeAnswers = {{.result = 2, .accepted = 0}};  // odd, but not 0
  EXPECT_EQ(Run(&sensor_, &port_, nullptr), 1);

  port_.writeAnswers = {{.result = 0, .accepted = 0}};
  EXPECT_EQ(Run(&sensor_, &port_, nullptr), 0);
  EXPECT_EQ(heaters_.GetAbortReason(), L"Writing to port failed");
}

// Each way the dialogue stops: its reason from the string table and a trace
// line naming the function.
TEST_F(RolandHeatersTest, EveryStopCarriesItsReason) {
  struct Case {
    const char* what;
    bool port, sensor;
    int writeResult;
    int abortFromPoll;
    const wchar_t* reason;
    const wchar_t* trace;
  };
  // A missing port is reported before a missing sensor. A failed write is reported instead of the
  // abort that the first poll would give.
  const Case cases[] = {
      {"no port", false, true, 1, 0, L"Port not available", L"Port was missing."},
      {"no port and no sensor", false, false, 1, 0, L"Port not available", L"Port was missing."},
      {"no sensor", true, false, 1, 0, L"Status monitor not available", L"Status sensor was missing."},
      {"a failed write", true, true, 0, 1, L"Writing to port failed", L"Writing to port failed."},
      {"aborted before the wait", true, true, 1, 1, L"User aborted waiting for heaters",
       L"User aborted waiting for heaters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.sink().Clear();
    kvx::test::FakePort port;
    port.writeAnswers = {{.result = c.writeResult, .accepted = 3}};
    kvx::test::FakeAbort abort(c.abortFromPoll);
    EXPECT_EQ(Run(c.sensor ? &sensor_ : nullptr, c.port ? &port : nullptr, &abort), 0);
    EXPECT_EQ(heaters_.GetAbortReason(), c.reason);
    bool traced = false;
    for (const LogRecord& record : log_.sink().Records()) {
      // The trace must be at Trace level, start with the function name and "[", and contain the
      // case's text.
      if (record.level == DebugLevels::Trace && record.message.Find(c.trace) >= 0 &&
          record.message.Find(L"CStrObRolandInitHeaters::DoStatusSensorCommunication[") == 0) {
        traced = true;
      }
    }
    EXPECT_TRUE(traced);
    // The command is written before the abort is checked.
    EXPECT_EQ(port.CountCalls("Write"), c.port && c.sensor ? 1 : 0);
  }
}

TEST(StrObRolandInitHeaters, RecordHoldsTheCommandAsHexadecimalText) {
  CStrObRolandInitHeaters heaters;
  heaters.m_vecHeaterCommand = {0x1B, 0x00, 0xFF};
  const std::string record = SaveToBytes(heaters);
  // The command is stored under version 1 as upper-case hex text, two digits per byte, so 0x00 is
  // kept as 00.
  EXPECT_EQ(record, Text("CStrObRolandInitHeaters") + Int32(1) + Text("1B00FF"));
  CStrObRolandInitHeaters loaded;
  LoadFromBytes(loaded, record);
  EXPECT_EQ(loaded.m_vecHeaterCommand, heaters.m_vecHeaterCommand);

  kvx::test::ScopedLogCapture log;
  // A version 2 record is refused with a CStringW.
  EXPECT_THROW(LoadFromBytes(loaded, Text("CStrObRolandInitHeaters") + Int32(2) + Text("")), CStringW);

  CStrObRolandInitHeaters copy;
  // CopyData carries the command bytes over.
  copy.CopyData(heaters);
  EXPECT_EQ(copy.m_vecHeaterCommand, heaters.m_vecHeaterCommand);
}

TEST(StrObRolandInitHeaters, AsksForTheStatusDialogueAndHasNoRawData) {
  CStrObRolandInitHeaters heaters;
  heaters.m_vecHeaterCommand = {0x41};
  // The object asks only for the status dialogue, names status monitor 5 as its default, hands out
  // empty raw data and has no property page.
  EXPECT_EQ(heaters.NeedsStatusCommunication(), 1);
  EXPECT_EQ(heaters.NeedsPortCommunication(), 0);
  EXPECT_EQ(heaters.GetStatusMonitorDefaultID(), 5);
  CReadByteStream* raw = nullptr;
  heaters.GetReadByteStream(raw);
  EXPECT_EQ(raw->GetSize(), 0u);
  EXPECT_EQ(heaters.GetNumPropertyPage(), 0);
}

}  // namespace
