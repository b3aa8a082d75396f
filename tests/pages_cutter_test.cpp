// The cutter's modal dialogs, opened through CStrObCut::ModalDialog with the
// headless driver as the parent window: which dialog opens, what each shows
// and writes back, that OK without changes and Cancel leave the object as
// it was, and the millimetre fields.
#include <kvxspooldata/devices/DialogFactoryRegistry.h>
#include <kvxspooldata/devices/cutter/StrObCut.h>
#include <kvxspooldata/devices/generic/StrObHeater.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/cutter/DlgStrObCut.h>
#include <kvxspooldata/pages/cutter/DlgStrObCutExtended.h>
#include <kvxspooldata/pages/cutter/DlgStrObCutRoland.h>
#include <kvxspooldata/platform/Host.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/CommaLocale.h"
#include "support/PageTestSupport.h"
#include "support/RecordBytes.h"

namespace {

using kvx::PageControlInfo;
using kvx::PageDriver;
using kvx::test::Control;
using kvx::test::RawBytes;
using kvx::test::SaveToBytes;
using kvx::test::Set;

using Changes = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

// What one modal session saw.
struct Session {
  // Set by the session callback, so the caller can tell that the dialog opened and the callback
  // actually ran.
  bool ran = false;
  // Taken after the changes but before OK or Cancel, because pressing either closes the page and
  // Describe(0) would no longer find it.
  kvx::PageInfo page;
  // Left default-constructed when the session cancels, so its accepted flag only means something
  // for runs that press OK.
  kvx::PressOkResult result;
};

// Opens the object's dialog with the driver as its parent, makes the
// changes and presses OK (or Cancel).
Session RunDialog(CStrObCut& cut, const Changes& changes, bool ok = true, const wchar_t* language = L"en-US") {
  // The callback is installed before ModalDialog because the driver runs it from inside the modal
  // session. The cutter object has no property pages of its own, so the driver starts and must end
  // with zero pages, and the single page seen inside is the dialog.
  Session seen;
  CStringW error;
  std::unique_ptr<PageDriver> driver = PageDriver::Open(cut, language, &error);
  EXPECT_NE(driver, nullptr) << error;
  // Returns an empty Session when the driver cannot open, so the caller fails on ran instead of
  // using a null driver.
  if (!driver) return seen;
  EXPECT_EQ(driver->PageCount(), 0);
  driver->SetModalSession([&](PageDriver& pages) {
    seen.ran = true;
    EXPECT_TRUE(pages.InModalDialog());
    EXPECT_EQ(pages.PageCount(), 1);
    // Each change goes through SetValue by label. A refused value fails the test with the driver's
    // reason, but the remaining changes are still applied.
    for (const auto& [label, value] : changes) {
      CStringW reason;
      EXPECT_TRUE(pages.SetValue(label, value, &reason)) << kvx::WideToUtf8(label) << ": " << reason;
    }
    seen.page = pages.Describe(0);
    if (ok) {
      seen.result = pages.PressOK();
    } else {
      pages.PressCancel();
    }
  });
  cut.ModalDialog(driver.get());
  EXPECT_TRUE(seen.ran);
  EXPECT_FALSE(driver->InModalDialog());
  EXPECT_EQ(driver->PageCount(), 0);
  // A non-empty ModalError means the host reported a problem with the modal session even though
  // the callback ran.
  EXPECT_TRUE(driver->ModalError().IsEmpty()) << driver->ModalError();
  return seen;
}

// The object for the standard dialog: a 1 to 60 speed slider, pressure as index 2 into the
// four-entry value list, and acceleration 3, each with its switch on.
CStrObCut StandardCut() {
  CStrObCut cut;
  cut.m_nSpeed = 30;
  cut.m_bSpeedOn = 1;
  cut.m_bSpeedSlider = 1;
  cut.m_nSpeedMin = 1;
  cut.m_nSpeedMax = 60;
  cut.m_nPressure = 2;
  cut.m_bPressureOn = 1;
  cut.m_strPressureValues = "50,80,120,160";
  cut.m_nAccel = 3;
  cut.m_bAccelOn = 1;
  cut.m_strPathName = L"CutContour";
  return cut;
}

// m_bExtended selects the FlexCut dialog. Lengths are stored in 1/40 mm, as the pairs 200 = 5 mm
// and 41 = 1.025 mm show.
CStrObCut FlexCut() {
  CStrObCut cut;
  cut.m_bExtended = 1;
  cut.m_nSpeed = 40;
  cut.m_bSpeedOn = 1;
  cut.m_nPressure = 150;
  cut.m_nAccel = 2;
  cut.m_bAccelOn = 1;
  cut.m_bToolUpSpeedOn = 1;
  cut.m_nToolUpSpeed = 80;
  cut.m_nToolUpAccel = 4;
  cut.m_bPerfLengthOn = 1;
  cut.m_nPerfLength = 200;  // 5 mm
  cut.m_bHalfCutLengthOn = 1;
  cut.m_nHalfCutLength = 41;  // 1.025 mm
  cut.m_nHalfCutForce = 60;
  cut.m_strPathName = L"Flex";
  return cut;
}

// m_bRoland selects the cutting plotter dialog. The blade offset is in thousandths of a millimetre
// (250 shows as 0.250), while perforation and half-cut lengths use 1/40 mm (40 shows as 1.000).
CStrObCut PlotterCut() {
  CStrObCut cut;
  cut.m_bRoland = 1;
  cut.m_bSendConditions = 1;
  cut.m_nSpeed = 20;
  cut.m_nPressure = 90;
  cut.m_nToolType = 2;
  cut.m_nBladeOffset = 250;
  cut.m_bPerforate = 1;
  cut.m_nPerfLength = 40;
  cut.m_nPerfForce = 140;
  cut.m_nHalfCutLength = 8;
  cut.m_nHalfCutForce = 30;
  cut.m_strPathName = L"Plot";
  return cut;
}

TEST(CutterDialogs, ModalDialogOpensTheDialogTheFlagsChoose) {
  struct Case {
    const char* what;
    std::function<CStrObCut()> make;
    UINT dialog;
  };
  // The last case sets both flags and expects the FlexCut id, so m_bExtended takes precedence over
  // m_bRoland.
  const Case cases[] = {
      {"standard", StandardCut, 20742},
      {"cutting plotter", PlotterCut, 20776},
      {"FlexCut", FlexCut, 20775},
      {"FlexCut wins over cutting plotter",
       [] {
         CStrObCut c = PlotterCut();
         c.m_bExtended = 1;
         return c;
       },
       20775},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObCut cut = c.make();
    // Cancelled without changes: only which dialog opened and its caption are checked here.
    const Session seen = RunDialog(cut, {}, false);
    EXPECT_EQ(seen.page.dialogId, c.dialog);
    EXPECT_EQ(seen.page.caption, L"Settings");
  }
}

TEST(CutterDialogs, OkWithoutChangesAndCancelLeaveTheObjectAsItWas) {
  struct Case {
    const char* what;
    std::function<CStrObCut()> make;
    Changes changes;  // made before Cancel
  };
  const Case cases[] = {
      {"standard", StandardCut, {{L"Speed", L"off"}, {L"Path name", L"other"}, {L"Acceleration", L"off"}}},
      {"standard with nothing set", [] { return CStrObCut(); }, {{L"Speed", L"on"}, {L"Speed", L"5"}}},
      {"FlexCut", FlexCut, {{L"FlexCUT Length", L"9"}, {L"Velocity", L"off"}, {L"Half-cut Pressure", L"on"}}},
      {"cutting plotter", PlotterCut, {{L"Cutting Force", L"10"}, {L"Tool", L"Tool 0"}, {L"Blade Offset", L"1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObCut cut = c.make();
    // The serialized bytes cover every persistent field at once, so any stray write by OK or
    // Cancel shows up as a difference.
    const std::string before = SaveToBytes(cut);
    const Session ok = RunDialog(cut, {});
    EXPECT_TRUE(ok.result.accepted) << ok.result.message;
    EXPECT_EQ(SaveToBytes(cut), before);
    // Each case makes real edits before cancelling, such as switching values off, retyping numbers
    // or changing the path name, and none of them may reach the object.
    RunDialog(cut, c.changes, false);
    EXPECT_EQ(SaveToBytes(cut), before);
    // Neither an unchanged OK nor a Cancel may leave journal text behind.
    EXPECT_TRUE(cut.GetJournalString().IsEmpty());
  }
}

// --- standard ---

TEST(StandardCutterDialog, OpensWithTheStoredValuesInTheirRanges) {
  using Dialog = CDlgStrObCut;
  CStrObCut cut = StandardCut();
  cut.m_nSpeed = 75;            // above the slider's maximum: clamped
  cut.m_nPressure = -1000;      // not set
  cut.m_strSpeedText = "cm/s";  // not shown
  // Cancelled, so only the state the dialog opens with is read.
  const Session seen = RunDialog(cut, {}, false);
  const kvx::PageInfo& page = seen.page;
  EXPECT_EQ(Control(page, Dialog::IDC_SPEED).value, L"on");
  // The stored 75 is shown as 60, the slider's m_nSpeedMax.
  EXPECT_EQ(Control(page, Dialog::IDC_SPEED_VALUE).value, L"60");
  EXPECT_EQ(Control(page, Dialog::IDC_SPEED_SLIDER).spinLower, 1);
  EXPECT_EQ(Control(page, Dialog::IDC_SPEED_SLIDER).spinUpper, 60);
  EXPECT_TRUE(Control(page, Dialog::IDC_SPEED_SLIDER).enabled);
  // The discrete list: the slider runs over its indexes; "not set" opens
  // clear, with the first index.
  EXPECT_EQ(Control(page, Dialog::IDC_PRESSURE).value, L"off");
  EXPECT_EQ(Control(page, Dialog::IDC_PRESSURE_VALUE).value, L"0");
  EXPECT_FALSE(Control(page, Dialog::IDC_PRESSURE_VALUE).enabled);
  // spinUpper 3 is the last index of the four values in m_strPressureValues, and the entry label
  // shows the value at the current index 0, which is 50.
  EXPECT_EQ(Control(page, Dialog::IDC_PRESSURE_SLIDER).spinUpper, 3);
  EXPECT_EQ(Control(page, Dialog::IDC_PRESSURE_ENTRY).label, L"50");
  EXPECT_EQ(Control(page, Dialog::IDC_ACCEL).value, L"on");
  // Acceleration has no slider and shows its stored number directly.
  EXPECT_EQ(Control(page, Dialog::IDC_ACCEL_LIST).value, L"3");
  EXPECT_EQ(Control(page, Dialog::IDC_PATH_NAME).value, L"CutContour");
}

TEST(StandardCutterDialog, OkWritesValuesAndSwitches) {
  struct Case {
    const char* what;
    Changes changes;
    int speed, speedOn, pressure, pressureOn, accel, accelOn;
    const wchar_t* pathName;
  };
  // The first case uses numeric labels instead of captions; the expected values show 45 reaching
  // m_nSpeed and 3 reaching the pressure index.
  const Case cases[] = {
      {"the slider and the discrete index", {{L"1280", L"45"}, {L"1284", L"3"}}, 45, 1, 3, 1, 3, 1, L"CutContour"},
      {"typed values", {{L"Speed", L"12"}, {L"Contact pressure", L"1"}, {L"Acceleration", L"8"}},
       12, 1, 1, 1, 8, 1, L"CutContour"},
      {"switched off: not set", {{L"Speed", L"off"}, {L"Contact pressure", L"off"}, {L"Acceleration", L"off"}},
       -1000, 0, -1000, 0, -1000, 0, L"CutContour"},
      {"the path name", {{L"Path name", L"Thru-cut"}}, 30, 1, 2, 1, 3, 1, L"Thru-cut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObCut cut = StandardCut();
    const Session seen = RunDialog(cut, c.changes);
    EXPECT_TRUE(seen.result.accepted) << seen.result.message;
    // Switching a value off writes -1000 into the number as well as 0 into its flag, so the old
    // number is lost, unlike in the FlexCut dialog.
    EXPECT_EQ(cut.m_nSpeed, c.speed);
    EXPECT_EQ(cut.m_bSpeedOn, c.speedOn);
    EXPECT_EQ(cut.m_nPressure, c.pressure);
    EXPECT_EQ(cut.m_bPressureOn, c.pressureOn);
    EXPECT_EQ(cut.m_nAccel, c.accel);
    EXPECT_EQ(cut.m_bAccelOn, c.accelOn);
    EXPECT_EQ(cut.m_strPathName, c.pathName);
  }
}

TEST(StandardCutterDialog, SliderRangesAreCheckedAndFieldsWithoutASliderTakeAnyNumber) {
  CStrObCut cut = StandardCut();
  const std::string before = SaveToBytes(cut);
  // 61 is one past m_nSpeedMax, so OK is refused. The message names the slider's range, the value
  // edit is reported as the failing control, and nothing is written.
  Session seen = RunDialog(cut, {{L"Speed", L"61"}});
  EXPECT_FALSE(seen.result.accepted);
  EXPECT_EQ(seen.result.controlId, CDlgStrObCut::IDC_SPEED_VALUE);
  EXPECT_EQ(seen.result.message, L"Please enter an integer between 1 and 60.");
  EXPECT_EQ(SaveToBytes(cut), before);

  // The discrete pressure field is checked against its index range 0 to 3, not against the
  // pressure values in the list.
  seen = RunDialog(cut, {{L"Contact pressure", L"4"}});
  EXPECT_EQ(seen.result.message, L"Please enter an integer between 0 and 3.");
  EXPECT_EQ(SaveToBytes(cut), before);

  // With m_bSpeedSlider cleared the speed field has no range, so even -250 is written, and the
  // slider is shown disabled.
  cut.m_bSpeedSlider = 0;
  seen = RunDialog(cut, {{L"Speed", L"-250"}});
  EXPECT_TRUE(seen.result.accepted) << seen.result.message;
  EXPECT_EQ(cut.m_nSpeed, -250);
  EXPECT_FALSE(Control(seen.page, CDlgStrObCut::IDC_SPEED_SLIDER).enabled);
}

// --- FlexCut ---

TEST(FlexCutDialog, ShowsEachValueWithItsSwitchAndLengthsInMillimetres) {
  using Dialog = CDlgStrObCutExtended;
  CStrObCut cut = FlexCut();
  // Cancelled, so only what the dialog shows is checked.
  const Session seen = RunDialog(cut, {}, false);
  struct Expect {
    int id;
    const wchar_t* value;
    bool enabled;
  };
  // A value is shown even while its switch is off, but disabled, for example pressure 150 with
  // m_bPressureOn unset. Lengths get three decimals: 200 / 40 = 5.000 and 41 / 40 = 1.025.
  const Expect expects[] = {
      {Dialog::IDC_SPEED, L"on", true},
      {Dialog::IDC_SPEED_VALUE, L"40", true},
      {Dialog::IDC_PRESSURE, L"off", true},
      {Dialog::IDC_PRESSURE_VALUE, L"150", false},
      {Dialog::IDC_ACCEL_VALUE, L"2", true},
      {Dialog::IDC_TOOL_UP_SPEED_VALUE, L"80", true},
      {Dialog::IDC_TOOL_UP_ACCEL, L"off", true},
      {Dialog::IDC_TOOL_UP_ACCEL_VALUE, L"4", false},
      {Dialog::IDC_PERF_LENGTH, L"5.000", true},
      {Dialog::IDC_HALF_CUT_LENGTH, L"1.025", true},
      {Dialog::IDC_HALF_CUT_FORCE_ON, L"off", true},
      {Dialog::IDC_HALF_CUT_FORCE, L"60", false},
      {Dialog::IDC_PATH_NAME, L"Flex", true},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.id);
    const PageControlInfo& control = Control(seen.page, e.id);
    EXPECT_EQ(control.value, e.value);
    EXPECT_EQ(control.enabled, e.enabled);
  }
}

TEST(FlexCutDialog, OkWritesValuesFlagsAndMillimetres) {
  CStrObCut cut = FlexCut();
  // A switch and its value share a label. They are set in two steps, first "on", which enables the
  // value edit, then the number.
  const Session seen = RunDialog(cut, {{L"Pressure", L"on"},
                                       {L"Pressure", L"175"},
                                       {L"Tool-up acceleration", L"on"},
                                       {L"Tool-up acceleration", L"6"},
                                       {L"Velocity", L"off"},
                                       {L"FlexCUT Length", L"2,5"},
                                       {L"Half-cut Length", L" 0.0125 "},
                                       {L"Half-cut Pressure", L"on"},
                                       {L"Half-cut Pressure", L"65"}});
  EXPECT_TRUE(seen.result.accepted) << seen.result.message;
  EXPECT_EQ(cut.m_bPressureOn, 1);
  EXPECT_EQ(cut.m_nPressure, 175);
  EXPECT_EQ(cut.m_bToolUpAccelOn, 1);
  EXPECT_EQ(cut.m_nToolUpAccel, 6);
  EXPECT_EQ(cut.m_bSpeedOn, 0);
  // Switching Velocity off clears only the flag; m_nSpeed keeps its 40.
  EXPECT_EQ(cut.m_nSpeed, 40);
  // "2,5" with a comma is read as 2.5 mm, and 2.5 × 40 = 100.
  EXPECT_EQ(cut.m_nPerfLength, 100);
  EXPECT_EQ(cut.m_nHalfCutLength, 1);  // 0.5 units: halves away from zero
  EXPECT_EQ(cut.m_bHalfCutForceOn, 1);
  EXPECT_EQ(cut.m_nHalfCutForce, 65);
  // The FlexCUT length switch was not touched, so its flag stays set even though the length
  // changed.
  EXPECT_EQ(cut.m_bPerfLengthOn, 1);
}

TEST(CutterDialogs, MillimetreFieldsRoundAndRefuseWhatIsNoLength) {
  struct Case {
    const char* what;
    std::function<CStrObCut()> make;
    const wchar_t* label;
    const wchar_t* text;
    // A pointer to a member, so one loop can check whichever field each label writes.
    int CStrObCut::*field;
    int expected;      // when accepted
    const wchar_t* refusal;  // null: accepted
  };
  // Worked values at 40 units per mm: 1.25 gives 50; -0.0125 gives -0.5, which rounds to -1; 0.012
  // gives 0.48, which rounds to 0. The blade offset at 1000 per mm turns 0.0625 into 62.5, which
  // rounds to 63.
  const Case cases[] = {
      {"a comma", FlexCut, L"FlexCUT Length", L"1,25", &CStrObCut::m_nPerfLength, 50, nullptr},
      {"a negative half", FlexCut, L"FlexCUT Length", L"-0.0125", &CStrObCut::m_nPerfLength, -1, nullptr},
      {"below a half", FlexCut, L"FlexCUT Length", L"0.012", &CStrObCut::m_nPerfLength, 0, nullptr},
      {"micrometres, a half away from zero", PlotterCut, L"Blade Offset", L"0,0625", &CStrObCut::m_nBladeOffset, 63,
       nullptr},
      {"not a number", FlexCut, L"FlexCUT Length", L"5mm", &CStrObCut::m_nPerfLength, 0, L"Please enter a number."},
      {"two commas", PlotterCut, L"Perforation Length", L"1,2,3", &CStrObCut::m_nPerfLength, 0,
       L"Please enter a number."},
      {"beyond the int range", PlotterCut, L"Half-cut Length", L"60000000", &CStrObCut::m_nHalfCutLength, 0,
       L"Please enter a number between -53687091.2 and 53687091.175."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObCut cut = c.make();
    // Read before the dialog, so a refusal can be shown to leave the field untouched.
    const int before = cut.*c.field;
    const Session seen = RunDialog(cut, {{c.label, c.text}});
    // The limits in the last refusal are the int range divided by 40: -2147483648 / 40 =
    // -53687091.2 and 2147483647 / 40 = 53687091.175. 60000000 mm would be 2.4e9 units, which is
    // outside that range.
    if (c.refusal) {
      EXPECT_FALSE(seen.result.accepted);
      EXPECT_EQ(seen.result.message, c.refusal);
      EXPECT_EQ(cut.*c.field, before);
    } else {
      EXPECT_TRUE(seen.result.accepted) << seen.result.message;
      EXPECT_EQ(cut.*c.field, c.expected);
    }
  }
}

// --- cutting plotter ---

TEST(CuttingPlotterDialog, ShowsTheConditionsAndWritesThemBack) {
  using Dialog = CDlgStrObCutRoland;
  CStrObCut cut = PlotterCut();
  // A half-cut length of 0 shows as 0.100, the 4 units of the smallest length. The following OK
  // writes 4 back even though the field is not edited.
  cut.m_nHalfCutLength = 0;  // opens as the smallest, 0.1 mm
  Session seen = RunDialog(cut, {}, false);
  // m_nToolType 2 is shown as the third tool item.
  EXPECT_EQ(Control(seen.page, Dialog::IDC_TOOL).value, L"Tool 1 with blade offset");
  EXPECT_EQ(Control(seen.page, Dialog::IDC_BLADE_OFFSET).value, L"0.250");
  EXPECT_EQ(Control(seen.page, Dialog::IDC_PERF_LENGTH).value, L"1.000");
  EXPECT_EQ(Control(seen.page, Dialog::IDC_HALF_CUT_LENGTH).value, L"0.100");
  EXPECT_EQ(Control(seen.page, Dialog::IDC_SPEED).value, L"20");

  seen = RunDialog(cut, {{L"Cutting speed", L"35"},
                         {L"Cutting Force", L"110"},
                         {L"Tool", L"Tool 0"},
                         {L"Blade Offset", L"0.5"},
                         {L"Perforation Length", L"2.5"},
                         {L"Perforation Force", L"150"},
                         {L"Half-cut Force", L"25"},
                         {L"Path name", L"Kiss"}});
  EXPECT_TRUE(seen.result.accepted) << seen.result.message;
  EXPECT_EQ(cut.m_nSpeed, 35);
  EXPECT_EQ(cut.m_nPressure, 110);
  EXPECT_EQ(cut.m_nToolType, 0);
  // 0.5 mm at 1000 units per mm is 500, and the perforation length of 2.5 mm at 40 per mm is 100.
  EXPECT_EQ(cut.m_nBladeOffset, 500);
  EXPECT_EQ(cut.m_nPerfLength, 100);
  EXPECT_EQ(cut.m_nPerfForce, 150);
  EXPECT_EQ(cut.m_nHalfCutLength, 4);
  EXPECT_EQ(cut.m_nHalfCutForce, 25);
  EXPECT_EQ(cut.m_strPathName, L"Kiss");
  // The record bytes are compared whole, so this string fixes the order and format of every
  // written condition.
  EXPECT_EQ(RawBytes(cut), "!ST0;\nVS35;\n!FS150;\n!PE1,4,25,100;\n");
}

TEST(CuttingPlotterDialog, TheSwitchesEnableTheirGroups) {
  using Dialog = CDlgStrObCutRoland;
  CStrObCut cut = PlotterCut();
  // With m_bSendConditions clear, every condition control is disabled, including the perforation
  // and half-cut ones.
  cut.m_bSendConditions = 0;
  cut.m_nToolType = 7;  // another type: shown as the third item and kept
  Session seen = RunDialog(cut, {{L"Perforated Cutting Condition Settings", L"off"}});
  for (int id : {Dialog::IDC_SPEED, Dialog::IDC_FORCE, Dialog::IDC_TOOL, Dialog::IDC_BLADE_OFFSET, Dialog::IDC_PERF_LENGTH,
                 Dialog::IDC_PERF_FORCE, Dialog::IDC_HALF_CUT_LENGTH, Dialog::IDC_HALF_CUT_FORCE}) {
    EXPECT_FALSE(Control(seen.page, id).enabled) << id;
  }
  // Turning the perforation group off clears m_bPerforate on OK.
  EXPECT_EQ(cut.m_bPerforate, 0);
  EXPECT_EQ(cut.m_nToolType, 7);

  // Turning conditions back on enables the group within the same session. The Tool change then
  // replaces the type 7 that was kept with 1.
  seen = RunDialog(cut, {{L"Cutting Condition Settings", L"on"}, {L"Tool", L"Tool 1"}});
  EXPECT_TRUE(Control(seen.page, Dialog::IDC_SPEED).enabled);
  EXPECT_EQ(cut.m_bSendConditions, 1);
  EXPECT_EQ(cut.m_nToolType, 1);
}

TEST(CutterDialogs, LengthsKeepTheirDecimalPointUnderACommaDecimalLocale) {
  kvx::test::ScopedCommaDecimalLocale locale;
  // Skipped rather than failed on machines without such a locale.
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  CStrObCut cut = FlexCut();
  // 0.75 mm × 40 = 30. The untouched perforation length must still show 5.000 with a point, even
  // though the process locale uses a comma.
  const Session seen = RunDialog(cut, {{L"Half-cut Length", L"0,75"}});
  EXPECT_EQ(Control(seen.page, CDlgStrObCutExtended::IDC_PERF_LENGTH).value, L"5.000");
  EXPECT_TRUE(seen.result.accepted) << seen.result.message;
  EXPECT_EQ(cut.m_nHalfCutLength, 30);
}

// --- the dialog host ---

TEST(DialogHost, WithoutAHostOrASessionNothingChanges) {
  CStrObCut cut = StandardCut();
  const std::string before = SaveToBytes(cut);
  // Without a host, ModalDialog changes nothing, and RunRegisteredDialog returns -1 for a null
  // parent.
  cut.ModalDialog(nullptr);
  EXPECT_EQ(SaveToBytes(cut), before);
  EXPECT_EQ(kvx::RunRegisteredDialog(cut, CDlgStrObCut::IDD, nullptr), -1);

  CStringW error;
  std::unique_ptr<PageDriver> driver = PageDriver::Open(cut, L"en-US", &error);
  ASSERT_NE(driver, nullptr);
  // Without a session the dialog is cancelled at once.
  EXPECT_EQ(kvx::RunRegisteredDialog(cut, CDlgStrObCut::IDD, driver.get()), kvx::IDCANCEL);
  // A dialog cancelled for lack of a session still counts as one run.
  EXPECT_EQ(driver->ModalDialogsRun(), 1);
  EXPECT_EQ(SaveToBytes(cut), before);

  // A dialog the class does not have, or an object of another class.
  EXPECT_EQ(kvx::RunRegisteredDialog(cut, 20740, driver.get()), -1);
  CStrObHeater heater;
  EXPECT_EQ(kvx::RunRegisteredDialog(heater, CDlgStrObCut::IDD, driver.get()), -1);
  // Neither refused request opened a dialog, so the count is still the one from the cancelled run.
  EXPECT_EQ(driver->ModalDialogsRun(), 1);
}

TEST(DialogHost, TheObjectsPagesComeBackAfterTheDialog) {
  // The driver is opened on the heater, whose page has id 20740, and then hosts a dialog for a
  // different object.
  CStrObHeater heater;
  heater.m_bHeaterOn[0] = 0;
  CStringW error;
  std::unique_ptr<PageDriver> driver = PageDriver::Open(heater, L"en-US", &error);
  ASSERT_NE(driver, nullptr);
  CStrObCut cut;
  driver->SetModalSession([](PageDriver& pages) {
    // Inside the modal session only the cutter dialog is visible, as page 0.
    EXPECT_EQ(pages.Describe(0).dialogId, 20742u);
    const kvx::PressOkResult result = pages.PressOK();
    EXPECT_TRUE(result.accepted) << result.message;
  });
  EXPECT_EQ(kvx::RunRegisteredDialog(cut, CDlgStrObCut::IDD, driver.get()), kvx::IDOK);
  // After the dialog the heater's page is back and still open, so it can be edited and accepted as
  // usual.
  EXPECT_EQ(driver->PageCount(), 1);
  EXPECT_EQ(driver->Describe(0).dialogId, 20740u);
  EXPECT_FALSE(driver->IsClosed());
  Set(*driver, {{L"Heater 1", L"on"}});
  EXPECT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(heater.m_bHeaterOn[0], 1);
}

TEST(DialogHost, DialogsOpenInTheDriversLanguage) {
  CStrObCut cut = PlotterCut();
  // The driver's language, not the process, chooses the dialog's texts.
  const Session seen = RunDialog(cut, {}, false, L"de-DE");
  EXPECT_EQ(seen.page.caption, L"Einstellungen");
  EXPECT_EQ(Control(seen.page, CDlgStrObCutRoland::IDC_SEND_CONDITIONS).label, L"Schneidbedingungen einstellen");
}

}  // namespace
