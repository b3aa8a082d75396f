// The MS JPK "Direction" page through the headless driver: the filter list
// from the object's table, the XP values from the chosen entry, the
// direction, and the cases without a chosen entry.
#include <kvxspooldata/devices/msjpk/StrObMS.h>
#include <kvxspooldata/devices/msjpk/StrObMSV2.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/msjpk/PrPgStrObMsJpk.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/PageTestSupport.h"

namespace {

using Page = CPrPgStrObMsJpk;
using kvx::PageDriver;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::PressOk;
using kvx::test::Set;

// Nine fields: the sixth and seventh are the XP mode and flag.
const wchar_t kTable[] =
    L"720x600::720,600,1,2,3,4,1,0,0;1440x1200 HQ::1440,1200,1,2,3,9,0,0,0;Eight::1,2,3,4,5,6,7,8;"
    L"Bad::1,2,3,4,5,x,y,8,9;";

// Builds an object whose stored filter "720x600" names the table's first entry, with XP mode 4,
// flag 1 and direction 1. Tests can then tell whether OK overwrote these values from the table or
// left them alone.
CStrObMS MsWithTable() {
  CStrObMS ms;
  ms.m_strFilterTable = kTable;
  ms.m_strFilter = L"720x600";
  ms.m_nXpMode = 4;
  ms.m_nXpFlag = 1;
  ms.m_nDirection = 1;
  return ms;
}

// Only the first-generation object offers a page. Index 1, which is past its count, gives nullptr,
// and so does the V2 object, whose count is zero. The one page created is owned here by
// unique_ptr.
TEST(MsJpkPage, OnlyTheFirstGenerationHasThePage) {
  CStrObMS ms;
  EXPECT_EQ(ms.GetNumPropertyPage(), 1);
  std::unique_ptr<COVUIPropertyPage> page(ms.CreatePropertyPage(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetDialogId(), 20841u);
  EXPECT_EQ(ms.CreatePropertyPage(1), nullptr);
  CStrObMSV2 msv2;
  EXPECT_EQ(msv2.GetNumPropertyPage(), 0);
  EXPECT_EQ(msv2.CreatePropertyPage(0), nullptr);
}

// The list items are the part before "::" of each ";"-separated table entry, in table order, and
// they include the malformed "Eight" and "Bad". Stored direction 1 shows as the second radio,
// "Bidirection", so the direction group is indexed from 0.
TEST(MsJpkPage, TheListShowsTheTablesNamesWithTheStoredFilterChosen) {
  CStrObMS ms = MsWithTable();
  auto driver = OpenPages(ms);
  const kvx::PageInfo page = driver->Describe(0);
  EXPECT_EQ(page.caption, L"Direction");
  const kvx::PageControlInfo& list = Control(page, Page::IDC_FILTER);
  EXPECT_EQ(list.label, L"Resolution Filter:");
  EXPECT_EQ(list.items, (std::vector<CStringW>{L"720x600", L"1440x1200 HQ", L"Eight", L"Bad"}));
  EXPECT_EQ(list.value, L"720x600");
  const kvx::PageControlInfo& direction = Control(page, Page::IDC_UNIDIRECTION);
  EXPECT_EQ(direction.items, (std::vector<CStringW>{L"Unidirection", L"Bidirection", L"SmartBidi"}));
  EXPECT_EQ(direction.value, L"Bidirection");
}

// Each case starts from mode 4 and flag 1. Choosing "1440x1200 HQ" takes its sixth and seventh
// fields, 9 and 0. "Eight" has only eight fields, and "Bad" holds "x" and "y" in those places, so
// both keep 4 and 1 while the chosen name is still stored. SmartBidi, the third radio, is stored
// as 2. The empty journal shows that this page writes none.
TEST(MsJpkPage, OkTakesTheChosenNameAndFieldsSixAndSeven) {
  struct Case {
    const wchar_t* filter;
    int xpMode;
    int xpFlag;
  };
  const Case cases[] = {
      {L"1440x1200 HQ", 9, 0},
      {L"720x600", 4, 1},
      {L"Eight", 4, 1},  // eight fields are not enough
      {L"Bad", 4, 1},    // fields that are no numbers keep the values
  };
  for (const Case& c : cases) {
    CStrObMS ms = MsWithTable();
    ms.m_nXpMode = 4;
    ms.m_nXpFlag = 1;
    auto driver = OpenPages(ms);
    Set(*driver, {{L"Resolution Filter", c.filter}, {L"Printdirection", L"SmartBidi"}});
    PressOk(*driver);
    EXPECT_EQ(ms.m_strFilter, c.filter);
    EXPECT_EQ(ms.m_nXpMode, c.xpMode) << ms.m_strFilter;
    EXPECT_EQ(ms.m_nXpFlag, c.xpFlag) << ms.m_strFilter;
    EXPECT_EQ(ms.m_nDirection, 2);
    EXPECT_TRUE(ms.GetJournalString().IsEmpty());
  }
}

// When no table entry matches, the list shows no selection and OK leaves the filter text and the
// XP values untouched. It still stores the chosen radio: "Bidirection" becomes 1.
TEST(MsJpkPage, WithoutAChosenEntryTheFilterStaysAndTheDirectionIsTaken) {
  struct Case {
    const wchar_t* table;
    const wchar_t* filter;
  };
  // An empty table (every record before version 5), and a stored filter
  // that the table lacks.
  for (const Case& c : {Case{L"", L""}, Case{kTable, L"2880 Photo"}}) {
    CStrObMS ms;
    ms.m_strFilterTable = c.table;
    ms.m_strFilter = c.filter;
    ms.m_nXpMode = 3;
    ms.m_nXpFlag = 1;
    auto driver = OpenPages(ms);
    EXPECT_EQ(Control(driver->Describe(0), Page::IDC_FILTER).value, L"");
    Set(*driver, {{L"Printdirection", L"Bidirection"}});
    PressOk(*driver);
    EXPECT_EQ(ms.m_strFilter, c.filter);
    EXPECT_EQ(ms.m_nXpMode, 3);
    EXPECT_EQ(ms.m_nXpFlag, 1);
    EXPECT_EQ(ms.m_nDirection, 1);
  }
}

// Direction 7 matches no radio, so none is shown. OK with no choice writes nothing back, and 7 is
// kept.
TEST(MsJpkPage, AStoredDirectionOutsideTheGroupIsKept) {
  CStrObMS ms = MsWithTable();
  ms.m_nDirection = 7;
  auto driver = OpenPages(ms);
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_UNIDIRECTION).value, L"");
  PressOk(*driver);
  EXPECT_EQ(ms.m_nDirection, 7);
}

// Entries are split on ";", and the empty entry between ";;" is dropped. Only the first "::"
// separates the name from the parameters, so "a::b::c" gives name "a" and parameters "b::c". An
// entry without "::" gets empty parameters.
TEST(MsJpkPage, EntriesAreSplitAtTheFirstDoubleColon) {
  const auto entries = Page::ParseFilterTable(L"a::b::c;;plain;");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, L"a");
  EXPECT_EQ(entries[0].parameters, L"b::c");
  EXPECT_EQ(entries[1].name, L"plain");
  EXPECT_EQ(entries[1].parameters, L"");
}

}  // namespace
