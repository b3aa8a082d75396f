// The command runs of the Epson F6000, GS6000, S30600 and S40600: the
// prologue, the job's names byte for byte, each printer's settings and the
// page setup.
#include <kvxspooldata/devices/epson/StrObEpsonF6000.h>
#include <kvxspooldata/devices/epson/StrObEpsonGS6000.h>
#include <kvxspooldata/devices/epson/StrObEpsonS30600.h>
#include <kvxspooldata/devices/epson/StrObEpsonS40600.h>
#include <kvxspooldata/services/CommandText.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "support/EpsonRun.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::EpsonRun;
using kvx::test::Hex;
using kvx::test::PageSetupBytes;
using kvx::test::ParseEpsonRun;
using kvx::test::RawBytes;
using kvx::test::Remote;


// Fails the test on a parse error but still returns the run, so later checks report what was
// parsed.
EpsonRun Parse(CStrObString& object) {
  EpsonRun run = ParseEpsonRun(RawBytes(object));
  EXPECT_EQ(run.error, "");
  return run;
}

// Builds raw bytes from ints, each cut to one char, so zero bytes and values up to 255 can be
// written inline.
std::string B(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// text must be no longer than width; otherwise the unsigned subtraction wraps and the string
// constructor throws.
std::string Padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// The five name commands of an object with empty texts.
std::string EmptyJobTexts() {
  // With empty names JS carries four zero bytes, JH six and JU three, and both header commands are
  // all spaces at widths 40 and 10.
  return Remote("JS", {0, 0, 0, 0}) + Remote("JH", {0, 0, 0, 0, 0, 0}) + Remote("JU", {0, 0, 0}) +
         Remote("HD", B({0, 1}) + std::string(40, ' ')) + Remote("HD", B({0, 2}) + std::string(10, ' '));
}

// The F6000 run has no IK command; AC comes before SV, and the page setup uses PageSetupBytes
// defaults.
TEST(EpsonRaw, F6000DefaultsGiveTheWholeRunByteForByte) {
  CStrObEpsonF6000 f6000;
  const std::string expected = kvx::test::EpsonPrologue() + EmptyJobTexts() + Remote("AC", {0, 0x80}) +
                               Remote("SV", {}) + Remote("SN", {0, 0x82, 0}) + Remote("DR", {0, 1, 0, 0}) +
                               Remote("PP", {0, 3, 0}) + PageSetupBytes{}.Bytes();
  EXPECT_EQ(Hex(RawBytes(f6000)), Hex(expected));
}

// The GS6000 sends fixed names in the order JS, JU, JH, sends no header commands and uses its own
// heater and drying settings.
TEST(EpsonRaw, GS6000DefaultsGiveTheWholeRunByteForByte) {
  CStrObEpsonGS6000 gs6000;
  PageSetupBytes setup;
  setup.initialiseCount = 2;
  setup.unidirectional = true;  // radio 0 is "Unidirectional"
  setup.weaveSecond = 0;
  setup.dotSize = 3;
  setup.inkLayers = true;
  const std::string expected =
      kvx::test::EpsonPrologue() + Remote("JS", B({0, 0, 0}) + "TESTKV" + B({0})) +
      Remote("JU", B({0, 0, 0}) + "ORVELIND") + Remote("JH", B({0, 0, 0, 0, 0, 0}) + "ORVERIP") +
      Remote("MI", {0, 1, 0xFE, 0xFE}) + Remote("IR", {0, 3}) + Remote("SN", {0, 0x04, 100}) +
      Remote("SN", {0, 0x05, 0}) + Remote("SN", {0, 0x08, 0}) + Remote("SN", {0, 0x82, 0}) +
      Remote("SN", {0, 0x90, 0}) + Remote("SN", {0, 0x91, 0}) + Remote("SN", {0, 0x92, 0}) +
      Remote("SN", {0, 0xA0, 1}) + Remote("FP", {0, 0, 0}) + Remote("DR", {0, 0x40, 0, 0}) + Remote("IK", {0, 0x31}) +
      Remote("DR", {0, 1, 0, 0}) + setup.Bytes();
  EXPECT_EQ(Hex(RawBytes(gs6000)), Hex(expected));
}

// By default the S30600 sends IK with ink set code 49 just before PP, and its page setup carries
// the ink layers.
TEST(EpsonRaw, S30600DefaultsGiveTheWholeRunByteForByte) {
  CStrObEpsonS30600 s30600;
  PageSetupBytes setup;
  setup.inkLayers = true;
  const std::string expected = kvx::test::EpsonPrologue() + EmptyJobTexts() + Remote("SV", {}) +
                               Remote("DR", {0, 1, 0, 0}) + Remote("IK", {0, 49}) + Remote("PP", {0, 3, 0}) +
                               setup.Bytes();
  EXPECT_EQ(Hex(RawBytes(s30600)), Hex(expected));
}

// The S40600 page setup carries its own resolution base and divisors instead of the shared
// defaults.
TEST(EpsonRaw, S40600DefaultsGiveTheWholeRunByteForByte) {
  CStrObEpsonS40600 s40600;
  PageSetupBytes setup;
  setup.inkLayers = true;
  setup.resolutionBase = 14400;
  setup.resolutionVertical = 10;
  setup.resolutionHorizontal = 10;
  // The fixed SN carries 00 08 00.
  const std::string expected = kvx::test::EpsonPrologue() + EmptyJobTexts() + Remote("SV", {}) +
                               Remote("SN", {0, 0x82, 0}) + Remote("AC", {0, 0x40}) + Remote("SN", {0, 0x08, 0}) +
                               Remote("EX", {0, 0, 0, 0, 0x14, 0}) + Remote("PP", {0, 3, 0}) + setup.Bytes();
  EXPECT_EQ(Hex(RawBytes(s40600)), Hex(expected));
}

// --- Names ------------------------------------------------------------------

// Each printer with names sends them byte for byte, cut at a character
// boundary, with lengths that count exactly the bytes sent.
TEST(EpsonRaw, NamesReachThePrinterByteForByteWithMatchingLengths) {
  struct Case {
    const char* what;
    std::wstring job, host, user;
    std::string jobBytes, hostBytes, userBytes;
  };
  // Source of the expected cut job name: its first 63 bytes.
  const std::string long70(70, 'j');
  // The cuts are by byte count: job at most 63, host 32, user 62; for example 62 'x' and a
  // two-byte é make 64, so é is dropped, while 61 'x' and é make exactly 63 and é stays.
  const Case cases[] = {
      {"empty names", L"", L"", L"", "", "", ""},
      {"a job name of 70 bytes is cut to 63", std::wstring(70, L'j'), L"host", L"user", long70.substr(0, 63), "host",
       "user"},
      {"names at their limits", std::wstring(63, L'a'), std::wstring(32, L'b'), std::wstring(62, L'c'),
       std::string(63, 'a'), std::string(32, 'b'), std::string(62, 'c')},
      {"escape characters, line feeds and backslashes are sent as they are", L"a\033b\nc\\d\\033e%s%d",
       L"h\\x41\\n", L"\\\\u\\",
       std::string("a\x1b") + "b\nc\\d\\033e%s%d", "h\\x41\\n", "\\\\u\\"},
      {"wide names go as UTF-8", L"Bannière ✓", L"höst", L"Jürgen", "Banni\xC3\xA8re \xE2\x9C\x93", "h\xC3\xB6st",
       "J\xC3\xBCrgen"},
      {"a cut never splits a character", std::wstring(62, L'x') + L"é", std::wstring(30, L'y') + L"✓",
       std::wstring(61, L'z') + L"\U0001F600", std::string(62, 'x'), std::string(30, 'y'), std::string(61, 'z')},
      {"a character that fits whole is kept", std::wstring(61, L'x') + L"é", L"", L"",
       std::string(61, 'x') + "\xC3\xA9", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The GS6000 is left out because its names come in another order, as its default run shows.
    std::unique_ptr<CStrObEpsonLargeFormat> objects[] = {std::make_unique<CStrObEpsonF6000>(),
                                                         std::make_unique<CStrObEpsonS30600>(),
                                                         std::make_unique<CStrObEpsonS40600>()};
    for (auto& object : objects) {
      SCOPED_TRACE(object->GetRuntimeClass()->m_lpszClassName);
      object->m_strJobName = c.job.c_str();
      object->m_strHostName = c.host.c_str();
      object->m_strUserName = c.user.c_str();
      const EpsonRun run = Parse(*object);
      // Guards the three indexings below against a run with fewer remote commands.
      ASSERT_GE(run.remote.size(), 3u);
      EXPECT_EQ(run.remote[0].letters, "JS");
      // JS frames the job name with three zero bytes before and one after; JH puts six zero bytes
      // before the host, JU three before the user.
      EXPECT_EQ(Hex(run.remote[0].parameters), Hex(B({0, 0, 0}) + c.jobBytes + B({0})));
      EXPECT_EQ(run.remote[1].letters, "JH");
      EXPECT_EQ(Hex(run.remote[1].parameters), Hex(B({0, 0, 0, 0, 0, 0}) + c.hostBytes));
      EXPECT_EQ(run.remote[2].letters, "JU");
      EXPECT_EQ(Hex(run.remote[2].parameters), Hex(B({0, 0, 0}) + c.userBytes));
    }
  }
}

TEST(EpsonRaw, HeaderTextsAreSentAtExactlyTheirWidth) {
  struct Case {
    const char* what;
    std::string header1, header2;
    std::string sent1, sent2;
  };
  // Header 1 is 40 bytes wide and header 2 is 10; with 39 'h' and a two-byte é the total would be
  // 41, so é is dropped and one space pads the text to 40.
  const Case cases[] = {
      {"short texts are padded with spaces", "abc", "xy", Padded("abc", 40), Padded("xy", 10)},
      {"long texts are cut", std::string(50, 'h'), "0123456789ABCDEF", std::string(40, 'h'), "0123456789"},
      {"escapes and zero bytes are sent as they are", std::string("a\\033\0b\x1b", 7), "\\x20\n",
       Padded(std::string("a\\033\0b\x1b", 7), 40), Padded("\\x20\n", 10)},
      {"a cut never splits a character", std::string(39, 'h') + "\xC3\xA9", "123456789\xE2\x9C\x93",
       std::string(39, 'h') + " ", "123456789 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObEpsonS30600 s30600;
    // The explicit length keeps embedded zero bytes in the CStringA.
    s30600.m_strHeaderText1 = CStringA(c.header1.data(), static_cast<int>(c.header1.size()));
    s30600.m_strHeaderText2 = CStringA(c.header2.data(), static_cast<int>(c.header2.size()));
    const auto headers = Parse(s30600).All("HD");
    ASSERT_EQ(headers.size(), 2u);
    // Each HD starts with 0 and the header number, 1 or 2.
    EXPECT_EQ(Hex(headers[0]), Hex(B({0, 1}) + c.sent1));
    EXPECT_EQ(Hex(headers[1]), Hex(B({0, 2}) + c.sent2));
  }
}

// --- F6000 ------------------------------------------------------------------

TEST(EpsonRaw, F6000SendsItsMediaSettingsByMode) {
  struct Case {
    const char* what;
    std::function<void(CStrObEpsonF6000&)> apply;
    // Media modes as the cases use them: the default sends neither EX nor the user block, 2 sends
    // EX alone, 1 sends EX and the user block.
    std::vector<std::string> order;  // between AC and SV
  };
  const Case cases[] = {
      {"panel: no EX and no user block", [](CStrObEpsonF6000&) {}, {}},
      {"predefined: EX only",
       [](CStrObEpsonF6000& o) {
         o.m_nMediaMode = 2;
         o.m_nMediaNumber = 9;
       },
       {"EX"}},
      {"user: EX and the user block", [](CStrObEpsonF6000& o) { o.m_nMediaMode = 1; },
       {"EX", "SN01", "PH", "SN08", "SN04", "SN05", "SN89"}},
      {"user with SN A7", [](CStrObEpsonF6000& o) {
         o.m_nMediaMode = 1;
         // SN A7 is only sent when set; the default leaves it out, 0 is sent.
         o.m_nSnA7 = 0;
       },
       {"EX", "SN01", "PH", "SN08", "SN04", "SN05", "SN89", "SNA7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObEpsonF6000 f6000;
    c.apply(f6000);
    // Every F6000 run starts with the names and AC, whatever the media mode.
    std::vector<std::string> expected = {"JS", "JH", "JU", "HD", "HD", "AC"};
    expected.insert(expected.end(), c.order.begin(), c.order.end());
    // The tail after the media commands never changes with the media mode.
    for (const char* tail : {"SV", "SN82", "DR", "PP"}) expected.push_back(tail);
    EXPECT_EQ(Parse(f6000).Order(), expected);
  }
}

TEST(EpsonRaw, F6000SettingsReachTheirParameterBytes) {
  struct Case {
    const char* what;
    std::function<void(CStrObEpsonF6000&)> apply;
    const char* letters;  // "SN" with code, or a command
    int code;
    std::string parameters;
  };
  // Wraps a setting so that user media (mode 1) is chosen first; the user block settings are only
  // sent in that mode.
  const auto user = [](std::function<void(CStrObEpsonF6000&)> more) {
    return [more](CStrObEpsonF6000& o) {
      o.m_nMediaMode = 1;
      more(o);
    };
  };
  // The expected bytes follow: media number plus one (9 gives 10), thickness times ten (0.3 gives
  // 3), feed percent times 100 plus 100 (1.53 gives 253), suction halved plus one (100 gives 51),
  // feed offset times 100 plus 70 (0.7 gives 140); a value left to the panel sends 0 or 0x80.
  const Case cases[] = {
      {"cut mode panel", [](CStrObEpsonF6000&) {}, "AC", 0, B({0, 0x80})},
      {"cut mode on", [](CStrObEpsonF6000& o) { o.m_nCutMode = 1; }, "AC", 0, B({0, 0x01})},
      {"cut mode off", [](CStrObEpsonF6000& o) { o.m_nCutMode = 2; }, "AC", 0, B({0, 0x00})},
      {"unknown cut mode is left to the panel", [](CStrObEpsonF6000& o) { o.m_nCutMode = 7; }, "AC", 0, B({0, 0x80})},
      {"predefined media 10", [](CStrObEpsonF6000& o) { o.m_nMediaMode = 2; o.m_nMediaNumber = 9; }, "EX", 0,
       B({0, 0, 0, 0, 0x1C, 10, 0})},
      {"user media selects media 0", user([](CStrObEpsonF6000& o) { o.m_nMediaNumber = 5; }), "EX", 0,
       B({0, 0, 0, 0, 0x1C, 0, 0})},
      {"platen gap minimum", user([](CStrObEpsonF6000& o) { o.m_nPlatenGap = 4; }), "SN", 0x01, B({4})},
      {"thickness 0.3 mm", user([](CStrObEpsonF6000& o) { o.m_nPaperThicknessMode = 1; o.m_dPaperThickness = 0.3; }),
       "PH", 0, B({0, 3})},
      {"thickness from the panel", user([](CStrObEpsonF6000& o) { o.m_dPaperThickness = 0.3; }), "PH", 0,
       B({0, 0x80})},
      {"feed 1.53 %", user([](CStrObEpsonF6000& o) { o.m_nPaperFeedMode = 1; o.m_dPaperFeed = 1.53; }), "SN", 0x04,
       B({253})},
      {"feed -1.0 %", user([](CStrObEpsonF6000& o) { o.m_nPaperFeedMode = 1; o.m_dPaperFeed = -1.0; }), "SN", 0x04,
       B({0})},
      {"feed from the panel", user([](CStrObEpsonF6000& o) { o.m_dPaperFeed = 1.0; }), "SN", 0x04, B({0})},
      {"suction user 100 %", user([](CStrObEpsonF6000& o) { o.m_nPaperSuctionMode = 2; o.m_nPaperSuction = 100; }),
       "SN", 0x05, B({51})},
      {"suction off sends the value like user",
       user([](CStrObEpsonF6000& o) { o.m_nPaperSuctionMode = 1; o.m_nPaperSuction = 168; }), "SN", 0x05, B({85})},
      {"suction from the panel", user([](CStrObEpsonF6000& o) { o.m_nPaperSuction = 100; }), "SN", 0x05, B({0})},
      {"tension higher", user([](CStrObEpsonF6000& o) { o.m_nPaperTension = 3; }), "SN", 0x89, B({3})},
      {"SN A7 0 is sent", [](CStrObEpsonF6000& o) { o.m_nSnA7 = 0; }, "SN", 0xA7, B({0})},
      {"feed offset -0.7 %", [](CStrObEpsonF6000& o) { o.m_nPaperFeedOffsetMode = 1; o.m_dPaperFeedOffset = -0.7; },
       "SN", 0x82, B({0})},
      {"feed offset 0.7 %", [](CStrObEpsonF6000& o) { o.m_nPaperFeedOffsetMode = 1; o.m_dPaperFeedOffset = 0.7; },
       "SN", 0x82, B({140})},
      {"feed offset from the panel", [](CStrObEpsonF6000& o) { o.m_dPaperFeedOffset = 0.7; }, "SN", 0x82, B({0})},
      {"drying 3600 s", [](CStrObEpsonF6000& o) { o.m_nDryingTimePerPage = 3600; }, "DR", 0, B({0, 1, 0x10, 0x0E})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObEpsonF6000 f6000;
    c.apply(f6000);
    const EpsonRun run = Parse(f6000);
    // SN codes are looked up by their code, since a run holds many SN commands; other letters must
    // appear exactly once.
    if (std::string(c.letters) == "SN") {
      EXPECT_EQ(Hex(run.Setting(c.code)), Hex(c.parameters));
    } else {
      ASSERT_EQ(run.All(c.letters).size(), 1u);
      EXPECT_EQ(Hex(run.All(c.letters)[0]), Hex(c.parameters));
    }
  }
}

// --- S30600 -----------------------------------------------------------------

TEST(EpsonRaw, S30600UserMediaSendsItsBlockInOrder) {
  CStrObEpsonS30600 s30600;
  s30600.m_nMediaMode = 1;
  s30600.m_nPlatenGap = 3;
  s30600.m_nPaperThicknessMode = 1;
  s30600.m_dPaperThickness = 1.0;
  s30600.m_nPaperFeedMode = 1;
  s30600.m_dPaperFeed = 0.5;
  s30600.m_nPaperSuctionMode = 2;
  s30600.m_nPaperSuction = 10;
  s30600.m_nPaperTensionMode = 2;
  s30600.m_nPaperTension = 40;
  s30600.m_nReelTensionMode = 3;
  s30600.m_nReelTension = 2;
  s30600.m_nBlankDataFeedSpeed = 3;
  s30600.m_nPreHeaterMode = 2;
  s30600.m_nPreHeaterTemp = 45;
  s30600.m_nPlatenHeaterMode = 1;
  s30600.m_nAfterHeaterMode = 0;
  s30600.m_nDryer = 2;
  s30600.m_nScanWidth = 2;
  s30600.m_nPaperFeedAfterPrint = 3;
  s30600.m_nPaperFeedSpeed = 1;
  s30600.m_nPaperTensionCheck = 3;
  s30600.m_dDryingTimePerScan = 2.5;
  s30600.m_nPaperFeedOffsetMode = 1;
  s30600.m_dPaperFeedOffset = 0.25;
  s30600.m_nDryingTimePerPage = 300;
  s30600.m_nSnA7 = 2;
  const EpsonRun run = Parse(s30600);
  // The user block ends with SN A7 and the drying time per scan (the first DR), followed by the
  // common tail where the second DR is the drying time per page.
  EXPECT_EQ(run.Order(), (std::vector<std::string>{"JS", "JH", "JU", "HD", "HD", "EX", "SN01", "PH", "SN08", "SN04",
                                                   "SN05", "SN89", "SNA4", "SNA5", "SN90", "SN91", "SN92", "SN9F",
                                                   "SNA0", "SNA1", "SNA2", "SNA3", "SNA7", "DR", "SV", "SN82", "DR",
                                                   "IK", "PP"}));
  EXPECT_EQ(Hex(run.All("EX")[0]), Hex(B({0, 0, 0, 0, 0x1C, 0, 0})));
  EXPECT_EQ(Hex(run.Setting(0x01)), Hex(B({5})));  // maximum gap
  EXPECT_EQ(Hex(run.All("PH")[0]), Hex(B({0, 10})));
  // Feed 0.5 % gives 0.5 × 100 + 100 = 150; suction 10 gives 10 / 2 + 1 = 6; thickness 1.0 gives
  // 10.
  EXPECT_EQ(Hex(run.Setting(0x04)), Hex(B({150})));
  EXPECT_EQ(Hex(run.Setting(0x05)), Hex(B({6})));
  EXPECT_EQ(Hex(run.Setting(0x89)), Hex(B({0x80 + 40})));
  EXPECT_EQ(Hex(run.Setting(0xA4)), Hex(B({0xFE})));  // auto-adjust
  EXPECT_EQ(Hex(run.Setting(0xA5)), Hex(B({3})));
  EXPECT_EQ(Hex(run.Setting(0x90)), Hex(B({45})));
  EXPECT_EQ(Hex(run.Setting(0x91)), Hex(B({1})));
  EXPECT_EQ(Hex(run.Setting(0x92)), Hex(B({0})));
  EXPECT_EQ(Hex(run.Setting(0x9F)), Hex(B({2})));
  EXPECT_EQ(Hex(run.Setting(0xA0)), Hex(B({2})));
  EXPECT_EQ(Hex(run.Setting(0xA1)), Hex(B({3})));
  EXPECT_EQ(Hex(run.Setting(0xA2)), Hex(B({1})));
  EXPECT_EQ(Hex(run.Setting(0xA3)), Hex(B({3})));
  EXPECT_EQ(Hex(run.Setting(0xA7)), Hex(B({2})));
  // 2.5 s is 2500 ms, sent low byte first: 0xC4, 0x09.
  EXPECT_EQ(Hex(run.All("DR")[0]), Hex(B({0, 0x40, 0xC4, 0x09})));  // 2500 ms
  // Feed offset 0.25 gives 25 + 70 = 95; the per-page 300 s goes low byte first as 0x2C 0x01.
  EXPECT_EQ(Hex(run.Setting(0x82)), Hex(B({95})));
  EXPECT_EQ(Hex(run.All("DR")[1]), Hex(B({0, 0x01, 0x2C, 0x01})));
}

TEST(EpsonRaw, S30600LeavesOutWhatIsNotSent) {
  struct Case {
    const char* what;
    std::function<void(CStrObEpsonS30600&)> apply;
    std::vector<int> absent;
    std::vector<int> present;
  };
  // A setting at -1 drops only its own SN code; SN A4 needs both reel tension mode and value set,
  // either one alone leaves it out.
  const Case cases[] = {
      {"a heater whose mode is -1", [](CStrObEpsonS30600& o) { o.m_nPlatenHeaterMode = -1; }, {0x91}, {0x90, 0x92}},
      {"a heater whose temperature is -1", [](CStrObEpsonS30600& o) { o.m_nAfterHeaterTemp = -1; }, {0x92},
       {0x90, 0x91}},
      {"dryer -1", [](CStrObEpsonS30600& o) { o.m_nDryer = -1; }, {0x9F}, {0xA0}},
      {"reel tension mode -1", [](CStrObEpsonS30600& o) { o.m_nReelTension = 2; }, {0xA4}, {0x89}},
      {"reel tension -1", [](CStrObEpsonS30600& o) { o.m_nReelTensionMode = 2; }, {0xA4}, {0x89}},
      {"reel tension set", [](CStrObEpsonS30600& o) { o.m_nReelTensionMode = 2; o.m_nReelTension = 4; }, {},
       {0xA4}},
      {"blank data feed speed -1", [](CStrObEpsonS30600&) {}, {0xA5}, {0xA3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObEpsonS30600 s30600;
    s30600.m_nMediaMode = 1;
    c.apply(s30600);
    const EpsonRun run = Parse(s30600);
    for (int code : c.absent) EXPECT_EQ(run.Setting(code), "<none>") << code;
    for (int code : c.present) EXPECT_NE(run.Setting(code), "<none>") << code;
  }
  // Without user media none of the user block is sent, nor the drying per
  // scan; SN 82 only for a user feed offset.
  CStrObEpsonS30600 panel;
  panel.m_nMediaMode = 2;
  panel.m_nMediaNumber = 29;
  const EpsonRun run = Parse(panel);
  // Predefined media sends only EX from the media settings, with the number plus one (29 gives
  // 30), and no SN 82.
  EXPECT_EQ(run.Order(), (std::vector<std::string>{"JS", "JH", "JU", "HD", "HD", "EX", "SV", "DR", "IK", "PP"}));
  EXPECT_EQ(Hex(run.All("EX")[0]), Hex(B({0, 0, 0, 0, 0x1C, 30, 0})));
}

TEST(EpsonRaw, S30600TensionFollowsItsMode) {
  struct Case {
    int mode, tension, sent;
  };
  // Paper tension (SN 89) and reel tension (SN A4) map alike: mode 0 gives 0, mode 1 gives 0x80,
  // mode 3 gives 0xFE, and mode 2 gives 0x80 plus the tension, kept to its low byte (200 gives
  // 328, sent as 0x48).
  for (const Case& c : {Case{0, 20, 0x00}, Case{1, 20, 0x80}, Case{2, 20, 0x94}, Case{3, 20, 0xFE},
                        Case{2, 200, 0x48}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", tension " << c.tension);
    CStrObEpsonS30600 s30600;
    s30600.m_nMediaMode = 1;
    s30600.m_nPaperTensionMode = c.mode;
    s30600.m_nPaperTension = c.tension;
    s30600.m_nReelTensionMode = c.mode;
    s30600.m_nReelTension = c.tension;
    const EpsonRun run = Parse(s30600);
    EXPECT_EQ(Hex(run.Setting(0x89)), Hex(B({c.sent})));
    EXPECT_EQ(Hex(run.Setting(0xA4)), Hex(B({c.sent})));
  }
}

TEST(EpsonRaw, S30600InkSetCodeSendsIkUnlessNegative) {
  // 0 and 255 are sent as they are; only a negative code leaves IK out.
  for (int code : {49, 0, 255, -1}) {
    CStrObEpsonS30600 s30600;
    s30600.m_nInkSetCode = code;
    const EpsonRun run = Parse(s30600);
    if (code < 0) {
      EXPECT_TRUE(run.All("IK").empty());
    } else {
      ASSERT_EQ(run.All("IK").size(), 1u);
      EXPECT_EQ(Hex(run.All("IK")[0]), Hex(B({0, code})));
    }
    // PP stays last whether or not IK is sent, so IK always comes before it.
    EXPECT_EQ(run.Order().back(), "PP");
  }
}

// --- S40600 -----------------------------------------------------------------

TEST(EpsonRaw, S40600SendsItsSettingsAndInk) {
  struct Case {
    const char* what;
    std::function<void(CStrObEpsonS40600&)> apply;
    std::vector<std::string> order;
    std::string ink;  // IK parameters, empty for none
  };
  // By default no IK is sent; white or silver appends IK after PP, and silver wins when both are
  // set.
  const Case cases[] = {
      {"defaults", [](CStrObEpsonS40600&) {}, {"SV", "SN82", "AC", "SN08", "EX", "PP"}, ""},
      {"a slot, a drying time and white ink",
       [](CStrObEpsonS40600& o) {
         o.m_nMediaMode = 2;
         o.m_nMediaSlot = 4;
         o.m_nDryingTimePerPage = 0;
         o.SetWhiteAndSilver(true, false);
       },
       {"EX", "SV", "SN82", "DR", "AC", "SN08", "EX", "PP", "IK"}, B({0, 0x61})},
      {"silver", [](CStrObEpsonS40600& o) { o.SetWhiteAndSilver(false, true); },
       {"SV", "SN82", "AC", "SN08", "EX", "PP", "IK"}, B({0, 0x81})},
      {"silver wins over white", [](CStrObEpsonS40600& o) { o.SetWhiteAndSilver(true, true); },
       {"SV", "SN82", "AC", "SN08", "EX", "PP", "IK"}, B({0, 0x81})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObEpsonS40600 s40600;
    c.apply(s40600);
    const EpsonRun run = Parse(s40600);
    std::vector<std::string> expected = {"JS", "JH", "JU", "HD", "HD"};
    expected.insert(expected.end(), c.order.begin(), c.order.end());
    EXPECT_EQ(run.Order(), expected);
    if (!c.ink.empty()) {
      EXPECT_EQ(Hex(run.All("IK")[0]), Hex(c.ink));
    }
  }
  CStrObEpsonS40600 slot;
  slot.m_nMediaMode = 2;
  slot.m_nMediaSlot = 29;
  slot.m_nPaperFeedOffsetMode = 1;
  slot.m_dPaperFeedOffset = -0.2;
  slot.m_nDryingTimePerPage = 65;
  const EpsonRun run = Parse(slot);
  // Slot 29 is sent as 30; feed offset -0.2 gives -20 + 70 = 50; 65 s goes low byte first.
  EXPECT_EQ(Hex(run.All("EX")[0]), Hex(B({0, 0, 0, 0, 0x1C, 30, 0})));
  EXPECT_EQ(Hex(run.Setting(0x82)), Hex(B({50})));
  EXPECT_EQ(Hex(run.All("DR")[0]), Hex(B({0, 1, 65, 0})));
}

// --- GS6000 -----------------------------------------------------------------

TEST(EpsonRaw, GS6000SettingsReachTheirParameterBytes) {
  struct Case {
    const char* what;
    std::function<void(CStrObEpsonGS6000&)> apply;
    int code;  // SN code, or 0 for the drying times
    std::string parameters;
  };
  // The GS6000 sends feed like the F6000 and suction as stored; SN 82 stays 0 whatever the stored
  // offset, and the dry heater temperature alone, without its mode, still sends 0.
  const Case cases[] = {
      {"feed 1.53 %", [](CStrObEpsonGS6000& o) { o.m_dPaperFeed = 1.53; }, 0x04, B({253})},
      {"feed -1.0 %", [](CStrObEpsonGS6000& o) { o.m_dPaperFeed = -1.0; }, 0x04, B({0})},
      {"suction high", [](CStrObEpsonGS6000& o) { o.m_nPaperSuction = 2; }, 0x05, B({2})},
      {"feed offset is not sent", [](CStrObEpsonGS6000& o) { o.m_dPaperFeedOffset = 0.7; }, 0x82, B({0})},
      {"pre-heater user 45", [](CStrObEpsonGS6000& o) { o.m_nPreHeaterMode = 2; o.m_nPreHeaterTemp = 45; }, 0x90,
       B({45})},
      {"print heater off", [](CStrObEpsonGS6000& o) { o.m_nPrintHeaterMode = 1; }, 0x91, B({1})},
      {"dry heater default", [](CStrObEpsonGS6000& o) { o.m_nDryHeaterTemp = 50; }, 0x92, B({0})},
      {"head over the full width", [](CStrObEpsonGS6000& o) { o.m_bMoveHeadFullWidth = 1; }, 0xA0, B({2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObEpsonGS6000 gs6000;
    c.apply(gs6000);
    EXPECT_EQ(Hex(Parse(gs6000).Setting(c.code)), Hex(c.parameters));
  }
}

TEST(EpsonRaw, GS6000DryingTimePerScanIsStoredTimesAHundredAndSentRoundedInMilliseconds) {
  struct Case {
    double stored;
    int milliseconds;
  };
  // Milliseconds are the stored value times ten, rounded: 12.34 gives 123, 0.05 gives 1, 0.04
  // gives 0, and NaN gives 0.
  for (const Case& c : {Case{250.0, 2500}, Case{1000.0, 10000}, Case{0.04, 0}, Case{0.05, 1}, Case{12.34, 123},
                        Case{std::nan(""), 0}}) {
    SCOPED_TRACE(c.stored);
    CStrObEpsonGS6000 gs6000;
    gs6000.m_dDryingTimePerScan = c.stored;
    gs6000.m_nDryingTimePerPage = 7;
    const auto drying = Parse(gs6000).All("DR");
    ASSERT_EQ(drying.size(), 2u);
    // The 16-bit milliseconds are sent low byte first after 0 and 0x40.
    EXPECT_EQ(Hex(drying[0]), Hex(B({0, 0x40, c.milliseconds & 0xFF, c.milliseconds >> 8})));
    // The drying time per page follows as the second DR, with 7 in its low byte.
    EXPECT_EQ(Hex(drying[1]), Hex(B({0, 0x01, 7, 0})));
  }
}

// --- Page setup -------------------------------------------------------------

TEST(EpsonRaw, PageSetupCarriesTheGeometryOfEachPrinter) {
  // The geometry fields shared by the three large-format printers; the GS6000 has its own weave
  // fields and is filled separately below.
  const auto fill = [](CStrObEpsonLargeFormat& o) {
    o.m_nUnitDivisorVertical = 4;
    o.m_nUnitDivisorHorizontal = 8;
    o.m_nWeaveCode = 3;
    o.m_nDotSize = 18;
    o.m_nPageFormatTop = -120;
    o.m_nPageFormatBottom = 70000;
    o.m_nPaperWidth = 0x01020304;
    o.m_nPaperLength = INT_MAX;
  };
  PageSetupBytes common;
  common.unitVertical = 4;
  common.unitHorizontal = 8;
  common.unidirectional = true;
  // Weave code 3 gives 0xF0 | 3 = 243; on these printers print direction 1 is unidirectional, and
  // the resolution divisors follow the unit divisors 4 and 8.
  common.weaveSecond = 243;
  common.dotSize = 18;
  common.top = -120;
  common.bottom = 70000;
  common.width = 0x01020304;
  common.length = INT_MAX;
  common.resolutionVertical = 4;
  common.resolutionHorizontal = 8;

  CStrObEpsonF6000 f6000;
  fill(f6000);
  f6000.m_nPrintDirection = 1;
  EXPECT_EQ(Hex(Parse(f6000).pageSetup), Hex(common.Bytes()));

  CStrObEpsonS30600 s30600;
  fill(s30600);
  s30600.m_nPrintDirection = 1;
  s30600.m_nInkLayers = 10;
  PageSetupBytes s3 = common;
  s3.inkLayers = true;
  // The ink layers byte is the layer count minus one: 10 gives 9.
  s3.inkLayersByte = 9;
  EXPECT_EQ(Hex(Parse(s30600).pageSetup), Hex(s3.Bytes()));
  // GetPageInfo after preProcess yields the same bytes as the page setup parsed from the whole
  // run.
  EXPECT_EQ(Hex(preProcess(s30600.GetPageInfo()).str()), Hex(s3.Bytes()));

  CStrObEpsonS40600 s40600;
  fill(s40600);
  s40600.m_nPrintDirection = 1;
  s40600.m_nInkLayers = 2;
  s40600.m_nUnitBase = 1440;
  s40600.m_nResolutionBase = 5760;
  s40600.m_nResolutionDivisorVertical = 5;
  s40600.m_nResolutionDivisorHorizontal = 6;
  PageSetupBytes s4 = common;
  s4.inkLayers = true;
  s4.inkLayersByte = 1;
  s4.unitBase = 1440;
  s4.resolutionBase = 5760;
  s4.resolutionVertical = 5;
  s4.resolutionHorizontal = 6;
  EXPECT_EQ(Hex(Parse(s40600).pageSetup), Hex(s4.Bytes()));

  CStrObEpsonGS6000 gs6000;
  gs6000.m_nUnitDivisorVertical = 4;
  gs6000.m_nUnitDivisorHorizontal = 8;
  gs6000.m_nPrintDirection = 1;  // bidirectional
  gs6000.m_nWeaveFirstByte = 2;
  gs6000.m_nMicroWeave = 10;
  gs6000.m_nDotSize = 18;
  gs6000.m_nInkLayers = 8;
  gs6000.m_nPageFormatTop = -120;
  gs6000.m_nPageFormatBottom = 70000;
  gs6000.m_nPaperWidth = 0x01020304;
  gs6000.m_nPaperLength = INT_MAX;
  // On the GS6000 print direction 1 means bidirectional; its two weave bytes come straight from
  // m_nWeaveFirstByte and m_nMicroWeave, and 8 ink layers give 7.
  PageSetupBytes gs = common;
  gs.initialiseCount = 2;
  gs.unidirectional = false;
  gs.weaveFirst = 2;
  gs.weaveSecond = 10;
  gs.inkLayers = true;
  gs.inkLayersByte = 7;
  EXPECT_EQ(Hex(Parse(gs6000).pageSetup), Hex(gs.Bytes()));
}

// --- Values outside the page's ranges ----------------------------------------

// A stored value never spills into a second byte or wraps with undefined
// behaviour: parameters are masked, NaN counts as 0, huge numbers saturate.
TEST(EpsonRaw, StoredValuesOutsideTheirRangesStayOneByteEach) {
  CStrObEpsonF6000 f6000;
  f6000.m_nWeaveCode = 256;
  f6000.m_nDotSize = -1;
  f6000.m_nMediaMode = 2;
  f6000.m_nMediaNumber = INT_MAX;
  f6000.m_nDryingTimePerPage = 70000;
  f6000.m_nPaperFeedOffsetMode = 1;
  f6000.m_dPaperFeedOffset = std::numeric_limits<double>::quiet_NaN();
  f6000.m_nUnitDivisorVertical = 258;
  f6000.m_nSnA7 = 511;
  EpsonRun run = Parse(f6000);
  // Weave 256 keeps only 0xF0, dot size -1 becomes 0xFF, SN A7 511 becomes 0xFF, and a unit
  // divisor of 258 becomes 2 in both the unit and resolution bytes.
  EXPECT_EQ(Hex(run.All("EX")[0]), Hex(B({0, 0, 0, 0, 0x1C, 0x00, 0})));  // INT_MAX + 1 wraps to 0x80000000
  EXPECT_EQ(Hex(run.All("DR")[0]), Hex(B({0, 1, 0x70, 0x11})));           // 70000 & 0xFFFF
  // With a NaN offset the value is 0 × 100 + 70 = 70.
  EXPECT_EQ(Hex(run.Setting(0x82)), Hex(B({70})));                        // NaN counts as 0
  EXPECT_EQ(Hex(run.Setting(0xA7)), Hex(B({0xFF})));
  PageSetupBytes setup;
  setup.unitVertical = 2;
  setup.weaveSecond = 0xF0;  // 256 + 240
  setup.dotSize = 0xFF;
  setup.resolutionVertical = 2;
  EXPECT_EQ(Hex(run.pageSetup), Hex(setup.Bytes()));

  CStrObEpsonF6000 user;
  user.m_nMediaMode = 1;
  user.m_nPaperFeedMode = 1;
  user.m_dPaperFeed = 1e300;
  user.m_nPaperThicknessMode = 1;
  user.m_dPaperThickness = -std::numeric_limits<double>::infinity();
  user.m_nPaperSuctionMode = 2;
  user.m_nPaperSuction = INT_MAX;
  user.m_nPlatenGap = -1;
  run = Parse(user);
  EXPECT_EQ(Hex(run.Setting(0x04)), Hex(B({0xFF})));  // saturated at INT_MAX
  EXPECT_EQ(Hex(run.All("PH")[0]), Hex(B({0, 0x00})));  // saturated at INT_MIN
  EXPECT_EQ(Hex(run.Setting(0x05)), Hex(B({0x00})));     // INT_MAX / 2 + 1 = 0x40000000
  // A platen gap of -1 keeps its low byte, 0xFF.
  EXPECT_EQ(Hex(run.Setting(0x01)), Hex(B({0xFF})));

  CStrObEpsonS30600 s30600;
  s30600.m_nMediaMode = 1;
  s30600.m_nPaperTensionMode = 2;
  s30600.m_nPaperTension = INT_MAX;
  s30600.m_dDryingTimePerScan = 1e12;
  s30600.m_nInkLayers = 0;
  s30600.m_nPreHeaterMode = 2;
  s30600.m_nPreHeaterTemp = 300;
  run = Parse(s30600);
  EXPECT_EQ(Hex(run.Setting(0x89)), Hex(B({0x7F})));  // 0x80 + 0x7FFFFFFF, low byte
  // 1e12 s saturates the 16-bit milliseconds at 0xFFFF.
  EXPECT_EQ(Hex(run.All("DR")[0]), Hex(B({0, 0x40, 0xFF, 0xFF})));
  // A pre-heater temperature of 300 keeps only its low byte, 44.
  EXPECT_EQ(Hex(run.Setting(0x90)), Hex(B({300 & 0xFF})));
  // Ink layers 0 gives 0 - 1, masked to 0xFF, found as the last byte of the searched sequence in
  // the page setup.
  EXPECT_NE(run.pageSetup.find(std::string("\x1b(E\x02\x00\x00\xFF", 7)), std::string::npos);
}

// Building the run leaves the object's state unchanged: two raw runs and the start string match
// byte for byte.
TEST(EpsonRaw, GeneratesTheSameRunAtEveryCall) {
  CStrObEpsonS30600 s30600;
  s30600.m_strJobName = L"job";
  const std::string first = RawBytes(s30600);
  EXPECT_EQ(RawBytes(s30600), first);
  EXPECT_EQ(s30600.GetStartString().str(), first);
}

}  // namespace
