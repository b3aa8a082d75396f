// The lists of the Mimaki Q-command pages: quality lists built from pass and
// mode lists, stored values without an item, values the pages show only for
// some printers, and defaults outside a page's range.
#include <kvxspooldata/devices/mimaki/StrObMimakiCJV150300.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV34.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV5.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiSWJ320.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiSWJ320EA.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiTS3.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiTS500.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiTX400.h>
#include <kvxspooldata/devices/mimaki/StrObMimaki_C_JV300PLUS.h>
#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/PageTestSupport.h"
#include "support/RecordBytes.h"

namespace {

using Id = CMimakiQPage::ControlId;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::SaveToBytes;
using Items = std::vector<CStringW>;

// The control as a page opened on object shows it.
kvx::PageControlInfo ShownControl(CStrOb& object, int id, const CStringW& language = L"en-US") {
  // Each call opens a fresh driver, so the control reflects the object's stored values at that
  // moment; Describe(0) reads the first page and Control picks the control with the given id from
  // it.
  auto driver = OpenPages(object, language);
  return Control(driver->Describe(0), id);
}

// Each case fills a pass or mode list, compares the items the Quality list shows, then chooses one
// item by its text and checks what OK stores: for some models the entry's own value, for others
// the item's index.
TEST(MimakiQPageLists, QualityListsShowThePassCountAsSentAndStoreTheirModelsValue) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CStrOb>()> make;
    Items items;
    const wchar_t* choose;
    std::function<int(CStrOb&)> stored;
    int expected;
  };
  const Case cases[] = {
      {"TS3: the entry's value, 1000 and more high speed",
       [] {
         auto o = std::make_unique<CStrObMimakiTS3>();
         // Entries of 1000 and above show their count minus 1000 with HiSpeed (1016 shows as "16
         // Pass HiSpeed", 1000 as "0 Pass HiSpeed"); the non-numeric "x" shows as 255 Pass.
         o->m_strPassList = L"2,1000,1016,x";
         return o;
       },
       {L"2 Pass", L"0 Pass HiSpeed", L"16 Pass HiSpeed", L"255 Pass"},
       L"16 Pass HiSpeed",
       [](CStrOb& o) { return static_cast<CStrObMimakiTS3&>(o).m_nQuality; },
       1016},
      {"CJV: 1000 is no high-speed value and no byte",
       [] {
         auto o = std::make_unique<CStrObMimakiCJV150300>();
         // On this model 1000 shows as "255 Pass" while 1001 shows as "1 Pass HiSpeed". The feed
         // speed of 10 sits at the low end of the page's 10 to 200 range.
         o->m_strPassList = L"1000,1001";
         o->m_nFeedSpeedValue = 10;
         return o;
       },
       {L"255 Pass", L"1 Pass HiSpeed"},
       L"1 Pass HiSpeed",
       [](CStrOb& o) { return static_cast<CStrObMimakiCJV&>(o).m_nQuality; },
       1001},
      {"JV34: modes above 64 high speed, the index stored",
       [] {
         auto o = std::make_unique<CStrObMimakiJV34>();
         // Blanks around an entry are accepted. A mode above 64 shows its value minus 64 with
         // HiSpeed, so 68 shows as "4 Pass HiSpeed". Choosing the plain "4 Pass" stores index 2,
         // not the HiSpeed item at index 1.
         o->m_strModeList = L"3, 68 ,4";
         return o;
       },
       {L"3 Pass", L"4 Pass HiSpeed", L"4 Pass"},
       L"4 Pass",
       [](CStrOb& o) { return static_cast<CStrObMimakiJV34&>(o).m_nQuality; },
       2},
      {"TX400: the entry is the count, the index stored",
       [] {
         auto o = std::make_unique<CStrObMimakiTX400>();
         // 1004 is not read as high speed here and shows as 255 Pass; choosing "8 Pass" stores its
         // index, 2.
         o->m_strPassList = L"2,1004,8";
         return o;
       },
       {L"2 Pass", L"255 Pass", L"8 Pass"},
       L"8 Pass",
       [](CStrOb& o) { return static_cast<CStrObMimakiTX400&>(o).m_nQuality; },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto object = c.make();
    // The first driver, opened by ShownControl, is already gone; a second one is opened below to
    // make the choice.
    EXPECT_EQ(ShownControl(*object, Id::IDC_QUALITY).items, c.items);
    auto driver = OpenPages(*object);
    // Set finds the control by its label and picks the item whose text matches.
    kvx::test::Set(*driver, {{L"Quality", c.choose}});
    ASSERT_TRUE(driver->PressOK().accepted);
    // The stored value is read back through each case's lambda because every model keeps
    // m_nQuality on its own type.
    EXPECT_EQ(c.stored(*object), c.expected);
  }
}

// Only the pass word is translated: the German items keep the count at the front and the "
// HiSpeed" suffix unchanged.
TEST(MimakiQPageLists, QualityItemsUseThePageLanguagesPassText) {
  CStrObMimakiSWJ320EA ea;
  ea.m_strPassList = L"4,1008";
  const Items english = ShownControl(ea, Id::IDC_QUALITY).items;
  const Items german = ShownControl(ea, Id::IDC_QUALITY, L"de-DE").items;
  EXPECT_EQ(english, (Items{L"4 Pass", L"8 Pass HiSpeed"}));
  ASSERT_EQ(german.size(), 2u);
  // Find returning 0 means the item starts with "4 "; the item text is streamed into the failure
  // message.
  EXPECT_EQ(german[0].Find(L"4 "), 0) << german[0].GetString();
  EXPECT_EQ(german[1].Right(8), L" HiSpeed");
}

// A stored value that no item or button matches leaves the control's value empty. OK must accept
// the page, write the value back byte for byte and journal nothing.
TEST(MimakiQPageLists, AStoredValueWithoutAnItemShowsNoneAndIsKept) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CStrOb>()> make;
    int control;
  };
  const Case cases[] = {
      {"CJV top blower 3 (its default)",
       [] {
         auto o = std::make_unique<CStrObMimaki_C_JV300PLUS>();
         // The feed speed of 200 is the top of the page's range. The top blower level is left as
         // constructed, which the case name gives as 3.
         o->m_nFeedSpeedValue = 200;
         return o;
       },
       Id::IDC_TOP_BLOWER_LEVEL},
      {"TS3 quality not in the pass list",
       [] {
         auto o = std::make_unique<CStrObMimakiTS3>();
         o->m_strPassList = L"4,8";
         // 1016 is absent from the list "4,8", so no Quality item matches it.
         o->m_nQuality = 1016;
         return o;
       },
       Id::IDC_QUALITY},
      {"TS500 dot size 5 (a print definition)",
       [] {
         auto o = std::make_unique<CStrObMimakiTS500>();
         o->m_nDotSize = 5;
         return o;
       },
       Id::IDC_DOTSIZE},
      {"TX400 direction 7",
       [] {
         auto o = std::make_unique<CStrObMimakiTX400>();
         o->m_nDirection = 7;
         return o;
       },
       Id::IDC_DIRECTION},
      {"SWJ320EA vacuum 9",
       [] {
         auto o = std::make_unique<CStrObMimakiSWJ320EA>();
         o->m_nVacuum = 9;
         return o;
       },
       Id::IDC_VACUUM_MODE},
      {"JV5 direction 4 (a radio group)",
       [] {
         auto o = std::make_unique<CStrObMimakiJV5>();
         o->m_nDirection = 4;
         return o;
       },
       Id::IDC_BIDIRECTIONAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto object = c.make();
    // The record bytes are taken before the page opens, so any rewrite of the unmatched value
    // would show as a difference.
    const std::string before = SaveToBytes(*object);
    auto driver = OpenPages(*object);
    // An empty value means no item or button is chosen.
    EXPECT_TRUE(Control(driver->Describe(0), c.control).value.IsEmpty());
    const kvx::PressOkResult ok = driver->PressOK();
    ASSERT_TRUE(ok.accepted) << ok.message.GetString();
    EXPECT_EQ(SaveToBytes(*object), before);
    EXPECT_TRUE(object->GetJournalString().IsEmpty());
  }
}

// A new CJV150300 or SWJ320 holds feed speed 0, outside 10 to 200, behind
// its switch, which is off: OK takes the page unchanged. Switched on, the
// value is checked; switched off again, the stored value stays.
TEST(MimakiQPageLists, AFeedSpeedOutsideThePageRangeBehindItsSwitchNeverBlocksOk) {
  const std::function<std::unique_ptr<CStrOb>()> makers[] = {
      [] { return std::make_unique<CStrObMimakiCJV150300>(); },
      [] { return std::make_unique<CStrObMimakiSWJ320>(); },
  };
  for (const auto& make : makers) {
    auto object = make();
    const std::string before = SaveToBytes(*object);
    {
      auto driver = OpenPages(*object);
      // The out-of-range 0 is shown as it is stored, not clamped.
      EXPECT_EQ(Control(driver->Describe(0), Id::IDC_FEED_SPEED).value, L"0");
      EXPECT_TRUE(driver->PressOK().accepted);
    }
    EXPECT_EQ(SaveToBytes(*object), before);
    EXPECT_TRUE(object->GetJournalString().IsEmpty());

    auto driver = OpenPages(*object);
    kvx::test::Set(*driver, {{L"Feed Speed", L"on"}});
    kvx::PressOkResult refused = driver->PressOK();
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.controlId, Id::IDC_FEED_SPEED);
    // The message names the page's bounds, not the stored value.
    EXPECT_EQ(refused.message, L"Please enter an integer between 10 and 200.");
    EXPECT_EQ(SaveToBytes(*object), before);
    // The typed 120 never reaches the object because the switch is turned off before OK.
    kvx::test::Set(*driver, {{L"Feed Speed", L"120"}, {L"Feed Speed", L"off"}});
    ASSERT_TRUE(driver->PressOK().accepted);
    EXPECT_EQ(SaveToBytes(*object), before);
    EXPECT_TRUE(object->GetJournalString().IsEmpty());
  }
}

TEST(MimakiQPageLists, WhiteInkControlsAppearOnlyForAPrinterWithWhiteInk) {
  struct Case {
    int whiteInk;
    bool ts3, cjv;
  };
  // A white ink value of 0 hides every white ink control, 1 shows them on both models, and 2 shows
  // them only on the CJV150300.
  for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, false, true}}) {
    SCOPED_TRACE(c.whiteInk);
    CStrObMimakiTS3 ts3;
    ts3.m_nWhiteInk = c.whiteInk;
    CStrObMimakiCJV150300 cjv;
    cjv.m_nWhiteInk = c.whiteInk;
    // The TS3 and the CJV150300 show different control sets under white ink, so each model's set
    // is checked separately.
    for (int id : {Id::IDC_WHITE_INK, Id::IDC_PRINT_ORDER, Id::IDC_LAYER_MODE}) {
      EXPECT_EQ(ShownControl(ts3, id).visible, c.ts3) << id;
    }
    for (int id : {Id::IDC_WHITE_INK, Id::IDC_WHITE_LAYERING, Id::IDC_WHITE_LEVEL}) {
      EXPECT_EQ(ShownControl(cjv, id).visible, c.cjv) << id;
    }
  }
}

// The pre-heater bounds come from the object's limit fields and appear both in the range label and
// in the OK check.
TEST(MimakiQPageLists, SWJ320EAHeaterRangesComeFromTheRecord) {
  CStrObMimakiSWJ320EA ea;
  ea.m_nPreHeaterLowerLimit = 30;
  ea.m_nPreHeaterUpperLimit = 40;
  ea.m_nPreHeaterMode = 2;
  ea.m_nPreHeater = 35;
  auto driver = OpenPages(ea);
  const kvx::PageInfo page = driver->Describe(0);
  EXPECT_EQ(Control(page, Id::IDC_PRE_HEATER_VALUE_RANGE).label, L"30 .. 40");
  // The post-heater limits are left as constructed and give 20 .. 70.
  EXPECT_EQ(Control(page, Id::IDC_POST_HEATER_VALUE_RANGE).label, L"20 .. 70");
  EXPECT_EQ(Control(page, Id::IDC_VACUUM_MODE).value, L"Panel");
  EXPECT_TRUE(Control(page, Id::IDC_PRE_HEATER_VALUE).enabled);
  // 41 is one above the upper limit of 40 and is refused.
  kvx::test::Set(*driver, {{L"Pre-heater", L"41"}});
  const kvx::PressOkResult refused = driver->PressOK();
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.message, L"Please enter an integer between 30 and 40.");
  // 40 is accepted, so the upper limit is inclusive; choosing "Strong" vacuum stores 3.
  kvx::test::Set(*driver, {{L"Pre-heater", L"40"}, {L"Vacuum", L"Strong"}});
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(ea.m_nPreHeater, 40);
  EXPECT_EQ(ea.m_nVacuum, 3);
}

// Dot size 0 shows only button 0, and any other value shows only buttons 1 to 3.
TEST(MimakiQPageLists, AVariableDotSizeIsShownAloneAndFixedSizesWithoutIt) {
  for (int dotSize : {0, 2}) {
    SCOPED_TRACE(dotSize);
    CStrObMimakiJV5 jv5;
    jv5.m_nDotSize = dotSize;
    const kvx::PageControlInfo dots = ShownControl(jv5, Id::IDC_DOTSIZE_VARIABLE);
    // The size is asserted before the buttons are indexed.
    ASSERT_EQ(dots.buttons.size(), 4u);
    EXPECT_EQ(dots.buttons[0].visible, dotSize == 0);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(dots.buttons[i].visible, dotSize != 0);
  }
}

}  // namespace
