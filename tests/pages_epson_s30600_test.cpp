// The S30600 "Device Options" page: settings that are not sent stay hidden
// and untouched, the user media block's enabling, and its journal.
#include <kvxspooldata/devices/epson/StrObEpsonS30600.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/epson/PrPgStrObEpsonS30600.h>

#include <gtest/gtest.h>

#include <string>

#include "support/PageTestSupport.h"
#include "support/RecordBytes.h"

namespace {

using Page = CPrPgStrObEpsonS30600;
using kvx::PageDriver;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::Set;

// Builds a fresh description of page 0 on every call, so each lookup sees the state left by the
// `Set` calls made before it.
kvx::PageControlInfo Info(PageDriver& driver, int id) { return Control(driver.Describe(0), id); }

// A field left at -1 is a setting the record does not send: its controls must be hidden, the
// driver must refuse to set them, and OK must leave those fields exactly as they were while still
// writing and journalling the shown ones.
TEST(EpsonS30600Page, SettingsThatAreNotSentAreHiddenAndKept) {
  CStrObEpsonS30600 s30600;
  s30600.m_nMediaMode = 1;
  s30600.m_nPlatenHeaterMode = -1;
  s30600.m_nPlatenHeaterTemp = 99;  // out of range, but hidden: never checked
  s30600.m_nAfterHeaterTemp = -1;
  s30600.m_nDryer = -1;
  // Reel tension and blank data feed speed keep their defaults, -1.
  auto driver = OpenPages(s30600);
  // One expected visibility per control id, following the fields set above: a mode control can be
  // shown while its temperature is hidden, as with the after-heater.
  struct Case {
    int id;
    bool visible;
  };
  const Case cases[] = {
      {Page::IDC_PRE_HEATER_MODE, true},      {Page::IDC_PRE_HEATER_TEMP, true},
      {Page::IDC_PLATEN_HEATER_MODE, false},  {Page::IDC_PLATEN_HEATER_TEMP, false},
      {Page::IDC_PLATEN_HEATER_LABEL, false}, {Page::IDC_PLATEN_HEATER_RANGE, false},
      {Page::IDC_AFTER_HEATER_MODE, true},    {Page::IDC_AFTER_HEATER_TEMP, false},
      {Page::IDC_AFTER_HEATER_RANGE, false},  {Page::IDC_DRYER, false},
      {Page::IDC_DRYER_LABEL, false},         {Page::IDC_REEL_TENSION_MODE, false},
      {Page::IDC_REEL_TENSION, false},        {Page::IDC_REEL_TENSION_RANGE, false},
      {Page::IDC_BLANK_FEED_SPEED, false},    {Page::IDC_SCAN_WIDTH, true},
  };
  // Streaming `c.id` names the control whose visibility is wrong.
  for (const Case& c : cases) EXPECT_EQ(Info(*driver, c.id).visible, c.visible) << c.id;
  CStringW error;
  // Setting a hidden control by its label is refused, and the error text says why.
  EXPECT_FALSE(driver->SetValue(L"Dryer", L"On", &error));
  EXPECT_NE(error.Find(L"hidden"), -1) << error;

  Set(*driver, {{L"Pre-heater", L"On"}, {L"Pre-heater Temperature", L"45"}});
  // The second `PressOK` call sits in the failure message, so it runs only when the first OK was
  // refused.
  ASSERT_TRUE(driver->PressOK().accepted) << driver->PressOK().message;
  // The item "On" is stored as mode 2.
  EXPECT_EQ(s30600.m_nPreHeaterMode, 2);
  EXPECT_EQ(s30600.m_nPreHeaterTemp, 45);
  EXPECT_EQ(s30600.m_nPlatenHeaterMode, -1);
  // The out-of-range 99 survives OK because a hidden control is neither checked nor written back.
  EXPECT_EQ(s30600.m_nPlatenHeaterTemp, 99);
  EXPECT_EQ(s30600.m_nAfterHeaterTemp, -1);
  EXPECT_EQ(s30600.m_nDryer, -1);
  EXPECT_EQ(s30600.m_nReelTensionMode, -1);
  EXPECT_EQ(s30600.m_nReelTension, -1);
  EXPECT_EQ(s30600.m_nBlankDataFeedSpeed, -1);
  // The journal is a header ending in CRLF, then one LF-ended line per changed setting, with label
  // and value; only the two shown changes appear.
  EXPECT_EQ(s30600.GetJournalString(), L"PrintData changed:\r\nPre-heater On\nPre-heater Temperature 45\n");
}

TEST(EpsonS30600Page, ReelTensionShowsWhenTheRecordHasIt) {
  CStrObEpsonS30600 s30600;
  s30600.m_nMediaMode = 1;
  s30600.m_nReelTensionMode = 0;
  s30600.m_nReelTension = 2;
  s30600.m_nBlankDataFeedSpeed = 0;
  auto driver = OpenPages(s30600);
  // Once the record holds values other than -1, the reel tension controls are shown.
  EXPECT_TRUE(Info(*driver, Page::IDC_REEL_TENSION_MODE).visible);
  EXPECT_EQ(Info(*driver, Page::IDC_REEL_TENSION_MODE).items,
            (std::vector<CStringW>{L"Panel", L"Off", L"User", L"Auto-adjust"}));
  EXPECT_TRUE(Info(*driver, Page::IDC_REEL_TENSION).visible);
  // With the mode at 0 ("Panel"), the level edit is disabled; choosing "User" enables it.
  EXPECT_FALSE(Info(*driver, Page::IDC_REEL_TENSION).enabled);
  Set(*driver, {{L"Reel Tension", L"User"}});
  EXPECT_TRUE(Info(*driver, Page::IDC_REEL_TENSION).enabled);
  Set(*driver, {{L"Reel Tension Level", L"5"}});
  // Level 5 is refused, and the result names the control to fix; level 4 is accepted below.
  kvx::PressOkResult refused = driver->PressOK();
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.controlId, Page::IDC_REEL_TENSION);
  Set(*driver, {{L"Reel Tension Level", L"4"}, {L"Blank Data Feed Speed", L"Slow"}});
  ASSERT_TRUE(driver->PressOK().accepted);
  // "User", the third item, is stored as 2; "Slow" is stored as 3.
  EXPECT_EQ(s30600.m_nReelTensionMode, 2);
  EXPECT_EQ(s30600.m_nReelTension, 4);
  EXPECT_EQ(s30600.m_nBlankDataFeedSpeed, 3);
}

// A new object does not start at media "User", so the whole user block starts disabled, while the
// drying time control is enabled whatever the media.
TEST(EpsonS30600Page, UserMediaEnablesWhatTheUserBlockSends) {
  CStrObEpsonS30600 s30600;
  auto driver = OpenPages(s30600);
  const int userBlock[] = {Page::IDC_PLATEN_GAP,        Page::IDC_PAPER_FEED_MODE,    Page::IDC_PAPER_SUCTION_MODE,
                           Page::IDC_PAPER_TENSION_MODE, Page::IDC_PAPER_THICKNESS_MODE, Page::IDC_TENSION_CHECK,
                           Page::IDC_FEED_AFTER_PRINT,  Page::IDC_FEED_SPEED,        Page::IDC_SCAN_WIDTH,
                           Page::IDC_PRE_HEATER_MODE,   Page::IDC_PLATEN_HEATER_MODE, Page::IDC_AFTER_HEATER_MODE,
                           Page::IDC_DRYER,             Page::IDC_DRYING_TIME_SCAN};
  for (int id : userBlock) EXPECT_FALSE(Info(*driver, id).enabled) << id;
  EXPECT_TRUE(Info(*driver, Page::IDC_DRYING_TIME).enabled);
  Set(*driver, {{L"Media", L"Predefined"}});
  EXPECT_TRUE(Info(*driver, Page::IDC_MEDIA_NUMBER).enabled);
  // The predefined media list offers 30 slots.
  EXPECT_EQ(Info(*driver, Page::IDC_MEDIA_NUMBER).items.size(), 30u);
  Set(*driver, {{L"Media", L"User"}});
  EXPECT_FALSE(Info(*driver, Page::IDC_MEDIA_NUMBER).enabled);
  for (int id : userBlock) EXPECT_TRUE(Info(*driver, id).enabled) << id;

  // Values follow their modes: "User" for the fields, "On" for a heater.
  struct Case {
    const wchar_t* mode;
    const wchar_t* choice;
    int field;
  };
  const Case cases[] = {{L"Paper Feed", L"User", Page::IDC_PAPER_FEED},
                        {L"Paper suction", L"User", Page::IDC_PAPER_SUCTION},
                        {L"Paper Tension", L"User", Page::IDC_PAPER_TENSION},
                        {L"Paper Thickness", L"User", Page::IDC_PAPER_THICKNESS},
                        {L"Pre-heater", L"On", Page::IDC_PRE_HEATER_TEMP},
                        {L"Platen Heater", L"On", Page::IDC_PLATEN_HEATER_TEMP},
                        {L"After-heater", L"On", Page::IDC_AFTER_HEATER_TEMP}};
  // Each value control is enabled only while its mode holds the enabling choice; going back to
  // "Panel" disables it again.
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.mode));
    EXPECT_FALSE(Info(*driver, c.field).enabled);
    Set(*driver, {{c.mode, c.choice}});
    EXPECT_TRUE(Info(*driver, c.field).enabled);
    Set(*driver, {{c.mode, L"Panel"}});
    EXPECT_FALSE(Info(*driver, c.field).enabled);
  }
}

TEST(EpsonS30600Page, RangesOfItsOwnFields) {
  struct Case {
    const wchar_t* label;
    const wchar_t* value;
    int control;
  };
  // Each case pairs a label with a value just outside its range and the control that OK must
  // report.
  const Case cases[] = {{L"Tension", L"0", Page::IDC_PAPER_TENSION},
                        {L"Thickness", L"1.01", Page::IDC_PAPER_THICKNESS},
                        {L"After-heater Temperature", L"56", Page::IDC_AFTER_HEATER_TEMP},
                        {L"Platen Heater Temperature", L"29", Page::IDC_PLATEN_HEATER_TEMP},
                        {L"Drying Time per Scan", L"10.01", Page::IDC_DRYING_TIME_SCAN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.label));
    // A fresh object per case keeps one case's edits from reaching the next.
    CStrObEpsonS30600 s30600;
    // These media and mode values are set so every field under test is enabled and therefore
    // validated on OK.
    s30600.m_nMediaMode = 1;
    s30600.m_nPaperTensionMode = 2;
    s30600.m_nPaperThicknessMode = 1;
    s30600.m_nPlatenHeaterMode = 2;
    s30600.m_nAfterHeaterMode = 2;
    // The serialized record is taken before the edit, so a refused OK can be checked to change no
    // byte.
    const std::string before = kvx::test::SaveToBytes(s30600);
    auto driver = OpenPages(s30600);
    Set(*driver, {{c.label, c.value}});
    const kvx::PressOkResult result = driver->PressOK();
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.controlId, c.control);
    EXPECT_EQ(kvx::test::SaveToBytes(s30600), before);
  }
  // The upper ends are accepted.
  CStrObEpsonS30600 s30600;
  s30600.m_nMediaMode = 1;
  s30600.m_nAfterHeaterMode = 2;
  auto driver = OpenPages(s30600);
  // 55 and 10 are accepted, while 56 and 10.01 were refused above, so both upper ends are
  // inclusive.
  Set(*driver, {{L"After-heater Temperature", L"55"}, {L"Drying Time per Scan", L"10"}});
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(s30600.m_nAfterHeaterTemp, 55);
  EXPECT_EQ(s30600.m_dDryingTimePerScan, 10.0);
}

}  // namespace
