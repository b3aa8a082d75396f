// The Mimaki M-command models (JV3, JV22, JV4): their records and the
// command runs they generate.
#include <kvxspooldata/devices/control/StrObWaitNMilliSeconds.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV22.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV3.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV4.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "support/HostFakes.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::RawBytes;
using kvx::test::SaveToBytes;
using kvx::test::Text;

// The run as "MD D0 02 D0 02 / MP ...": each command's letters and its
// parameter bytes. The run must open with ESC "@" and hold only known
// commands of their fixed lengths.
std::string Listing(const std::string& run) {
  static const std::map<std::string, std::size_t> kLengths = {
      {"MD", 4}, {"MP", 9}, {"MC", 1}, {"ME", 3}, {"MB", 1}, {"MK", 5}, {"MY", 1}, {"MA", 4}, {"MF", 1}};
  // Returning a marker instead of a listing makes a run without the ESC "@" prefix fail the
  // comparison visibly rather than be listed from the wrong offset.
  if (run.compare(0, 2, "\x1b@") != 0) return "<no ESC @>";
  std::string out;
  // Parsing starts after the two prefix bytes; each command is two letters followed by exactly
  // kLengths[letters] parameter bytes.
  std::size_t at = 2;
  while (at < run.size()) {
    const std::string letters = run.substr(at, 2);
    const auto length = kLengths.find(letters);
    // An unknown pair of letters, or parameters that would run past the end, stops the listing
    // there. The text listed so far is kept, so a failing EXPECT_EQ shows where the run went
    // wrong.
    if (length == kLengths.end() || at + 2 + length->second > run.size()) return out + " <bad command " + letters + ">";
    if (!out.empty()) out += " / ";
    out += letters;
    for (std::size_t i = 0; i < length->second; ++i) {
      char hex[4];
      // " %02X" needs three characters plus the NUL, so four bytes is exactly enough. The cast to
      // unsigned char keeps bytes above 0x7F as two digits rather than a sign-extended value.
      std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(run[at + 2 + i]));
      out += hex;
    }
    at += 2 + length->second;
  }
  return out;
}

// The parameters of one command in the listing ("" when it is not sent).
std::string Parameters(const std::string& listing, const std::string& letters) {
  // The search cannot match inside a parameter field, because command letters start with "M" and
  // parameters are hex digits only. The first command with those letters is taken.
  const std::size_t at = listing.find(letters + " ");
  if (at == std::string::npos) return "";
  const std::size_t end = listing.find(" / ", at);
  // at + 3 skips the two letters and their space. Without a following " / ", the command is the
  // last one and its parameters run to the end.
  return listing.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3);
}

// MD holds the two resolutions as 16-bit little-endian values: 720 is 0x02D0, which is listed as
// "D0 02". The first MP byte is the pass count picked by m_nQuality from m_strPassList.
TEST(StrObMimakiMCommandRaw, DefaultsGiveTheWholeRunOfEachModel) {
  CStrObMimakiJV22 jv22;
  CStrObMimakiJV4 jv4;
  CStrObMimakiJV3 jv3;
  // The JV22 sends no ME. The JV3 run ends after ME, with no MB or MF.
  EXPECT_EQ(Listing(RawBytes(jv22)),
            "MD D0 02 D0 02 / MP 01 00 FF FF FF FF FF FF FF / MC 00 / MB 00 / MF FF");
  EXPECT_EQ(Listing(RawBytes(jv4)),
            "MD D0 02 D0 02 / MP 01 00 FF FF FF FF FF FF FF / MC 00 / ME 00 00 00 / MB 00 / MF FF");
  // Medium quality of "2,4,8".
  EXPECT_EQ(Listing(RawBytes(jv3)), "MD D0 02 D0 02 / MP 04 00 FF FF FF FF FF FF FF / MC 00 / ME 00 00 00");
  // The same run at every call.
  EXPECT_EQ(RawBytes(jv4), RawBytes(jv4));
}

TEST(StrObMimakiMCommandRaw, EverySentSettingReachesItsBytes) {
  CStrObMimakiJV4 jv4;
  jv4.m_nResolution1 = 1440;
  jv4.m_nResolution2 = 360;
  jv4.m_nDirection = 1;
  jv4.m_bSendOverprint = 1;
  jv4.m_nOverprint = 3;
  jv4.m_bSendAutocut = 1;
  jv4.m_nAutocut = 1;
  jv4.m_bSendDryTimeScan = 1;
  jv4.m_nDryTimeScan = 99;
  jv4.m_bSendDryTimeEnd = 1;
  jv4.m_nDryTimeEnd = 300;
  jv4.m_nColorMode = 0x111;  // its low byte
  jv4.m_bSendMy = 1;
  jv4.m_nMyValue = 7;
  jv4.m_bSendFeedCorrection = 1;
  jv4.m_nFeedCorrection = 12;
  // Traced: 1440 = 0x05A0 and 360 = 0x0168 give "A0 05 68 01". MP carries passes 01 (quality 0 of
  // "1,2,4"), direction 01, overprint 03, autocut 01, dry scan 99 as "63 00" and dry end 300 as
  // "2C 01". Unsent settings show FF, as in the defaults.
  EXPECT_EQ(Listing(RawBytes(jv4)),
            "MD A0 05 68 01 / MP 01 01 03 01 63 00 2C 01 FF / MC 11 / ME 00 00 00 / MB 00 / MY 07 / "
            "MA FF FF 00 0C / MF FF");
}

// The variable-dot bit of MP (0x80 set on the pass count) and MB, for the
// tables and the rule of each model.
TEST(StrObMimakiMCommandRaw, VariableDotBitFollowsEachModelsTableOrRule) {
  // Each case builds its own object through `make`, so models of different types can share one
  // table behind the base pointer.
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CStrObMimakiMCommand>()> make;
    bool bit;
  };
  // The factories return lambdas, so each case's settings are captured by value and a fresh object
  // is made when the case runs.
  auto jv4 = [](int resolution1, int colourMode, int quality) {
    return [=] {
      auto o = std::make_unique<CStrObMimakiJV4>();
      o->m_bVariableDot = 1;
      o->m_nResolution1 = resolution1;
      o->m_nColorMode = colourMode;
      o->m_nQuality = quality;
      return std::unique_ptr<CStrObMimakiMCommand>(std::move(o));
    };
  };
  auto jv22 = [](int resolution1, int resolution2, int colourMode, int quality) {
    return [=] {
      auto o = std::make_unique<CStrObMimakiJV22>();
      o->m_bVariableDot = 1;
      o->m_nResolution1 = resolution1;
      o->m_nResolution2 = resolution2;
      o->m_nColorMode = colourMode;
      o->m_nQuality = quality;
      return std::unique_ptr<CStrObMimakiMCommand>(std::move(o));
    };
  };
  auto jv3 = [](int row, int colourMode, int quality) {
    return [=] {
      auto o = std::make_unique<CStrObMimakiJV3>();
      o->m_bVariableDot = 1;
      o->m_nResolutionRow = row;
      o->m_nColorMode = colourMode;
      o->m_nQuality = quality;
      return std::unique_ptr<CStrObMimakiMCommand>(std::move(o));
    };
  };
  // The expected bit depends on the resolution (the row for the JV3), on the colour mode and on
  // the quality. The cases named "table B" use colour modes 0x10 and 0x11.
  const Case cases[] = {
      {"JV4 720 dpi medium", jv4(720, 0, 1), true},
      {"JV4 360 dpi medium", jv4(360, 0, 1), false},
      {"JV4 540 dpi high", jv4(540, 0, 2), false},
      {"JV4 1440 dpi high", jv4(1440, 0, 2), true},
      {"JV4 1440 dpi low", jv4(1440, 0, 0), false},
      {"JV4 an unknown resolution reads as 360", jv4(1000, 0, 1), false},
      {"JV4 table B at 360 dpi medium", jv4(360, 0x10, 1), true},
      {"JV4 table B at 540 dpi high", jv4(540, 0x11, 2), true},
      {"JV4 table B low", jv4(720, 0x10, 0), false},
      {"JV22 720 quality 0", jv22(720, 720, 0, 0), false},
      {"JV22 720 quality 1", jv22(720, 720, 0, 1), true},
      {"JV22 360 colour 0 quality 2", jv22(720, 360, 0, 2), false},
      {"JV22 360 colour 0x10 quality 1", jv22(720, 360, 0x10, 1), true},
      {"JV22 360 colour 0x11 quality 0 at 540", jv22(540, 360, 0x11, 0), true},
      {"JV22 360 colour 0x11 quality 0 at 720", jv22(720, 360, 0x11, 0), false},
      {"JV22 another second resolution", jv22(720, 1440, 0x10, 2), false},
      {"JV3 row 4 medium", jv3(4, 0, 1), true},
      {"JV3 row 5 low", jv3(5, 0, 0), false},
      {"JV3 row 2 medium", jv3(2, 0, 1), false},
      {"JV3 table B row 2 high", jv3(2, 0x10, 2), true},
      {"JV3 table B row 3 medium", jv3(3, 0x11, 1), false},
      {"JV3 table B row 7 high", jv3(7, 0x10, 2), false},
      {"JV3 row 8", jv3(8, 0x10, 1), false},
      {"JV3 row -1", jv3(-1, 0x10, 1), false},
      {"JV3 row INT_MAX", jv3(INT_MAX, 0, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CStrObMimakiMCommand> object = c.make();
    const std::string listing = Listing(RawBytes(*object));
    // The first two hex digits of MP are the pass byte, with the variable-dot bit folded in.
    const std::string plain = Parameters(listing, "MP").substr(0, 2);
    // The pass lists are "1,2,4" (JV4, JV22) and "2,4,8" (JV3).
    const bool jv3Model = dynamic_cast<CStrObMimakiJV3*>(object.get()) != nullptr;
    // Rows are indexed by whether the object is a JV3, columns by quality. For example, JV3
    // quality 1 gives "04" plain and "84" with the bit. Every case keeps its quality in 0..2, so
    // the index stays in range.
    static const char* const kPlain[2][3] = {{"01", "02", "04"}, {"02", "04", "08"}};
    static const char* const kMarked[2][3] = {{"81", "82", "84"}, {"82", "84", "88"}};
    const auto& expected = c.bit ? kMarked : kPlain;
    EXPECT_EQ(plain, expected[jv3Model][object->m_nQuality]);
    // The JV3 run has no MB, so the bit is checked there only through MP.
    if (!jv3Model) {
      EXPECT_EQ(Parameters(listing, "MB"), c.bit ? "01" : "00");
    }
  }

  // Without m_bVariableDot no table allows the bit.
  CStrObMimakiJV4 off;
  // A default JV4 is at 720 dpi with quality 0. Even without the flag this would not show the bit,
  // since quality 0 at 720 is not among the allowing cases above.
  EXPECT_EQ(Parameters(Listing(RawBytes(off)), "MB"), "00");
}

TEST(StrObMimakiMCommandRaw, PassBitIsSetNotAdded) {
  CStrObMimakiJV4 jv4;
  jv4.m_bVariableDot = 1;
  jv4.m_nQuality = 1;
  jv4.m_strPassList = L"1,130,4";  // 0x82: the bit is there already
  // 130 is 0x82. OR-ing 0x80 leaves 0x82, while adding 0x80 would give 0x102 and list as "02".
  EXPECT_EQ(Parameters(Listing(RawBytes(jv4)), "MP").substr(0, 2), "82");
  jv4.m_strPassList = L"1,258,4";  // low eight bits 0x02
  // 258 | 0x80 = 0x182, whose low byte is 0x82. So the byte is truncated after the bit is set.
  EXPECT_EQ(Parameters(Listing(RawBytes(jv4)), "MP").substr(0, 2), "82");
}

// A quality with no pass count sends 0xFF wherever the passes go, and no
// variable-dot bit even where the table would allow it.
TEST(StrObMimakiMCommandRaw, QualityWithoutAPassCountLeavesThePassesToThePrinter) {
  struct Case {
    const char* what;
    int quality;
    const wchar_t* passList;
  };
  // Each case fails to give a count: the quality index is outside the list, or the chosen item
  // does not parse fully as an int.
  const Case cases[] = {
      {"negative quality", -1, L"1,2,4"},       {"beyond the list", 3, L"1,2,4"},
      {"empty list", 0, L""},                    {"not a number", 1, L"1,x,4"},
      {"a number with a tail", 1, L"1,2x,4"},    {"a fraction", 1, L"1,2.5,4"},
      {"an empty item", 1, L"1,,4"},             {"beyond an int", 0, L"99999999999,2,4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture per case keeps one case's log line from satisfying the next case's check.
    kvx::test::ScopedLogCapture log;
    CStrObMimakiJV4 jv4;
    jv4.m_bVariableDot = 1;  // 720 dpi: the table allows the bit at medium and high
    jv4.m_nQuality = c.quality;
    jv4.m_strPassList = c.passList;
    // Eject mode 2 copies the pass count into ME's first byte, so the fallback has to show there
    // as FF too.
    jv4.m_nEjectMode = 2;
    const std::string listing = Listing(RawBytes(jv4));
    EXPECT_EQ(Parameters(listing, "MP").substr(0, 2), "FF");
    EXPECT_EQ(Parameters(listing, "ME"), "FF 00 00");
    EXPECT_EQ(Parameters(listing, "MB"), "00");
    EXPECT_TRUE(log.Contains(L"CStrObMimakiJV4::GenRawData: quality")) << listing;
  }

  // Blanks around an item are allowed.
  CStrObMimakiJV22 jv22;
  jv22.m_nQuality = 1;
  jv22.m_strPassList = L" 1 , 2 , 4 ";
  // Quality 1 of " 1 , 2 , 4 " parses as 2 despite the spaces.
  EXPECT_EQ(Parameters(Listing(RawBytes(jv22)), "MP").substr(0, 2), "02");
}

TEST(StrObMimakiMCommandRaw, EjectModeSendsThePassesOrAFlag) {
  struct Case {
    int ejectMode;
    const char* parameters;
  };
  // Mode 1 sets the middle byte as a flag. Mode 2 puts the pass count (2 for quality 1 of "1,2,4")
  // in the first byte. Modes 0 and 3 send zeros.
  for (const Case& c : {Case{0, "00 00 00"}, Case{1, "00 01 00"}, Case{2, "02 00 00"}, Case{3, "00 00 00"}}) {
    SCOPED_TRACE(c.ejectMode);
    CStrObMimakiJV4 jv4;
    jv4.m_nQuality = 1;
    jv4.m_bVariableDot = 1;  // the eject passes never carry the variable-dot bit
    jv4.m_nEjectMode = c.ejectMode;
    // MP carries 0x82 here, but ME gets a plain 02.
    EXPECT_EQ(Parameters(Listing(RawBytes(jv4)), "ME"), c.parameters);
  }
  CStrObMimakiJV22 jv22;
  jv22.m_nEjectMode = 2;  // not in the JV22's record and never sent
  EXPECT_EQ(Parameters(Listing(RawBytes(jv22)), "ME"), "");
}

TEST(StrObMimakiMCommandRaw, FeedCorrectionIsSentAsSignAndMagnitude) {
  struct Case {
    int correction;
    const char* parameters;
  };
  // The first two bytes stay FF as in the defaults. Then comes a sign byte (01 for negative) and
  // the magnitude byte, so -5 becomes "01 05" and 5 becomes "00 05".
  for (const Case& c : {Case{-5, "FF FF 01 05"}, Case{5, "FF FF 00 05"}, Case{0, "FF FF 00 00"},
                        Case{-255, "FF FF 01 FF"}, Case{INT_MIN, "FF FF 01 00"}}) {
    SCOPED_TRACE(c.correction);
    CStrObMimakiJV3 jv3;
    jv3.m_bSendFeedCorrection = 1;
    jv3.m_nFeedCorrection = c.correction;
    EXPECT_EQ(Parameters(Listing(RawBytes(jv3)), "MA"), c.parameters);
  }
  CStrObMimakiJV3 notSent;
  notSent.m_nFeedCorrection = -5;
  // Without m_bSendFeedCorrection, MA is left out altogether, whatever the value.
  EXPECT_EQ(Parameters(Listing(RawBytes(notSent)), "MA"), "");
}

TEST(StrObMimakiMCommandRaw, JV3HeatersAreSentOnlyWithTheHeaterGroup) {
  CStrObMimakiJV3 jv3;
  jv3.m_bUsePreHeater = 1;
  jv3.m_nPreHeaterTemp = 30;
  // The pre-heater flag alone does not send MK; m_bUseHeaterGlobal gates the whole command.
  EXPECT_EQ(Parameters(Listing(RawBytes(jv3)), "MK"), "");

  jv3.m_bUseHeaterGlobal = 1;
  // 30 = 0x1E lands in the second byte. The print-heater byte is 00 because its flag is still off,
  // even though its temperature defaults to 20.
  EXPECT_EQ(Parameters(Listing(RawBytes(jv3)), "MK"), "00 1E 00 00 00");
  // Any non-zero flag counts as on; a heater that is off is sent as 0.
  jv3.m_bUsePreHeater = 0;
  jv3.m_bUsePrintHeater = 2;
  jv3.m_nPrintHeaterTemp = 60;
  // 60 = 0x3C in the third byte.
  EXPECT_EQ(Parameters(Listing(RawBytes(jv3)), "MK"), "00 00 3C 00 00");
  // MK goes after ME and before MA.
  jv3.m_bSendFeedCorrection = 1;
  EXPECT_EQ(Listing(RawBytes(jv3)),
            "MD D0 02 D0 02 / MP 04 00 FF FF FF FF FF FF FF / MC 00 / ME 00 00 00 / MK 00 00 3C 00 00 / "
            "MA FF FF 00 00");
}

TEST(StrObMimakiMCommandRaw, ModelsSendOnlyTheirOwnCommands) {
  // Every switch on, on each model: only the model's commands appear.
  auto fill = [](CStrObMimakiMCommand& o) {
    o.m_bUseHeaterGlobal = 1;
    o.m_bSendMy = 1;
    o.m_nMyValue = 9;
    o.m_nColorMode = 5;
    o.m_bSendFeedCorrection = 1;
  };
  CStrObMimakiJV22 jv22;
  CStrObMimakiJV4 jv4;
  CStrObMimakiJV3 jv3;
  fill(jv22);
  fill(jv4);
  fill(jv3);
  EXPECT_EQ(Listing(RawBytes(jv22)),
            "MD D0 02 D0 02 / MP 01 00 FF FF FF FF FF FF FF / MC 05 / MB 00 / MA FF FF 00 00 / MF FF");
  EXPECT_EQ(Listing(RawBytes(jv4)),
            "MD D0 02 D0 02 / MP 01 00 FF FF FF FF FF FF FF / MC 05 / ME 00 00 00 / MB 00 / MY 09 / "
            "MA FF FF 00 00 / MF FF");
  // The JV3 run still shows MC 00 here despite colour mode 5. It has no MB, MY or MF, but it does
  // have MK.
  EXPECT_EQ(Listing(RawBytes(jv3)),
            "MD D0 02 D0 02 / MP 04 00 FF FF FF FF FF FF FF / MC 00 / ME 00 00 00 / MK 00 00 00 00 00 / "
            "MA FF FF 00 00");
}

// --- the records ---

TEST(StrObMimakiMCommandRecord, EachModelSavesVersionOneWithItsFieldsInOrder) {
  // Field values that give every field its place number (the pass list "p").
  struct Case {
    std::function<std::unique_ptr<CStrObMimakiMCommand>()> make;
    const char* className;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {[] { return std::make_unique<CStrObMimakiJV22>(); }, "CStrObMimakiJV22",
       {"m_nDirection", "m_nQuality", "m_strPassList", "m_nColorMode", "m_nAutocut", "m_bSendAutocut", "m_nOverprint",
        "m_bSendOverprint", "m_nDryTimeScan", "m_bSendDryTimeScan", "m_nDryTimeEnd", "m_bSendDryTimeEnd",
        "m_nFeedCorrection", "m_bSendFeedCorrection", "m_nResolution1", "m_nResolution2", "m_bVariableDot"}},
      {[] { return std::make_unique<CStrObMimakiJV4>(); }, "CStrObMimakiJV4",
       {"m_nDirection", "m_nQuality", "m_strPassList", "m_nColorMode", "m_nAutocut", "m_bSendAutocut", "m_nOverprint",
        "m_bSendOverprint", "m_nDryTimeScan", "m_bSendDryTimeScan", "m_nDryTimeEnd", "m_bSendDryTimeEnd",
        "m_nMyValue", "m_bSendMy", "m_nFeedCorrection", "m_bSendFeedCorrection", "m_nResolution1", "m_nResolution2",
        "m_bVariableDot", "m_nEjectMode"}},
      {[] { return std::make_unique<CStrObMimakiJV3>(); }, "CStrObMimakiJV3",
       {"m_nDirection", "m_nQuality", "m_strPassList", "m_nColorMode", "m_nAutocut", "m_bSendAutocut", "m_nOverprint",
        "m_bSendOverprint", "m_nDryTimeScan", "m_bSendDryTimeScan", "m_nDryTimeEnd", "m_bSendDryTimeEnd",
        "m_nFeedCorrection", "m_bSendFeedCorrection", "m_bUseHeaterGlobal", "m_bUsePreHeater", "m_bUsePrintHeater",
        "m_nPreHeaterTemp", "m_nPrintHeaterTemp", "m_nResolutionRow", "m_nResolution1", "m_nResolution2",
        "m_bVariableDot", "m_nEjectMode"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    // A record whose integers hold their place number.
    std::string record = Text(c.className) + Int32(1);
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      // Each integer field holds its 1-based place and the pass list holds "p". A field loaded
      // into the wrong member then shows up as a wrong number under that member's name.
      record += std::string(c.fields[i]) == "m_strPassList" ? Text("p") : Int32(static_cast<int>(i) + 1);
    }
    std::unique_ptr<CStrObMimakiMCommand> object = c.make();
    LoadFromBytes(*object, record);
    const std::vector<kvx::FieldValue> dump = kvx::DumpFields(*object);
    // ASSERT rather than EXPECT, so the loop below never indexes past either vector.
    ASSERT_EQ(dump.size(), c.fields.size());
    for (std::size_t i = 0; i < dump.size(); ++i) {
      EXPECT_EQ(dump[i].name, c.fields[i]);
      if (dump[i].type == kvx::FieldType::StringW) {
        EXPECT_EQ(std::get<std::string>(dump[i].value), "p");
      } else {
        EXPECT_EQ(std::get<std::int64_t>(dump[i].value), static_cast<std::int64_t>(i) + 1) << dump[i].name;
      }
    }
    // Saving the loaded object must reproduce the record byte for byte, so load and save use the
    // same field order.
    EXPECT_EQ(SaveToBytes(*object), record);
  }
}

TEST(StrObMimakiMCommandRecord, DefaultsOfEachModel) {
  CStrObMimakiJV22 jv22;
  CStrObMimakiJV4 jv4;
  CStrObMimakiJV3 jv3;
  for (CStrObMimakiMCommand* o : {static_cast<CStrObMimakiMCommand*>(&jv22), static_cast<CStrObMimakiMCommand*>(&jv4)}) {
    EXPECT_EQ(o->m_nQuality, 0);
    EXPECT_EQ(o->m_strPassList, L"1,2,4");
    EXPECT_EQ(o->m_nOverprint, 0);
    EXPECT_EQ(o->m_nResolution1, 720);
    EXPECT_EQ(o->m_nResolution2, 720);
  }
  // The JV3 differs from the other two in its quality, its pass list and its overprint default.
  EXPECT_EQ(jv3.m_nQuality, 1);
  EXPECT_EQ(jv3.m_strPassList, L"2,4,8");
  EXPECT_EQ(jv3.m_nOverprint, 1);
  EXPECT_EQ(jv3.m_nPreHeaterTemp, 20);
  EXPECT_EQ(jv3.m_nPrintHeaterTemp, 20);
  EXPECT_EQ(jv3.m_nResolution1, 720);
  EXPECT_EQ(jv3.m_nResolution2, 720);
}

TEST(StrObMimakiMCommandRecord, VersionTwoIsRejectedNamingTheClass) {
  struct Case {
    std::function<std::unique_ptr<CStrObMimakiMCommand>()> make;
    const wchar_t* function;
  };
  const Case cases[] = {
      {[] { return std::make_unique<CStrObMimakiJV22>(); }, L"CStrObMimakiJV22::Load"},
      {[] { return std::make_unique<CStrObMimakiJV4>(); }, L"CStrObMimakiJV4::Load"},
      {[] { return std::make_unique<CStrObMimakiJV3>(); }, L"CStrObMimakiJV3::Load"},
  };
  for (const Case& c : cases) {
    kvx::test::ScopedLogCapture log;
    std::unique_ptr<CStrObMimakiMCommand> object = c.make();
    std::string record = SaveToBytes(*object);
    // Text writes a 4-byte length and then the characters, and only the length's low byte is read.
    // For "CStrObMimakiJV4" (15 characters), the version sits at offset 19.
    const std::size_t versionAt = 4 + static_cast<unsigned char>(record[0]);  // after the class name
    // This guards the offset arithmetic, so the replace below really hits the version.
    ASSERT_EQ(record.substr(versionAt, 4), Int32(1));
    record.replace(versionAt, 4, Int32(2));
    try {
      LoadFromBytes(*object, record);
      ADD_FAILURE() << "a version 2 record was accepted";
    } catch (const CStringW& message) {
      EXPECT_NE(message.Find(c.function), -1) << message.GetString();
      EXPECT_NE(message.Find(L"expected version is 1; actual is 2"), -1) << message.GetString();
      // The thrown text is also written to the log, unchanged.
      EXPECT_TRUE(log.Contains(message));
    }
  }
}

TEST(StrObMimakiMCommandRecord, CopyDataTakesEveryFieldFromTheSameClassOnly) {
  CStrObMimakiJV4 source;
  source.m_nQuality = 2;
  source.m_strPassList = L"3,6,9";
  source.m_nMyValue = 4;
  source.m_nEjectMode = 2;
  // The journal string stays out of the copy; the target's journal stays empty.
  source.m_strJournal = L"not copied";
  CStrObMimakiJV4 target;
  target.CopyData(source);
  // Equal saved records mean every saved field came across.
  EXPECT_EQ(SaveToBytes(target), SaveToBytes(source));
  EXPECT_TRUE(target.m_strJournal.IsEmpty());

  // Another model, even one of the same generation, is another class.
  CStrObMimakiJV22 jv22;
  jv22.CopyData(source);
  // Copying from a different class leaves the target at its defaults instead of copying a shared
  // base part.
  EXPECT_EQ(SaveToBytes(jv22), SaveToBytes(*std::make_unique<CStrObMimakiJV22>()));
  CStrObWaitNMilliSeconds other;
  CStrObMimakiJV3 jv3;
  jv3.CopyData(other);
  EXPECT_EQ(SaveToBytes(jv3), SaveToBytes(*std::make_unique<CStrObMimakiJV3>()));
}

TEST(StrObMimakiMCommandPages, OnePageEachWithItsDialog) {
  CStrObMimakiJV22 jv22;
  CStrObMimakiJV4 jv4;
  CStrObMimakiJV3 jv3;
  // Each model is paired with its own dialog id.
  const std::pair<CStrOb*, UINT> objects[] = {{&jv22, 20755u}, {&jv4, 20752u}, {&jv3, 20746u}};
  for (const auto& [object, dialog] : objects) {
    EXPECT_EQ(object->GetNumPropertyPage(), 1);
    std::unique_ptr<COVUIPropertyPage> page(object->CreatePropertyPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDialogId(), dialog);
    // Index 1 is past the single page and yields null.
    EXPECT_EQ(object->CreatePropertyPage(1), nullptr);
    EXPECT_TRUE(object->GetJournalString().IsEmpty());
  }
}

}  // namespace
