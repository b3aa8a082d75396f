// The JV33 "Device Options" page through the headless driver: its controls,
// its rules, its refusals and its journal.
#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV33.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiJV33.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "support/PageTestSupport.h"
#include "support/RecordBytes.h"

namespace {

using Page = CPrPgStrObMimakiJV33;
using kvx::PageControlInfo;
using kvx::PageDriver;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::Set;

// Pages are looked up by class name and page index; index 1 finds nothing, so the JV33 has exactly
// one page.
TEST(MimakiJV33Page, IsRegisteredForItsClassAndSurvivesAStaticLink) {
  const auto& factories = kvx::PageFactories();
  EXPECT_TRUE(std::any_of(factories.begin(), factories.end(), [](const kvx::PageFactoryEntry* entry) {
    return std::strcmp(entry->className, "CStrObMimakiJV33") == 0 && entry->index == 0;
  }));
  EXPECT_NE(kvx::FindPageFactory("CStrObMimakiJV33", 0), nullptr);
  EXPECT_EQ(kvx::FindPageFactory("CStrObMimakiJV33", 1), nullptr);
}

// The describe data lists each control's kind, label, range, list items and current value.
TEST(MimakiJV33Page, ListsItsControlsWithKindsLabelsRangesAndLists) {
  CStrObMimakiJV33 jv33;
  auto driver = OpenPages(jv33);
  ASSERT_EQ(driver->PageCount(), 1);
  const kvx::PageInfo page = driver->Describe(0);
  EXPECT_EQ(page.dialogId, 20753u);
  EXPECT_EQ(page.caption, L"Device Options");

  struct Edit {
    int id;
    const wchar_t* label;
    int minimum, maximum;
  };
  // The label, range and kind expected for each integer field; the spin's upper bound below
  // matches the Ink Layers maximum of 9.
  const Edit edits[] = {
      {Page::IDC_OVERPRINT, L"Ink Layers", 1, 9},
      {Page::IDC_DRYTIME_SCAN, L"Dry Time per Scan", 0, 99},
      {Page::IDC_DRYTIME_END, L"Dry Time before Cutting", 0, 999},
      {Page::IDC_FEED_CORRECTION, L"Media Feed Correction", -255, 255},
      {Page::IDC_PRE_HEATER_TEMP, L"pre", 20, 50},
      {Page::IDC_PRINT_HEATER_TEMP, L"print", 20, 50},
      {Page::IDC_AFTER_HEATER_TEMP, L"after", 20, 50},
      {Page::IDC_STANDBY_TIME, L"stand-by", 0, 90},
      {Page::IDC_OFF_TIME_MINUTES, L"OFF time", 0, 90},
  };
  for (const Edit& edit : edits) {
    // The trace adds the control id to any failure inside the loop.
    SCOPED_TRACE(edit.id);
    const PageControlInfo& control = Control(page, edit.id);
    EXPECT_EQ(control.kindName, L"int edit");
    EXPECT_EQ(control.label, edit.label);
    EXPECT_TRUE(control.hasRange);
    EXPECT_EQ(control.minimum, edit.minimum);
    EXPECT_EQ(control.maximum, edit.maximum);
  }

  EXPECT_EQ(Control(page, Page::IDC_VACUUM_LEVEL).items,
            (std::vector<CStringW>{L"OFF", L"25 %", L"50 %", L"75 %", L"100 %"}));
  // On a default object the vacuum level shows 75 %, quality shows medium, and the overprint
  // switch is off with a count of 1.
  EXPECT_EQ(Control(page, Page::IDC_VACUUM_LEVEL).value, L"75 %");
  EXPECT_EQ(Control(page, Page::IDC_WEAVE).items.size(), 9u);
  EXPECT_EQ(Control(page, Page::IDC_WEAVE).items.back(), L"WF8");
  EXPECT_EQ(Control(page, Page::IDC_WEAVE).label, L"Weave Pattern");
  EXPECT_EQ(Control(page, Page::IDC_PRINT_ORDER).items, (std::vector<CStringW>{L"white first", L"color first"}));
  EXPECT_EQ(Control(page, Page::IDC_LAYER_MODE).items.size(), 3u);
  EXPECT_EQ(Control(page, Page::IDC_QUALITY_LOW).label, L"Quality");
  EXPECT_EQ(Control(page, Page::IDC_QUALITY_LOW).value, L"medium");
  EXPECT_EQ(Control(page, Page::IDC_BIDIRECTIONAL).items,
            (std::vector<CStringW>{L"bidirectional", L"unidirectional"}));
  EXPECT_EQ(Control(page, Page::IDC_SEND_OVERPRINT).value, L"off");
  EXPECT_EQ(Control(page, Page::IDC_OVERPRINT).value, L"1");
  // The spin is tied to the Ink Layers field and stops at 9, the same limit as the field.
  EXPECT_EQ(Control(page, Page::IDC_OVERPRINT_SPIN).buddy, Page::IDC_OVERPRINT);
  EXPECT_EQ(Control(page, Page::IDC_OVERPRINT_SPIN).spinUpper, 9);
}

// The variable button is alone in showing for dot size 0; sizes 1 and 3 show the three fixed
// buttons instead, and size 2 is used with large in the journal test below.
TEST(MimakiJV33Page, VariableDotSizeIsShownAloneAndFixedSizesWithoutIt) {
  struct Case {
    int dotSize;
    bool variableShown;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{3, false}}) {
    SCOPED_TRACE(c.dotSize);
    CStrObMimakiJV33 jv33;
    jv33.m_nDotSize = c.dotSize;
    auto driver = OpenPages(jv33);
    const kvx::PageInfo page = driver->Describe(0);
    const PageControlInfo& dots = Control(page, Page::IDC_DOTSIZE_VARIABLE);
    // Button 0 is the variable size and buttons 1 to 3 are the fixed sizes.
    ASSERT_EQ(dots.buttons.size(), 4u);
    EXPECT_EQ(dots.buttons[0].visible, c.variableShown);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(dots.buttons[static_cast<std::size_t>(i)].visible, !c.variableShown);

    CStringW error;
    // A hidden button cannot be chosen by value, so each value succeeds only when its button is
    // shown.
    EXPECT_EQ(driver->SetValue(L"Dot Size", L"variable", &error), c.variableShown) << error.GetString();
    EXPECT_EQ(driver->SetValue(L"Dot Size", L"large", &error), !c.variableShown) << error.GetString();
  }
}

// Fields follow their switches at two levels: Heater enables the pre heater switch, which in turn
// enables its temperature.
TEST(MimakiJV33Page, FieldsAreEnabledByTheirSwitches) {
  CStrObMimakiJV33 jv33;
  auto driver = OpenPages(jv33);
  auto enabled = [&](int id) { return Control(driver->Describe(0), id).enabled; };

  for (int id : {Page::IDC_OVERPRINT, Page::IDC_OVERPRINT_SPIN, Page::IDC_DRYTIME_SCAN, Page::IDC_DRYTIME_END,
                 Page::IDC_FEED_CORRECTION, Page::IDC_PRE_HEATER, Page::IDC_PRE_HEATER_TEMP, Page::IDC_STANDBY,
                 Page::IDC_VACUUM_LEVEL}) {
    EXPECT_FALSE(enabled(id)) << id;
  }
  CStringW error;
  // Setting a disabled field fails at once, with an error that contains disabled.
  EXPECT_FALSE(driver->SetValue(L"Ink Layers", L"5", &error));
  EXPECT_NE(error.Find(L"disabled"), -1) << error.GetString();

  // The label Ink Layers names both the switch and its field; on must come first, since the field
  // refuses 5 until the switch is on.
  Set(*driver, {{L"Ink Layers", L"on"}, {L"Ink Layers", L"5"}, {L"Heater", L"on"}, {L"Vacuum Fan", L"on"}});
  EXPECT_TRUE(enabled(Page::IDC_OVERPRINT));
  EXPECT_TRUE(enabled(Page::IDC_OVERPRINT_SPIN));
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_OVERPRINT).value, L"5");
  EXPECT_TRUE(enabled(Page::IDC_PRE_HEATER));
  EXPECT_TRUE(enabled(Page::IDC_OFF_TIME));
  // The global heater alone does not enable a temperature; its own switch must be on too.
  EXPECT_FALSE(enabled(Page::IDC_PRE_HEATER_TEMP));
  EXPECT_TRUE(enabled(Page::IDC_VACUUM_LEVEL));

  Set(*driver, {{L"pre", L"on"}});
  EXPECT_TRUE(enabled(Page::IDC_PRE_HEATER_TEMP));
  // Turning the global heater off disables the pre heater switch and its temperature, even though
  // pre is still on.
  Set(*driver, {{L"Heater", L"off"}});
  EXPECT_FALSE(enabled(Page::IDC_PRE_HEATER));
  EXPECT_FALSE(enabled(Page::IDC_PRE_HEATER_TEMP));
}

// Only m_nWhiteInk 1 shows these controls; 0 and 2 hide them, and a hidden switch refuses its
// value.
TEST(MimakiJV33Page, WhiteInkControlsAppearOnlyForAPrinterWithWhiteInk) {
  for (int whiteInk : {0, 1, 2}) {
    SCOPED_TRACE(whiteInk);
    CStrObMimakiJV33 jv33;
    jv33.m_nWhiteInk = whiteInk;
    auto driver = OpenPages(jv33);
    const kvx::PageInfo page = driver->Describe(0);
    for (int id : {Page::IDC_WHITE_INK, Page::IDC_PRINT_ORDER_LABEL, Page::IDC_PRINT_ORDER,
                   Page::IDC_LAYER_MODE_LABEL, Page::IDC_LAYER_MODE}) {
      EXPECT_EQ(Control(page, id).visible, whiteInk == 1) << id;
    }
    // Print order stays disabled even when shown, as long as White Ink is off.
    EXPECT_FALSE(Control(page, Page::IDC_PRINT_ORDER).enabled);
    CStringW error;
    EXPECT_EQ(driver->SetValue(L"White Ink", L"on", &error), whiteInk == 1);
  }
}

// A value outside its range is accepted by SetValue but refused at OK, which names the control and
// keeps the pages open.
TEST(MimakiJV33Page, ValueOutsideItsRangeIsRefusedAndChangesNothing) {
  CStrObMimakiJV33 jv33;
  jv33.m_strJournal = L"earlier journal";
  const std::string before = kvx::test::SaveToBytes(jv33);
  auto driver = OpenPages(jv33);
  Set(*driver, {{L"Quality", L"high"}, {L"Ink Layers", L"on"}, {L"Ink Layers", L"12"}});

  const kvx::PressOkResult refused = driver->PressOK();
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.controlId, Page::IDC_OVERPRINT);
  EXPECT_EQ(refused.message, L"Please enter an integer between 1 and 9.");
  // The saved bytes and the earlier journal are unchanged, so nothing was written on refusal, not
  // even the valid quality.
  EXPECT_EQ(kvx::test::SaveToBytes(jv33), before);
  EXPECT_EQ(jv33.m_strJournal, L"earlier journal");
  EXPECT_FALSE(driver->IsClosed());

  // Once the value is fixed, OK writes every staged value, including the quality set before the
  // refusal.
  Set(*driver, {{L"Ink Layers", L"9"}});
  EXPECT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(jv33.m_nQuality, 2);
  EXPECT_EQ(jv33.m_nOverprint, 9);
  CStringW error;
  // An accepted OK closes the pages, so further edits fail.
  EXPECT_FALSE(driver->SetValue(L"Ink Layers", L"3", &error));  // the pages are closed
}

// The journal follows the page's order, not the order of the Set calls: the direction set first is
// written near the end, and the quality comes first.
TEST(MimakiJV33Page, JournalNamesEachChangeInItsOrder) {
  CStrObMimakiJV33 jv33;
  jv33.m_strPassList = L"4,8,16";
  jv33.m_nDotSize = 2;
  auto driver = OpenPages(jv33);
  Set(*driver, {{L"Print Direction", L"unidirectional"},
                {L"Quality", L"high"},
                {L"Dot Size", L"large"},
                {L"Ink Layers", L"on"},
                {L"Ink Layers", L"4"},
                {L"Dry Time per Scan", L"on"},
                {L"Dry Time before Cutting", L"on"},
                {L"Dry Time before Cutting", L"300"},
                {L"Media Feed Correction", L"on"},
                {L"Media Feed Correction", L"-12"},
                {L"Heater", L"on"},
                {L"print", L"on"},
                {L"print", L"40"},
                {L"stand-by", L"on"},
                {L"stand-by", L"30"},
                {L"Vacuum Fan", L"on"},
                {L"Vacuum Fan", L"100 %"},
                {L"Weave Pattern", L"WF3"}});
  ASSERT_TRUE(driver->PressOK().accepted);

  EXPECT_EQ(jv33.GetJournalString(),
            L"PrintData changed:\r\n"
            L"16 Pass\n"
            L"Dotsize Big\n"
            L"SendOverprint On\n"
            L"Overprint 4\n"
            L"SendDryTimeScan On\n"
            L"SendDryTimeEnd On\n"
            L"DryTimeEnd 300\n"
            L"SendFeedCorrection On\n"
            L"FeedCorrection -12\n"
            L"UseHeaterGlobal On\n"
            L"UsePrintHeater On\n"
            L"PrintHeaterTemp 40\n"
            L"UseStandByTime On\n"
            L"StandByTime 30\n"
            L"UseAbsorbationFan On\n"
            L"UseAbsorbationFanLevel 100%\n"
            L"PrintDirection Unidirectional\n"
            L"nWaveIndex 3\n");
}

// Each driver sits in its own block so the pages are closed before the next OpenPages on the same
// object.
TEST(MimakiJV33Page, JournalKeepsOnlyTheLastOkPressWithChanges) {
  CStrObMimakiJV33 jv33;
  jv33.m_strPassList = L"4,8,16";
  {
    auto driver = OpenPages(jv33);
    Set(*driver, {{L"Quality", L"low"}, {L"Ink Layers", L"on"}});
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  // With the pass list 4,8,16, quality low is the first item, written as 4 Pass.
  EXPECT_EQ(jv33.GetJournalString(), L"PrintData changed:\r\n4 Pass\nSendOverprint On\n");
  {
    auto driver = OpenPages(jv33);
    Set(*driver, {{L"Weave Pattern", L"1"}});
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  // The second OK with changes replaces the journal instead of adding to it.
  EXPECT_EQ(jv33.GetJournalString(), L"PrintData changed:\r\nnWaveIndex 1\n");
  {
    auto driver = OpenPages(jv33);
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  // An OK with no changes leaves the last journal as it was.
  EXPECT_EQ(jv33.GetJournalString(), L"PrintData changed:\r\nnWaveIndex 1\n");
}

// With an empty, two-item or four-item pass list no pass line is written, so the journal stays
// empty, yet the quality is still stored.
TEST(MimakiJV33Page, PassLineNeedsAPassListOfThreeItems) {
  for (const wchar_t* list : {L"", L"4,8", L"4,8,16,32"}) {
    CStrObMimakiJV33 jv33;
    jv33.m_strPassList = list;
    auto driver = OpenPages(jv33);
    Set(*driver, {{L"Quality", L"high"}});
    ASSERT_TRUE(driver->PressOK().accepted);
    EXPECT_TRUE(jv33.GetJournalString().IsEmpty()) << jv33.GetJournalString().GetString();
    EXPECT_EQ(jv33.m_nQuality, 2);
  }
}

// Fields the page does not show must survive its OK, and the raw run must reflect the stored
// values.
TEST(MimakiJV33Page, WritesOnlyWhatItEditsAndTheRunFollows) {
  CStrObMimakiJV33 jv33;
  jv33.m_nModeRow = 6;
  jv33.m_nInkCount = 8;
  jv33.m_nResolution1 = 720;
  jv33.m_nPassFlag = 1;
  jv33.m_nQcByte = 9;
  jv33.m_bCut = 1;
  jv33.m_nWhiteInk = 1;
  auto driver = OpenPages(jv33);
  Set(*driver, {{L"Quality", L"high"},
                {L"White Ink", L"on"},
                {L"Print Order", L"color first"},
                {L"Layer Mode", L"Level 3"}});
  ASSERT_TRUE(driver->PressOK().accepted);

  EXPECT_EQ(jv33.m_nModeRow, 6);
  EXPECT_EQ(jv33.m_nInkCount, 8);
  EXPECT_EQ(jv33.m_nResolution1, 720);
  EXPECT_EQ(jv33.m_nPassFlag, 1);
  EXPECT_EQ(jv33.m_nQcByte, 9);
  EXPECT_EQ(jv33.m_bCut, 1);
  EXPECT_EQ(jv33.m_bUseWhiteInk, 1);
  // color first, the second item, is stored as 1, and Level 3 is stored as 2.
  EXPECT_EQ(jv33.m_nPrintOrder, 1);
  EXPECT_EQ(jv33.m_nLayerMode, 2);

  const std::string run = kvx::test::RawBytes(jv33);
  // Row 6 of table B at high quality: 64 passes.
  EXPECT_EQ(static_cast<unsigned char>(run[run.find("QP") + 3 + 5]), 64);
  // The last seven bytes are a whole PL command: two name bytes and five argument bytes.
  EXPECT_EQ(run.substr(run.size() - 7), kvx::test::Command("PL", {0x04, 0x01, 0x02, 0x01, 0x00}));
}

// The weave pattern chosen on the page is the byte the printer gets.
TEST(MimakiJV33Page, WeavePatternReachesTheObjectAndThePrinter) {
  CStrObMimakiJV33 jv33;
  const std::string before = kvx::test::RawBytes(jv33);
  auto driver = OpenPages(jv33);
  Set(*driver, {{L"Weave Pattern", L"2"}});
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(jv33.m_nWaveIndex, 2);
  CStrObMimakiJV33 expected;
  expected.m_nWaveIndex = 2;
  EXPECT_EQ(kvx::test::RawBytes(jv33), kvx::test::RawBytes(expected));
  EXPECT_NE(kvx::test::RawBytes(jv33), before);
}

// Cancel discards the staged edits, writes no journal and closes the pages.
TEST(MimakiJV33Page, CancelChangesNothing) {
  CStrObMimakiJV33 jv33;
  const std::string before = kvx::test::SaveToBytes(jv33);
  auto driver = OpenPages(jv33);
  Set(*driver, {{L"Quality", L"high"}, {L"Heater", L"on"}});
  driver->PressCancel();
  EXPECT_EQ(kvx::test::SaveToBytes(jv33), before);
  EXPECT_TRUE(jv33.GetJournalString().IsEmpty());
  EXPECT_TRUE(driver->IsClosed());
}

// Targets are matched as labels regardless of case, spaces and a trailing colon, or as numeric
// control ids, and values such as ON are matched regardless of case.
TEST(MimakiJV33Page, DriverResolvesLabelsAndIdsOrSaysWhy) {
  CStrObMimakiJV33 jv33;
  auto driver = OpenPages(jv33);
  CStringW error;
  EXPECT_TRUE(driver->SetValue(L"  ink layers: ", L"ON", &error)) << error.GetString();
  EXPECT_TRUE(driver->SetValue(L"1013", L"7", &error)) << error.GetString();
  // Setting the spin to 99 clamps to its upper bound, which the field then shows as 9.
  EXPECT_TRUE(driver->SetValue(L"1014", L"99", &error)) << error.GetString();  // the spin clamps
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_OVERPRINT).value, L"9");
  EXPECT_TRUE(driver->SetValue(L"1006", L"low", &error)) << error.GetString();  // any button id finds its group
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_QUALITY_LOW).value, L"low");

  struct Case {
    const wchar_t* target;
    const wchar_t* value;
    const wchar_t* reason;
  };
  // Each bad target or value fails, and its error contains the given reason.
  const Case cases[] = {
      {L"Nozzle Check", L"on", L"no control is called"},
      {L"9999", L"1", L"no control is called"},
      {L"Quality", L"ultra", L"no button"},
      {L"Weave Pattern", L"WF9", L"no item"},
      {L"Weave Pattern", L"9", L"no item"},
      {L"Heater", L"maybe", L"on or off"},
      {L"1015", L"x", L"cannot be set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.target));
    EXPECT_FALSE(driver->SetValue(c.target, c.value, &error));
    EXPECT_NE(error.Find(c.reason), -1) << error.GetString();
  }
}

// The page in Japanese: its own texts, labels matched in that script, and
// the refusal in Japanese; the values it stores are those of any language.
TEST(MimakiJV33Page, OpensInJapaneseFromItsOwnDialog) {
  CStrObMimakiJV33 jv33;
  auto driver = OpenPages(jv33, L"ja-JP");
  ASSERT_NE(driver, nullptr);
  const kvx::PageInfo page = driver->Describe(0);
  EXPECT_EQ(page.caption, L"デバイス オプション");
  EXPECT_EQ(Control(page, Page::IDC_FEED_CORRECTION).label, L"メディア送り補正");
  // Labels and list values are matched in Japanese; 12 is outside the range 1 to 9 and is refused
  // at OK.
  Set(*driver, {{L"インク層", L"on"}, {L"インク層", L"12"}, {L"画質", L"高"}});
  const kvx::PressOkResult refused = driver->PressOK();
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.message, L"1 から 9 までの整数を入力してください。");
  Set(*driver, {{L"インク層", L"3"}});
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(jv33.m_nOverprint, 3);
  EXPECT_EQ(jv33.m_nQuality, 2);
}

}  // namespace
