// The S40600 "Device Options" page: its media list carrying modes 0 and 2,
// the slot list from the media presets, the drying time's check box.
#include <kvxspooldata/devices/epson/StrObEpsonS40600.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/epson/PrPgStrObEpsonS40600.h>

#include <gtest/gtest.h>

#include "support/PageTestSupport.h"

namespace {

using Page = CPrPgStrObEpsonS40600;
using kvx::PageDriver;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::Set;

// Describes page 0 afresh, so each lookup reflects the latest changes.
kvx::PageControlInfo Info(PageDriver& driver, int id) { return Control(driver.Describe(0), id); }

// A preset is labelled on a slot only when it applies to this model and slot. Entry 0, with no
// model or slot key, labels slot 1. Entry 1 keeps the semicolon inside its name. Entries for model
// 3, for the wrong slot, or without keys leave their slots as plain numbers.
TEST(EpsonS40600Page, SlotsShowTheirPresetNamesWhereTheyDecode) {
  CStrObEpsonS40600 s40600;
  s40600.m_nPrinterModel = 2;
  s40600.m_strMediaPresets[0] = L"id=4;name=Glossy Film";
  s40600.m_strMediaPresets[1] = L"model=2;slot=2;id=9;name=Banner; matt";
  s40600.m_strMediaPresets[2] = L"model=3;id=9;name=Other printer";  // another model
  s40600.m_strMediaPresets[3] = L"slot=5;id=1;name=Wrong slot";
  s40600.m_strMediaPresets[4] = L"garbage";
  s40600.m_nMediaMode = 2;
  // `m_nMediaSlot` counts from 0, so 1 selects the second item.
  s40600.m_nMediaSlot = 1;
  auto driver = OpenPages(s40600);
  const kvx::PageControlInfo slots = Info(*driver, Page::IDC_MEDIA_NUMBER);
  ASSERT_EQ(slots.items.size(), 30u);
  EXPECT_EQ(slots.items[0], L"1 (Glossy Film)");
  EXPECT_EQ(slots.items[1], L"2 (Banner; matt)");
  EXPECT_EQ(slots.items[2], L"3");
  EXPECT_EQ(slots.items[3], L"4");
  EXPECT_EQ(slots.items[4], L"5");
  EXPECT_EQ(slots.items[29], L"30");
  EXPECT_EQ(slots.value, L"2 (Banner; matt)");
  EXPECT_TRUE(slots.enabled);
}

// The media list offers only modes 0 and 2, carried as item data, so "Predefined" is stored as 2
// although it is the second item.
TEST(EpsonS40600Page, MediaListCarriesTheModeAsItemData) {
  CStrObEpsonS40600 s40600;
  auto driver = OpenPages(s40600);
  EXPECT_EQ(Info(*driver, Page::IDC_MEDIA).items, (std::vector<CStringW>{L"Panel Settings", L"Predefined"}));
  EXPECT_EQ(Info(*driver, Page::IDC_MEDIA).value, L"Panel Settings");
  EXPECT_FALSE(Info(*driver, Page::IDC_MEDIA_NUMBER).enabled);
  Set(*driver, {{L"Media", L"Predefined"}});
  EXPECT_TRUE(Info(*driver, Page::IDC_MEDIA_NUMBER).enabled);
  Set(*driver, {{L"Predefined Media", L"12"}});
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(s40600.m_nMediaMode, 2);
  // The item "12" is stored as slot 11, counting from 0.
  EXPECT_EQ(s40600.m_nMediaSlot, 11);
  EXPECT_EQ(s40600.GetJournalString(), L"PrintData changed:\r\nMedia Predefined\nPredefined Media 12\n");

  // Reopening on the same object shows the stored mode, and a second OK adds its lines to the
  // journal.
  auto again = OpenPages(s40600);
  EXPECT_EQ(Info(*again, Page::IDC_MEDIA).value, L"Predefined");
  Set(*again, {{L"Media", L"Panel Settings"}});
  ASSERT_TRUE(again->PressOK().accepted);
  EXPECT_EQ(s40600.m_nMediaMode, 0);
  EXPECT_EQ(s40600.GetJournalString(),
            L"PrintData changed:\r\nMedia Predefined\nPredefined Media 12\nMedia Panel Settings\n");
}

// -1 means the drying time is not sent: the box is unchecked and the edit is disabled.
TEST(EpsonS40600Page, DryingTimeIsSentOnlyWhileItsBoxIsChecked) {
  CStrObEpsonS40600 s40600;  // -1: not sent
  auto driver = OpenPages(s40600);
  EXPECT_EQ(Info(*driver, Page::IDC_SEND_DRYING_TIME).value, L"off");
  EXPECT_FALSE(Info(*driver, Page::IDC_DRYING_TIME).enabled);
  // The label names both the check box and the edit: "on" checks the box, and "45" fills the edit
  // that the box enabled.
  Set(*driver, {{L"Drying Time per Page", L"on"}, {L"Drying Time per Page", L"45"}});
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(s40600.m_nDryingTimePerPage, 45);
  EXPECT_EQ(s40600.GetJournalString(), L"PrintData changed:\r\nDrying Time per Page On\nDrying Time per Page 45\n");

  auto again = OpenPages(s40600);
  EXPECT_EQ(Info(*again, Page::IDC_DRYING_TIME).value, L"45");
  Set(*again, {{L"Drying Time per Page", L"off"}});
  ASSERT_TRUE(again->PressOK().accepted);
  // Unchecking the box stores -1 again, whatever the edit held.
  EXPECT_EQ(s40600.m_nDryingTimePerPage, -1);

  auto refused = OpenPages(s40600);
  // 3601 is refused, and the refused OK leaves the field at -1.
  Set(*refused, {{L"Drying Time per Page", L"on"}, {L"Drying Time per Page", L"3601"}});
  EXPECT_FALSE(refused->PressOK().accepted);
  EXPECT_EQ(s40600.m_nDryingTimePerPage, -1);
}

TEST(EpsonS40600Page, FeedOffsetFollowsItsMode) {
  CStrObEpsonS40600 s40600;
  auto driver = OpenPages(s40600);
  EXPECT_FALSE(Info(*driver, Page::IDC_FEED_OFFSET).enabled);
  // The control labelled "1081" steps in hundredths: -70 shows -0.7 in the offset edit.
  Set(*driver, {{L"Paper Feed Offset", L"User"}, {L"1081", L"-70"}});
  EXPECT_EQ(Info(*driver, Page::IDC_FEED_OFFSET).value, L"-0.7");
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(s40600.m_nPaperFeedOffsetMode, 1);
  EXPECT_EQ(s40600.m_dPaperFeedOffset, -0.7);
}

}  // namespace
