// The Roland "Device Options" page through the headless driver: controls
// and ranges, the pass labels, the spins, enabling, the IPC group and the
// journal.
#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/devices/roland/StrObRoland01.h>
#include <kvxspooldata/pages/roland/PrPgStrObRoland01.h>
#include <kvxspooldata/platform/StringTable.h>

#include <gtest/gtest.h>

#include <climits>

#include "support/CommaLocale.h"
#include "support/PageTestSupport.h"
#include "support/RecordBytes.h"

namespace {

using Page = CPrPgStrObRoland01;
using kvx::PageControlInfo;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::Set;

// A Roland object that the page accepts as it is (ink layers in range).
CStrObRoland01 Roland() {
  // Sets ink layers to 1, the lower end of that field's 1..3 range. A default-constructed object
  // holds 0 there, and OK refuses that value (see the ink-layer test below).
  CStrObRoland01 roland;
  roland.m_nOverprint = 1;
  return roland;
}

TEST(RolandPage, ListsItsControlsWithKindsLabelsAndRanges) {
  // The registry finds the page by the object's class name, which is what lets OpenPages build it
  // for this object.
  EXPECT_NE(kvx::FindPageFactory("CStrObRoland01", 0), nullptr);
  CStrObRoland01 roland = Roland();
  auto driver = OpenPages(roland);
  ASSERT_EQ(driver->PageCount(), 1);
  // Describe(0) gives a snapshot of the single page: its caption and dialog id, and each control's
  // kind, label, range, items, value and enabled and visible state.
  const kvx::PageInfo page = driver->Describe(0);
  EXPECT_EQ(page.dialogId, 20737u);
  EXPECT_EQ(page.caption, L"Device Options");

  struct Edit {
    int id;
    const wchar_t* kind;
    const wchar_t* label;
    double minimum, maximum;
  };
  // Each row pairs an edit with the range its validation enforces. The label is compared only
  // after the mnemonic marker and a trailing colon are removed.
  const Edit edits[] = {
      {Page::IDC_SCAN_SPEED, L"int edit", L"Head Speed", 250, 1000},
      {Page::IDC_FEED_SPEED, L"int edit", L"Feed Speed", 5, 50},
      {Page::IDC_CALIBRATION, L"double edit", L"Calibration", -2.0, 2.0},
      {Page::IDC_OVERPRINT, L"int edit", L"Ink Layers", 1, 3},
      {Page::IDC_SCAN_INTERVAL, L"int edit", L"Drying Time per Scan", 0, 100},
      {Page::IDC_FINAL_DRY_TIME, L"int edit", L"Final Drying Time", 0, 3600},
      {Page::IDC_FINAL_FEED, L"int edit", L"Final Feed", 0, 110},
      {Page::IDC_SUCTION_VALUE, L"int edit", L"Suction Power", 0, 100},
      {Page::IDC_CLEANING_INTERVAL, L"int edit", L"Cleaning Interval", 0, 1000},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.id);
    const PageControlInfo& control = Control(page, edit.id);
    EXPECT_EQ(control.kindName, edit.kind);
    EXPECT_EQ(kvx::StripMnemonic(control.label).TrimRight(L":"), edit.label);
    EXPECT_TRUE(control.hasRange);
    EXPECT_EQ(control.minimum, edit.minimum);
    EXPECT_EQ(control.maximum, edit.maximum);
  }
  EXPECT_EQ(Control(page, Page::IDC_SUCTION_MODE).items,
            (std::vector<CStringW>{L"Panel", L"Normal", L"Strong", L"User"}));
  EXPECT_EQ(Control(page, Page::IDC_CLEANING_MODE).items,
            (std::vector<CStringW>{L"Panel", L"Wipe only", L"Soft", L"Normal"}));
  EXPECT_EQ(Control(page, Page::IDC_UNIDIRECTIONAL).items, (std::vector<CStringW>{L"Uni", L"Bi"}));
  EXPECT_EQ(Control(page, Page::IDC_UNIDIRECTIONAL).value, L"Uni");
  // Calibration shows two decimals, with a leading space where a negative value has its minus
  // sign, so " 0.00" and "-0.30" have the same width.
  EXPECT_EQ(Control(page, Page::IDC_CALIBRATION).value, L" 0.00");
  EXPECT_EQ(Control(page, Page::IDC_CALIBRATION_RANGE).label, L"-2.00 .. +2.00");
  // Spins count in steps of their edit, not in its units. Head Speed's 5..20 matches 250..1000 at
  // 50 per step, and Final Feed's upper 22 matches 110 at 5 per step.
  EXPECT_EQ(Control(page, Page::IDC_SCAN_SPEED_SPIN).spinLower, 5);
  EXPECT_EQ(Control(page, Page::IDC_SCAN_SPEED_SPIN).spinUpper, 20);
  EXPECT_EQ(Control(page, Page::IDC_FINAL_FEED_SPIN).spinUpper, 22);
  // With a step of 0.05 up to 2.0: 40 steps each way.
  EXPECT_EQ(Control(page, Page::IDC_CALIBRATION_SPIN).spinLower, -40);
  EXPECT_EQ(Control(page, Page::IDC_CALIBRATION_SPIN).spinUpper, 40);
}

TEST(RolandPage, PassRadiosShowThePassesOfTheResolutionAndFactor) {
  struct Case {
    int resolutionY, factor;
    std::vector<CStringW> labels;
  };
  // The labels equal resolutionY × factor × {1,2,3,4,6,8} / 360, truncated: 720×1 gives 2..16 and
  // 540×2 gives 3..24. The multiplier is applied before the division, since the INT_MAX second
  // label is one more than twice the first. These huge products are neither wrapped nor cut to
  // int, and resolution 0 gives 0 on each radio.
  const Case cases[] = {
      {720, 1, {L"2 Pass", L"4 Pass", L"6 Pass", L"8 Pass", L"12 Pass", L"16 Pass"}},
      {360, 1, {L"1 Pass", L"2 Pass", L"3 Pass", L"4 Pass", L"6 Pass", L"8 Pass"}},
      {540, 2, {L"3 Pass", L"6 Pass", L"9 Pass", L"12 Pass", L"18 Pass", L"24 Pass"}},
      {0, 1, {L"0 Pass", L"0 Pass", L"0 Pass", L"0 Pass", L"0 Pass", L"0 Pass"}},
      {INT_MAX, INT_MAX,
       {L"12810238928145612 Pass", L"25620477856291225 Pass", L"38430716784436838 Pass", L"51240955712582451 Pass",
        L"76861433568873676 Pass", L"102481911425164902 Pass"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resolutionY);
    CStrObRoland01 roland = Roland();
    roland.m_nResolutionY = c.resolutionY;
    roland.m_nPassFactor = c.factor;
    auto driver = OpenPages(roland);
    EXPECT_EQ(Control(driver->Describe(0), Page::IDC_PASSES_1).items, c.labels);
  }

  // In the page's language.
  CStrObRoland01 roland = Roland();
  roland.m_nResolutionY = 720;
  // The locale tag makes the page load its strings in that language.
  auto german = OpenPages(roland, L"de-DE");
  CStringW germanLabel;
  // The expected label is German string 20747 formatted with 16, the last radio at resolution 720.
  // The NE check ensures the test can't pass on the English text.
  germanLabel.Format(kvx::LoadString(20747, L"de-DE").GetString(), 16);
  EXPECT_NE(germanLabel, L"16 Pass");
  EXPECT_EQ(Control(german->Describe(0), Page::IDC_PASSES_1).items.back(), germanLabel);
}

TEST(RolandPage, SpinsStepInTheirUnits) {
  CStrObRoland01 roland = Roland();
  // A limit of 1.0 with a step of 0.1 gives 10 spin steps each way, and 0.5 shows as " 0.50".
  roland.m_dCalibrationLimit = 1.0;
  roland.m_dCalibrationStep = 0.1;
  roland.m_dCalibration = 0.5;
  auto driver = OpenPages(roland);
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_CALIBRATION).value, L" 0.50");
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_CALIBRATION_RANGE).label, L"-1.00 .. +1.00");
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_CALIBRATION_SPIN).spinUpper, 10);
  // Checking these boxes enables the Head Speed and Calibration edits and spins, which start
  // disabled.
  Set(*driver, {{L"Head Speed", L"on"}, {L"Calibration", L"on"}});

  struct Case {
    int spin, position;
    int edit;
    const wchar_t* text;
  };
  // Head Speed shows 50 per spin position: 7 gives 350, and 30 is clamped to the upper 20, which
  // is 1000. Final Feed moves 5 per step and Calibration 0.1.
  const Case cases[] = {
      {Page::IDC_SCAN_SPEED_SPIN, 7, Page::IDC_SCAN_SPEED, L"350"},
      {Page::IDC_SCAN_SPEED_SPIN, 30, Page::IDC_SCAN_SPEED, L"1000"},  // clamped to 20
      {Page::IDC_FINAL_FEED_SPIN, 3, Page::IDC_FINAL_FEED, L"15"},
      {Page::IDC_CALIBRATION_SPIN, -3, Page::IDC_CALIBRATION, L"-0.30"},
      {Page::IDC_CALIBRATION_SPIN, 7, Page::IDC_CALIBRATION, L" 0.70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    CStringW error;
    CStringW position;
    position.Format(L"%d", c.position);
    // SetValue addresses a control by page index and id. It returns false with a reason in error
    // when the driver refuses.
    ASSERT_TRUE(driver->SetValue(0, c.spin, position, &error)) << error.GetString();
    EXPECT_EQ(Control(driver->Describe(0), c.edit).value, c.text);
  }
  // OK writes the controls' current texts into the object, so the last position set for each spin
  // wins.
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(roland.m_nScanSpeed, 1000);
  EXPECT_EQ(roland.m_nFinalFeed, 15);
  EXPECT_DOUBLE_EQ(roland.m_dCalibration, 0.7);
}

// The calibration field, its range text, its spin and the journal keep a
// decimal point under a host locale with a decimal comma.
TEST(RolandPage, CalibrationTextsHaveADecimalPointWhateverTheLocale) {
  // The guard switches the locale to one with a decimal comma for this scope. Active() is false
  // when no such locale is installed.
  kvx::test::ScopedCommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  CStrObRoland01 roland = Roland();
  roland.m_dCalibration = 0.5;
  auto driver = OpenPages(roland);
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_CALIBRATION).value, L" 0.50");
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_CALIBRATION_RANGE).label, L"-2.00 .. +2.00");
  Set(*driver, {{L"Calibration", L"on"}});
  CStringW error;
  // Position -5 at the default step of 0.05 gives -0.25.
  ASSERT_TRUE(driver->SetValue(0, Page::IDC_CALIBRATION_SPIN, L"-5", &error)) << error.GetString();
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_CALIBRATION).value, L"-0.25");
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(roland.m_dCalibration, -0.25);
  // The journal writes the new value with six decimals and also logs the check box turning on.
  EXPECT_EQ(roland.GetJournalString(), L"PrintData changed:\r\nCalibration = -0.250000\r\nCalibration = ON\r\n");
}

TEST(RolandPage, CalibrationOutsideTheLimitIsRefused) {
  CStrObRoland01 roland = Roland();
  roland.m_dCalibrationLimit = 1.5;
  auto driver = OpenPages(roland);
  // Set applies the pairs in order, so the check box is on before the edit gets its text.
  Set(*driver, {{L"Calibration", L"on"}, {L"Calibration", L"-1.6"}});
  const kvx::PressOkResult refused = driver->PressOK();
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.controlId, Page::IDC_CALIBRATION);
  // The message prints the limit as 1.5, not in the two-decimal form of the range text.
  EXPECT_EQ(refused.message, L"Please enter a number between -1.5 and 1.5.");
  // The check is inclusive, so the limit itself, -1.5, is accepted.
  Set(*driver, {{L"Calibration", L"-1.5"}});
  EXPECT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(roland.m_dCalibration, -1.5);
}

TEST(RolandPage, FieldsAreEnabledByTheirChecksAndModes) {
  CStrObRoland01 roland = Roland();
  auto driver = OpenPages(roland);
  auto enabled = [&](int id) { return Control(driver->Describe(0), id).enabled; };
  // With the object's default check boxes and modes, all of these start disabled.
  for (int id : {Page::IDC_SCAN_SPEED, Page::IDC_SCAN_SPEED_SPIN, Page::IDC_FEED_SPEED, Page::IDC_CALIBRATION,
                 Page::IDC_CALIBRATION_SPIN, Page::IDC_SUCTION_VALUE, Page::IDC_CLEANING_INTERVAL}) {
    EXPECT_FALSE(enabled(id)) << id;
  }
  Set(*driver, {{L"Feed Speed", L"on"}});
  EXPECT_TRUE(enabled(Page::IDC_FEED_SPEED));

  struct Mode {
    const wchar_t* suction;
    bool value;
  };
  // Only "User" enables the power value. The order turns it on and back off, which catches a state
  // that fails to update.
  for (const Mode& m : {Mode{L"Normal", false}, Mode{L"User", true}, Mode{L"Strong", false}}) {
    Set(*driver, {{L"Suction", m.suction}});
    EXPECT_EQ(enabled(Page::IDC_SUCTION_VALUE), m.value) << kvx::WideToUtf8(m.suction);
  }
  struct Cleaning {
    const wchar_t* mode;
    bool interval;
  };
  // The cleaning interval is enabled for each mode tried except "Panel", and is toggled on, off
  // and on again.
  for (const Cleaning& c : {Cleaning{L"Soft", true}, Cleaning{L"Panel", false}, Cleaning{L"Wipe only", true}}) {
    Set(*driver, {{L"Periodical Cleaning", c.mode}});
    EXPECT_EQ(enabled(Page::IDC_CLEANING_INTERVAL), c.interval) << kvx::WideToUtf8(c.mode);
  }
}

TEST(RolandPage, IpcGroupOnlyForAPrinterThatOffersIt) {
  // These controls are all hidden unless the object has IPC available.
  const int ipcControls[] = {Page::IDC_IPC_GROUP,   Page::IDC_USE_IPC,           Page::IDC_IPC_PATTERN_LABEL,
                             Page::IDC_IPC_PATTERN, Page::IDC_IPC_OVERLAP_LABEL, Page::IDC_IPC_OVERLAP};
  {
    CStrObRoland01 roland = Roland();
    auto driver = OpenPages(roland);
    for (int id : ipcControls) EXPECT_FALSE(Control(driver->Describe(0), id).visible) << id;
    CStringW error;
    // A hidden control can't be set by its label, so the driver refuses and the flag keeps 0 after
    // OK.
    EXPECT_FALSE(driver->SetValue(L"Intelligent Pass Control", L"on", &error));
    ASSERT_TRUE(driver->PressOK().accepted);
    EXPECT_EQ(roland.m_bUseIPC, 0);
  }
  CStrObRoland01 roland = Roland();
  roland.m_bIPCAvailable = 1;
  auto driver = OpenPages(roland);
  const kvx::PageInfo page = driver->Describe(0);
  for (int id : ipcControls) EXPECT_TRUE(Control(page, id).visible) << id;
  EXPECT_EQ(Control(page, Page::IDC_IPC_GROUP).label, L"Roland IPC");
  // The pattern edit stays disabled until the Intelligent Pass Control box is checked.
  EXPECT_FALSE(Control(page, Page::IDC_IPC_PATTERN).enabled);
  EXPECT_FALSE(Control(page, Page::IDC_IPC_PATTERN).hasRange);
  EXPECT_FALSE(Control(page, Page::IDC_IPC_OVERLAP).hasRange);
  // No range: any whole number is taken.
  Set(*driver, {{L"Intelligent Pass Control", L"on"}, {L"Pattern", L"-7"}, {L"Overlap", L"5000"}});
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(roland.m_bUseIPC, 1);
  EXPECT_EQ(roland.m_nIPCPattern, -7);
  EXPECT_EQ(roland.m_nIPCOverlap, 5000);
}

TEST(RolandPage, InkLayersDefaultOutsideItsRangeStaysUntilOkAsksForAValue) {
  CStrObRoland01 roland;  // 0 ink layers
  // The object's bytes are taken before the page opens. The refused OK must leave them unchanged,
  // so validation fails before any field is written.
  const std::string before = kvx::test::SaveToBytes(roland);
  auto driver = OpenPages(roland);
  const kvx::PressOkResult refused = driver->PressOK();
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.controlId, Page::IDC_OVERPRINT);
  EXPECT_EQ(refused.message, L"Please enter an integer between 1 and 3.");
  EXPECT_EQ(kvx::test::SaveToBytes(roland), before);
  Set(*driver, {{L"Ink Layers", L"3"}});
  EXPECT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(roland.m_nOverprint, 3);
}

TEST(RolandPage, JournalKeepsOnlyTheLastOkPressWithChanges) {
  CStrObRoland01 roland = Roland();
  // Factor 2 doubles the logged pass count, and IPC availability makes the IPC controls settable.
  roland.m_nPassFactor = 2;
  roland.m_bIPCAvailable = 1;
  {
    auto driver = OpenPages(roland);
    Set(*driver, {{L"Passes", L"5"},  // 8 passes
                  {L"Head Speed", L"on"},
                  {L"Head Speed", L"500"},
                  {L"Ink Layers", L"2"},
                  {L"Drying Time per Scan", L"25"},
                  {L"Calibration", L"on"},
                  {L"Calibration", L"0.25"},
                  {L"Direction", L"Bi"},
                  {L"Feed Speed", L"on"},
                  {L"Feed Speed", L"40"},
                  {L"Intelligent Pass Control", L"on"},
                  {L"Pattern", L"2"},
                  {L"Overlap", L"20"},
                  {L"Final Feed", L"10"},
                  {L"Suction", L"User"}});
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  // Lines follow the page's fixed order, not the order of Set: HeadSpeed's switch, set first, is
  // logged after Calibration's. Passes logs factor × the radio's multiplier, 2 × 8 = 16. Final
  // Feed and Suction changed but have no line.
  EXPECT_EQ(roland.GetJournalString(),
            L"PrintData changed:\r\n"
            L"Passes = 16\r\n"
            L"ScanSpeed = 500\r\n"
            L"Overprint = 2\r\n"
            L"ScanInterval = 25\r\n"
            L"Calibration = 0.250000\r\n"
            L"Direction = BI\r\n"
            L"Calibration = ON\r\n"
            L"FeedSpeed = ON\r\n"
            L"HeadSpeed = ON\r\n"
            L"FeedSpeed = 40\r\n"
            L"Inteligent pass control = ON\r\n"
            L"IPC Pattern = 2\r\n"
            L"IPC Overlap = 20\r\n");
  // The radio's index is stored, not the pass count, and "User" is item 3 of the suction list.
  EXPECT_EQ(roland.m_nPassIndex, 5);
  EXPECT_EQ(roland.m_nFinalFeed, 10);
  EXPECT_EQ(roland.m_nSuctionMode, 3);
  {
    auto driver = OpenPages(roland);
    Set(*driver, {{L"Direction", L"Uni"}, {L"Head Speed", L"off"}});
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  // This OK's journal replaces the previous one and holds only its own changes.
  EXPECT_EQ(roland.GetJournalString(), L"PrintData changed:\r\nDirection = UNI\r\nHeadSpeed = OFF\r\n");
  {
    auto driver = OpenPages(roland);
    Set(*driver, {{L"Final Drying Time", L"60"}});  // not journalled
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  // An OK whose only change isn't journalled leaves the previous journal in place rather than
  // clearing it.
  EXPECT_EQ(roland.GetJournalString(), L"PrintData changed:\r\nDirection = UNI\r\nHeadSpeed = OFF\r\n");
  EXPECT_EQ(roland.m_nFinalDryTime, 60);
}

TEST(RolandPage, PassesLineIsPrintedInFull) {
  CStrObRoland01 roland = Roland();
  roland.m_nPassFactor = INT_MAX;
  auto driver = OpenPages(roland);
  Set(*driver, {{L"Passes", L"5"}});
  ASSERT_TRUE(driver->PressOK().accepted);
  // 8 × INT_MAX = 17179869176, so the logged count is computed and printed beyond int range.
  EXPECT_EQ(roland.GetJournalString(), L"PrintData changed:\r\nPasses = 17179869176\r\n");
}

TEST(RolandPage, WritesOnlyWhatItEditsAndKeepsModesNoEntryShows) {
  CStrObRoland01 roland = Roland();
  // The page has no control for these fields, so OK must leave them as set.
  roland.m_strPJLTemplate = "%s";
  roland.m_nResolutionX = 720;
  roland.m_nResolutionY = 1440;
  roland.m_nDotMode = 2;
  roland.m_nCompatibleMode = 2;
  roland.m_nSuctionMode = 9;  // no list entry
  roland.m_nPassIndex = 7;    // no radio
  roland.m_bBidirectional = 4;
  auto driver = OpenPages(roland);
  // A stored value with no matching item or radio shows an empty selection, and OK keeps the value
  // rather than writing a default.
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_SUCTION_MODE).value, L"");
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_PASSES_1).value, L"");
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_UNIDIRECTIONAL).value, L"Bi");  // any non-zero flag
  ASSERT_TRUE(driver->PressOK().accepted);
  // Only non-zero is checked, so whether 4 is kept or normalised is left open.
  EXPECT_NE(roland.m_bBidirectional, 0);
  EXPECT_EQ(roland.m_nSuctionMode, 9);
  EXPECT_EQ(roland.m_nPassIndex, 7);
  EXPECT_EQ(roland.m_strPJLTemplate, "%s");
  EXPECT_EQ(roland.m_nCompatibleMode, 2);
  // Nothing differs from what was loaded, so OK records no journal at all.
  EXPECT_TRUE(roland.GetJournalString().IsEmpty());
}

}  // namespace
