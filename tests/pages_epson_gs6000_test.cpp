// The GS6000 "Device Options" page: its controls, heater enabling, the
// drying time kept in hundredths, and the replacing journal it keeps in its
// record.
#include <kvxspooldata/devices/epson/StrObEpsonGS6000.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/epson/PrPgStrObEpsonGS6000.h>

#include <gtest/gtest.h>

#include "support/PageTestSupport.h"
#include "support/RecordBytes.h"

namespace {

using Page = CPrPgStrObEpsonGS6000;
using kvx::PageDriver;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::Set;

// Describes page 0 afresh, so enabling after each Set is seen.
kvx::PageControlInfo Info(PageDriver& driver, int id) { return Control(driver.Describe(0), id); }

TEST(EpsonGS6000Page, ShowsItsControls) {
  CStrObEpsonGS6000 gs6000;
  // Stored in hundredths: 250 shows as 2.5, and the maximum of 10.0 is in displayed units.
  gs6000.m_dDryingTimePerScan = 250.0;
  auto driver = OpenPages(gs6000);
  EXPECT_EQ(driver->Describe(0).dialogId, 20756u);
  const kvx::PageControlInfo direction = Info(*driver, Page::IDC_UNIDIRECTIONAL);
  EXPECT_EQ(direction.kindName, L"radio");
  EXPECT_EQ(direction.items, (std::vector<CStringW>{L"Unidirectional", L"Bidirectional"}));
  EXPECT_EQ(direction.value, L"Unidirectional");
  const kvx::PageControlInfo weave = Info(*driver, Page::IDC_MICRO_WEAVE);
  // Eleven items: Default followed by WF1 to WF10.
  ASSERT_EQ(weave.items.size(), 11u);
  EXPECT_EQ(weave.items.front(), L"Default");
  EXPECT_EQ(weave.items[1], L"WF1");
  EXPECT_EQ(weave.items.back(), L"WF10");
  EXPECT_EQ(Info(*driver, Page::IDC_PAPER_SUCTION_LEVEL).items,
            (std::vector<CStringW>{L"Default", L"Low", L"High"}));
  EXPECT_EQ(Info(*driver, Page::IDC_PRE_HEATER_MODE).items, (std::vector<CStringW>{L"Default", L"Off", L"User"}));
  EXPECT_EQ(Info(*driver, Page::IDC_DRYING_TIME_SCAN).value, L"2.5");
  EXPECT_EQ(Info(*driver, Page::IDC_DRYING_TIME_SCAN).maximum, 10.0);
  EXPECT_EQ(Info(*driver, Page::IDC_PRE_HEATER_TEMP).minimum, 20);
  EXPECT_EQ(Info(*driver, Page::IDC_MOVE_HEAD_FULL_WIDTH).label, L"Move head full media width");
}

TEST(EpsonGS6000Page, HeaterTemperaturesFollowUserMode) {
  CStrObEpsonGS6000 gs6000;
  // Mode 2 is the User entry, so the platen temperature starts enabled while the pre-heater, left
  // at Default, does not.
  gs6000.m_nPrintHeaterMode = 2;
  auto driver = OpenPages(gs6000);
  EXPECT_FALSE(Info(*driver, Page::IDC_PRE_HEATER_TEMP).enabled);
  EXPECT_TRUE(Info(*driver, Page::IDC_PLATEN_HEATER_TEMP).enabled);
  // Dry Heater User enables its temperature.
  Set(*driver, {{L"Dry Heater", L"User"}});
  EXPECT_TRUE(Info(*driver, Page::IDC_AFTER_HEATER_TEMP).enabled);
  // Off disables it again, as Default does.
  Set(*driver, {{L"Dry Heater", L"Off"}});
  EXPECT_FALSE(Info(*driver, Page::IDC_AFTER_HEATER_TEMP).enabled);
}

TEST(EpsonGS6000Page, DryingTimePerScanIsStoredInHundredthsAndKeptWhenUntouched) {
  CStrObEpsonGS6000 gs6000;
  // An OK that did not touch the field must not round it to hundredths, so the saved bytes stay
  // identical.
  gs6000.m_dDryingTimePerScan = 0.1 + 0.2;  // not a multiple of 1/100 in binary
  const std::string before = kvx::test::SaveToBytes(gs6000);
  {
    auto driver = OpenPages(gs6000);
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  EXPECT_EQ(kvx::test::SaveToBytes(gs6000), before);
  {
    auto driver = OpenPages(gs6000);
    Set(*driver, {{L"Drying Time per Scan", L"2.5"}});
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  // The typed 2.5 is stored as 250.
  EXPECT_EQ(gs6000.m_dDryingTimePerScan, 250.0);
  auto refused = OpenPages(gs6000);
  // 10.5 is above the displayed maximum of 10.
  Set(*refused, {{L"Drying Time per Scan", L"10.5"}});
  EXPECT_FALSE(refused->PressOK().accepted);
}

// Each OK that changed something replaces the journal with its own lines;
// an OK without changes keeps it. The journal is part of the record.
TEST(EpsonGS6000Page, JournalIsReplacedByEachOKsLines) {
  CStrObEpsonGS6000 gs6000;
  {
    auto driver = OpenPages(gs6000);
    Set(*driver, {{L"Print Direction", L"Bidirectional"}, {L"MicroWeave", L"WF3"},
                        {L"Move head full media width", L"on"}});
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  EXPECT_EQ(gs6000.GetJournalString(),
            L"PrintData changed:\r\nPrint Direction Bidirectional\nMicroWeave WF3\nMove head full media width On\n");
  {
    auto driver = OpenPages(gs6000);
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  EXPECT_EQ(gs6000.GetJournalString(),
            L"PrintData changed:\r\nPrint Direction Bidirectional\nMicroWeave WF3\nMove head full media width On\n");
  {
    auto driver = OpenPages(gs6000);
    Set(*driver, {{L"Paper suction", L"High"}, {L"Feed Adjustment", L"1.5"}});
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  // The third OK's lines replace the first ones, in page order: feed adjustment before paper
  // suction.
  EXPECT_EQ(gs6000.GetJournalString(), L"PrintData changed:\r\nFeed Adjustment 1.5\nPaper suction High\n");

  CStrObEpsonGS6000 loaded;
  // A round trip through the record keeps the journal and the indexes: WF3 is 3 and High is 2.
  kvx::test::LoadFromBytes(loaded, kvx::test::SaveToBytes(gs6000));
  EXPECT_EQ(loaded.GetJournalString(), gs6000.GetJournalString());
  EXPECT_EQ(loaded.m_nMicroWeave, 3);
  EXPECT_EQ(loaded.m_nPaperSuction, 2);
}

}  // namespace
