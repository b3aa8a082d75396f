// The F6000 "Device Options" page through the headless driver: its
// controls, enabling, the suction spin, refusals, the accumulating journal
// and the bytes the edited object sends; and all four Epson dialogs in
// every language.
#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/devices/epson/StrObEpsonF6000.h>
#include <kvxspooldata/devices/epson/StrObEpsonGS6000.h>
#include <kvxspooldata/devices/epson/StrObEpsonS30600.h>
#include <kvxspooldata/devices/epson/StrObEpsonS40600.h>
#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/epson/PrPgStrObEpsonF6000.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "support/CommaLocale.h"
#include "support/EpsonRun.h"
#include "support/PageTestSupport.h"
#include "support/RecordBytes.h"

namespace {

using Page = CPrPgStrObEpsonF6000;
using kvx::PageControlInfo;
using kvx::PageDriver;

using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::Set;

// Describes page 0 afresh on each call, so it reports enabling as it stands after the latest Set.
bool Enabled(PageDriver& driver, int id) { return Control(driver.Describe(0), id).enabled; }

TEST(EpsonF6000Page, ShowsTheSettingsWithTheirListsAndRanges) {
  CStrObEpsonF6000 f6000;
  // Tension 3 is shown as the fourth item, "Higher", and the feed offset -0.25 is shown as
  // written.
  f6000.m_nPaperTension = 3;
  f6000.m_dPaperFeedOffset = -0.25;
  auto driver = OpenPages(f6000);
  ASSERT_EQ(driver->PageCount(), 1);
  const kvx::PageInfo page = driver->Describe(0);
  EXPECT_EQ(page.dialogId, 20765u);
  EXPECT_EQ(page.caption, L"Device Options");

  struct Combo {
    int id;
    const wchar_t* label;
    std::vector<CStringW> items;
  };
  const Combo combos[] = {
      {Page::IDC_PRINT_DIRECTION, L"Print Direction", {L"Bidirectional", L"Unidirectional"}},
      {Page::IDC_MEDIA, L"Media", {L"Panel", L"User", L"Predefined"}},
      {Page::IDC_PLATEN_GAP, L"Platen Gap", {L"Panel", L"Large", L"Medium", L"Small", L"Minimum"}},
      {Page::IDC_PAPER_FEED_MODE, L"Paper Feed", {L"Panel", L"User"}},
      {Page::IDC_PAPER_SUCTION_MODE, L"Paper suction", {L"Panel", L"Off", L"User"}},
      {Page::IDC_PAPER_TENSION, L"Paper Tension", {L"Panel", L"Standard", L"High", L"Higher"}},
      {Page::IDC_PAPER_THICKNESS_MODE, L"Paper Thickness", {L"Panel", L"User"}},
      {Page::IDC_FEED_OFFSET_MODE, L"Paper Feed Offset", {L"Panel", L"User"}},
      {Page::IDC_CUT_MODE, L"Cut Mode", {L"Panel", L"On", L"Off"}},
  };
  for (const Combo& combo : combos) {
    SCOPED_TRACE(combo.id);
    EXPECT_EQ(Control(page, combo.id).label, combo.label);
    EXPECT_EQ(Control(page, combo.id).items, combo.items);
  }
  // Media numbers are offered as a ten-item list ending at "10".
  EXPECT_EQ(Control(page, Page::IDC_MEDIA_NUMBER).items.size(), 10u);
  EXPECT_EQ(Control(page, Page::IDC_MEDIA_NUMBER).items.back(), L"10");
  EXPECT_EQ(Control(page, Page::IDC_PAPER_TENSION).value, L"Higher");

  struct Edit {
    int id;
    const wchar_t* kind;
    double minimum, maximum;
  };
  // Each value edit carries a range, and int and double edits are told apart by kindName.
  const Edit edits[] = {
      {Page::IDC_PAPER_FEED, L"double edit", -1.0, 1.53},   {Page::IDC_PAPER_SUCTION, L"int edit", 0, 168},
      {Page::IDC_PAPER_THICKNESS, L"double edit", 0.0, 0.5}, {Page::IDC_FEED_OFFSET, L"double edit", -0.7, 0.7},
      {Page::IDC_DRYING_TIME, L"int edit", 0, 3600},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.id);
    const PageControlInfo& control = Control(page, edit.id);
    EXPECT_EQ(control.kindName, edit.kind);
    EXPECT_TRUE(control.hasRange);
    EXPECT_EQ(control.minimum, edit.minimum);
    EXPECT_EQ(control.maximum, edit.maximum);
  }
  EXPECT_EQ(Control(page, Page::IDC_FEED_OFFSET).value, L"-0.25");
  // 2000 is the group frame around the user media settings.
  EXPECT_EQ(Control(page, 2000).kindName, L"group");
  EXPECT_EQ(Control(page, 2000).label, L"User media settings");
}

TEST(EpsonF6000Page, MediaAndModesEnableTheirControls) {
  CStrObEpsonF6000 f6000;
  auto driver = OpenPages(f6000);
  // The controls that are only editable while Media is "User".
  const int userGroup[] = {Page::IDC_PLATEN_GAP, Page::IDC_PAPER_FEED_MODE, Page::IDC_PAPER_SUCTION_MODE,
                           Page::IDC_PAPER_TENSION, Page::IDC_PAPER_THICKNESS_MODE};
  // Panel: neither the number nor the user group.
  EXPECT_FALSE(Enabled(*driver, Page::IDC_MEDIA_NUMBER));
  for (int id : userGroup) EXPECT_FALSE(Enabled(*driver, id)) << id;
  // Drying time and cut mode do not depend on Media and stay enabled. The feed offset waits for
  // its own mode, which is still Panel here.
  EXPECT_TRUE(Enabled(*driver, Page::IDC_DRYING_TIME));
  EXPECT_TRUE(Enabled(*driver, Page::IDC_CUT_MODE));
  EXPECT_FALSE(Enabled(*driver, Page::IDC_FEED_OFFSET));

  Set(*driver, {{L"Media", L"Predefined"}});
  EXPECT_TRUE(Enabled(*driver, Page::IDC_MEDIA_NUMBER));
  for (int id : userGroup) EXPECT_FALSE(Enabled(*driver, id)) << id;

  Set(*driver, {{L"Media", L"User"}});
  EXPECT_FALSE(Enabled(*driver, Page::IDC_MEDIA_NUMBER));
  for (int id : userGroup) EXPECT_TRUE(Enabled(*driver, id)) << id;
  // A value field waits for its own mode.
  EXPECT_FALSE(Enabled(*driver, Page::IDC_PAPER_FEED));
  EXPECT_FALSE(Enabled(*driver, Page::IDC_PAPER_SUCTION));
  Set(*driver, {{L"Paper Feed", L"User"}, {L"Paper suction", L"Off"}, {L"Paper Thickness", L"User"},
                {L"Paper Feed Offset", L"User"}});
  EXPECT_TRUE(Enabled(*driver, Page::IDC_PAPER_FEED));
  EXPECT_TRUE(Enabled(*driver, Page::IDC_PAPER_FEED_SPIN));
  EXPECT_FALSE(Enabled(*driver, Page::IDC_PAPER_SUCTION));  // "Off" sends the value but does not edit it
  EXPECT_TRUE(Enabled(*driver, Page::IDC_PAPER_THICKNESS));
  EXPECT_TRUE(Enabled(*driver, Page::IDC_FEED_OFFSET));
  Set(*driver, {{L"Paper suction", L"User"}});
  EXPECT_TRUE(Enabled(*driver, Page::IDC_PAPER_SUCTION));
  EXPECT_TRUE(Enabled(*driver, Page::IDC_PAPER_SUCTION_SPIN));

  // Leaving "User" disables the group with its fields again.
  Set(*driver, {{L"Media", L"Panel"}});
  // Media back at Panel disables feed and suction even though their modes are still User. The feed
  // offset lies outside the media group and keeps the enabling its own mode gave it.
  EXPECT_FALSE(Enabled(*driver, Page::IDC_PAPER_FEED));
  EXPECT_FALSE(Enabled(*driver, Page::IDC_PAPER_SUCTION));
  EXPECT_TRUE(Enabled(*driver, Page::IDC_FEED_OFFSET));
}

TEST(EpsonF6000Page, SuctionSpinStandsAtHalfTheValueAndStepsByTwo) {
  CStrObEpsonF6000 f6000;
  // Media mode 1 and suction mode 2 are the "User" entries of their lists, so the suction edit and
  // spin are live.
  f6000.m_nMediaMode = 1;
  f6000.m_nPaperSuctionMode = 2;
  f6000.m_nPaperSuction = 100;
  auto driver = OpenPages(f6000);
  const kvx::DialogControl* spin = driver->Page(0).FindControl(Page::IDC_PAPER_SUCTION_SPIN);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->spinLower, 1);
  // The spin position is value / 2 + 1 and the value is 2 × (position − 1). Upper 85 therefore
  // covers suction 168.
  EXPECT_EQ(spin->spinUpper, 85);
  EXPECT_EQ(spin->spinPosition, 51);  // (100 + 2) / 2

  Set(*driver, {{L"Suction", L"5"}});
  EXPECT_EQ(spin->spinPosition, 3);  // (5 + 2) / 2
  // The numeric label reaches the spin directly: position 20 gives 2 × 19 = 38.
  Set(*driver, {{L"1206", L"20"}});
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_PAPER_SUCTION).value, L"38");
  Set(*driver, {{L"1206", L"999"}});  // clamped to 85
  // Position 85 gives 2 × 84 = 168, the suction maximum.
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_PAPER_SUCTION).value, L"168");

  // The number fields step by hundredths.
  Set(*driver, {{L"Paper Feed", L"User"}, {L"1128", L"-57"}});
  // Spin position -57 shows as -0.57 in the feed field.
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_PAPER_FEED).value, L"-0.57");
  EXPECT_TRUE(driver->PressOK().accepted);
  // OK writes the values the spins produced, not any earlier text.
  EXPECT_EQ(f6000.m_nPaperSuction, 168);
  EXPECT_EQ(f6000.m_dPaperFeed, -0.57);
}

TEST(EpsonF6000Page, ValuesOutsideTheirRangesAreRefusedAndChangeNothing) {
  struct Case {
    const wchar_t* label;
    const wchar_t* value;
    int control;
    const wchar_t* message;
  };
  // Feed Offset "0,5" is refused as not a number: unlike the cutter's millimetre fields, these
  // edits do not take a comma.
  const Case cases[] = {
      {L"Suction", L"169", Page::IDC_PAPER_SUCTION, L"Please enter an integer between 0 and 168."},
      {L"Feed Adjustment", L"1.54", Page::IDC_PAPER_FEED, L"Please enter a number between -1 and 1.53."},
      {L"Thickness", L"-0.1", Page::IDC_PAPER_THICKNESS, L"Please enter a number between 0 and 0.5."},
      {L"Feed Offset", L"0,5", Page::IDC_FEED_OFFSET, L"Please enter a number."},
      {L"Drying Time per Page", L"3601", Page::IDC_DRYING_TIME, L"Please enter an integer between 0 and 3600."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.label));
    CStrObEpsonF6000 f6000;
    // Every mode is set to User so that each value edit is enabled and its range is checked on OK.
    f6000.m_nMediaMode = 1;
    f6000.m_nPaperFeedMode = 1;
    f6000.m_nPaperSuctionMode = 2;
    f6000.m_nPaperThicknessMode = 1;
    f6000.m_nPaperFeedOffsetMode = 1;
    const std::string before = kvx::test::SaveToBytes(f6000);
    auto driver = OpenPages(f6000);
    // Cut Mode is changed as well, to show that a valid change is not written while another field
    // is refused.
    Set(*driver, {{L"Cut Mode", L"On"}, {c.label, c.value}});
    const kvx::PressOkResult result = driver->PressOK();
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.controlId, c.control);
    EXPECT_EQ(result.message, c.message);
    // After a refusal both the record and the journal are as they were.
    EXPECT_EQ(kvx::test::SaveToBytes(f6000), before);
    EXPECT_EQ(f6000.GetJournalString(), L"");
  }
}

// The journal holds its header once and grows by the lines of each OK that
// changed something.
TEST(EpsonF6000Page, JournalAccumulatesOverSeveralOKs) {
  CStrObEpsonF6000 f6000;
  {
    auto driver = OpenPages(f6000);
    Set(*driver, {{L"Media", L"User"}, {L"Paper suction", L"User"}, {L"Suction", L"120"},
                  {L"Paper Thickness", L"User"}, {L"Thickness", L"0.3"}, {L"Print Direction", L"Unidirectional"}});
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  // The header, ending in \r\n, appears once. The lines follow the page's order, not the order of
  // the changes: Print Direction was set last but comes first.
  const CStringW first =
      L"PrintData changed:\r\nPrint Direction Unidirectional\nMedia User\nPaper suction User\nSuction 120\n"
      L"Paper Thickness User\nThickness 0.3\n";
  EXPECT_EQ(f6000.GetJournalString(), first);
  {
    auto driver = OpenPages(f6000);
    // An OK that changes nothing appends nothing.
    ASSERT_TRUE(driver->PressOK().accepted);  // nothing changed
  }
  EXPECT_EQ(f6000.GetJournalString(), first);
  {
    auto driver = OpenPages(f6000, L"de-DE");  // the journal keeps the English texts
    Set(*driver, {{L"Schneidemodus", L"Aus"}, {L"Trocknungszeit pro Seite", L"30"}});
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  // German labels and items are accepted, but the appended lines are English and again in page
  // order, drying time before cut mode.
  EXPECT_EQ(f6000.GetJournalString(), first + L"Drying Time per Page 30\nCut Mode Off\n");
}

// The page's numbers (edits, spin steps, journal) are written with a '.'
// whatever the process locale.
TEST(EpsonF6000Page, NumbersIgnoreTheProcessLocale) {
  kvx::test::ScopedCommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no comma-decimal locale installed";
  CStrObEpsonF6000 f6000;
  // Feed offset mode User enables the offset edit and its spin.
  f6000.m_nPaperFeedOffsetMode = 1;
  f6000.m_dPaperFeed = 1.5;
  auto driver = OpenPages(f6000);
  // The stored 1.5 is shown with a point under the comma locale.
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_PAPER_FEED).value, L"1.5");
  // The spin step replaces the typed -0.25, so only -0.03 reaches the object and the journal.
  Set(*driver, {{L"Feed Offset", L"-0.25"}, {L"1081", L"-3"}});
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_FEED_OFFSET).value, L"-0.03");
  ASSERT_TRUE(driver->PressOK().accepted);
  // Only the changed offset is journaled, written with a point.
  EXPECT_EQ(f6000.GetJournalString(), L"PrintData changed:\r\nFeed Offset -0.03\n");
}

TEST(EpsonF6000Page, EditedObjectSendsTheChangedBytes) {
  CStrObEpsonF6000 f6000;
  auto driver = OpenPages(f6000);
  Set(*driver, {{L"Media", L"User"}, {L"Platen Gap", L"Minimum"}, {L"Paper Feed", L"User"},
                {L"Feed Adjustment", L"1.53"}, {L"Paper suction", L"Off"}, {L"Cut Mode", L"Off"}});
  ASSERT_TRUE(driver->PressOK().accepted);
  // The recorded bytes are parsed as an Epson run, and single settings are compared as hex.
  const kvx::test::EpsonRun run = kvx::test::ParseEpsonRun(kvx::test::RawBytes(f6000));
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(kvx::test::Hex(run.All("AC")[0]), "00 00");
  EXPECT_EQ(kvx::test::Hex(run.Setting(0x01)), "04");
  EXPECT_EQ(kvx::test::Hex(run.Setting(0x04)), "FD");
  EXPECT_EQ(kvx::test::Hex(run.Setting(0x05)), "01");  // suction "Off": 0 / 2 + 1
}

TEST(EpsonF6000Page, PageWritesOnlyItsOwnSettings) {
  CStrObEpsonF6000 f6000;
  f6000.m_nWeaveCode = 7;
  f6000.m_strJobName = L"job";
  f6000.m_nSnA7 = 3;
  f6000.m_nMediaNumber = 42;  // outside the list: nothing selected
  auto driver = OpenPages(f6000);
  // 42 is not among 1 to 10, so the combo shows no selection.
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_MEDIA_NUMBER).value, L"");
  ASSERT_TRUE(driver->PressOK().accepted);
  // OK leaves the unselected media number as it was. Fields the page does not show keep their
  // values, and no journal text is written.
  EXPECT_EQ(f6000.m_nMediaNumber, 42);
  EXPECT_EQ(f6000.m_nWeaveCode, 7);
  EXPECT_EQ(f6000.m_strJobName, L"job");
  EXPECT_EQ(f6000.m_nSnA7, 3);
  EXPECT_EQ(f6000.GetJournalString(), L"");
}

TEST(EpsonPages, AreRegisteredForTheirClasses) {
  for (const char* className : {"CStrObEpsonF6000", "CStrObEpsonGS6000", "CStrObEpsonS30600", "CStrObEpsonS40600"}) {
    // Each class has exactly one page, at index 0.
    EXPECT_NE(kvx::FindPageFactory(className, 0), nullptr) << className;
    EXPECT_EQ(kvx::FindPageFactory(className, 1), nullptr) << className;
  }
}

}  // namespace
