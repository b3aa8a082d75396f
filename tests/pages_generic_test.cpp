// The pages of the settings objects without a device, through the headless
// driver: the direction list from the string table, the origin in the
// user's unit, and the heater page that shows only what the printer has.
#include <kvxspooldata/devices/generic/StrObDirection.h>
#include <kvxspooldata/devices/generic/StrObHeater.h>
#include <kvxspooldata/devices/generic/StrObOrigin.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/generic/PrPgStrObDirection.h>
#include <kvxspooldata/pages/generic/PrPgStrObHeater.h>
#include <kvxspooldata/pages/generic/PrPgStrObOrigin.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "support/CommaLocale.h"
#include "support/PageTestSupport.h"
#include "support/RecordBytes.h"

namespace {

using kvx::PageControlInfo;
using kvx::PageDriver;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::PressOk;
using kvx::test::SaveToBytes;
using kvx::test::Set;

// Opens the object's pages in en-US with the given length unit. A null driver is reported as a
// test failure but still returned, so callers assert it.
std::unique_ptr<PageDriver> OpenWithUnit(CStrOb& object, const wchar_t* unit) {
  CStringW error;
  auto driver = PageDriver::Open(object, L"en-US", unit, &error);
  EXPECT_NE(driver, nullptr) << error;
  return driver;
}

// --- Direction ---

TEST(DirectionPage, ListsTheNamedDirectionsInThePagesLanguage) {
  struct Case {
    const wchar_t* language;
    std::vector<CStringW> items;
  };
  const Case cases[] = {
      {L"en-US", {L"Unidirectional", L"Bidirectional", L"", L""}},
      {L"de-DE", {L"Unidirektional", L"Bidirektional", L"", L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.language));
    CStrObDirection direction;
    // An empty entry and an identifier the string table lacks give empty
    // items, so that names stay paired with the values.
    direction.m_strNameIds = "20737,20738,,99";
    direction.m_strValues = "1,2,3,4";
    direction.m_nSelection = 1;
    // The value shown is the item at selection 1, the second name.
    auto driver = OpenPages(direction, c.language);
    ASSERT_NE(driver, nullptr);
    const kvx::PageInfo page = driver->Describe(0);
    EXPECT_EQ(page.dialogId, 20739u);
    const PageControlInfo& list = Control(page, CPrPgStrObDirection::IDC_DIRECTION);
    EXPECT_EQ(list.items, c.items);
    EXPECT_EQ(list.value, c.items[1]);
  }
}

TEST(DirectionPage, OkStoresTheChosenIndexAndKeepsASelectionItCannotShow) {
  struct Case {
    const char* what;
    int stored;
    const wchar_t* choice;  // null: no change
    int expected;
  };
  const Case cases[] = {
      {"a choice by name", 0, L"Bidirectional", 1},
      {"a choice by index", 1, L"0", 0},
      {"no change", 1, nullptr, 1},
      {"a selection outside the list, unchanged", 7, nullptr, 7},
      {"a negative selection, unchanged", -3, nullptr, -3},
      {"a selection outside the list, then a choice", 7, L"Unidirectional", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObDirection direction;
    // With two names, only selections 0 and 1 can be shown. Any other stored selection shows an
    // empty value and is kept unless a new choice is made.
    direction.m_strCommand = "D%d";
    direction.m_strNameIds = "20737,20738";
    direction.m_strValues = "0,1";
    direction.m_nSelection = c.stored;
    auto driver = OpenPages(direction);
    ASSERT_NE(driver, nullptr);
    if (c.stored < 0 || c.stored > 1) {
      EXPECT_EQ(Control(driver->Describe(0), CPrPgStrObDirection::IDC_DIRECTION).value, L"");
    }
    // The choice is given either by the item's name or by its index as text.
    if (c.choice) Set(*driver, {{L"Print direction", c.choice}});
    PressOk(*driver);
    EXPECT_EQ(direction.m_nSelection, c.expected);
    // In every case, whether or not the selection changed, the test expects the object's journal
    // to stay empty.
    EXPECT_TRUE(direction.GetJournalString().IsEmpty());
  }
}

// --- Origin ---

CStrObOrigin JobOrigin() {
  // Horizontal 720 at resolution 720 is exactly 1 in. Vertical 7 at resolution 1440 is 7/1440 in,
  // about 0.00486 in, which shows as "0.0049".
  CStrObOrigin origin;
  origin.m_strCommand = "O%d,%d";
  origin.m_nHorizontal = 720;
  origin.m_nVertical = 7;
  origin.m_dHorizontalRes = 720;
  origin.m_dVerticalRes = 1440;
  return origin;
}

TEST(OriginPage, ShowsTheOriginsInTheUsersUnit) {
  struct Case {
    const wchar_t* unit;
    const wchar_t* horizontal;
    const wchar_t* vertical;
    const wchar_t* unitLabel;
  };
  // In mm, 25.4 and 7/1440*25.4 = 0.12347 give "0.1235". In pt, 72 and 7/1440*72 = 0.35. The unit
  // name is matched without regard to case, and the label is lowercase. Four decimals are always
  // shown.
  const Case cases[] = {
      {L"in", L"1.0000", L"0.0049", L"in"},
      {L"mm", L"25.4000", L"0.1235", L"mm"},
      {L"cm", L"2.5400", L"0.0123", L"cm"},
      {L"PT", L"72.0000", L"0.3500", L"pt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.unit));
    CStrObOrigin origin = JobOrigin();
    auto driver = OpenWithUnit(origin, c.unit);
    ASSERT_NE(driver, nullptr);
    const kvx::PageInfo page = driver->Describe(0);
    EXPECT_EQ(page.dialogId, 20738u);
    EXPECT_EQ(Control(page, CPrPgStrObOrigin::IDC_HORIZONTAL).value, c.horizontal);
    EXPECT_EQ(Control(page, CPrPgStrObOrigin::IDC_VERTICAL).value, c.vertical);
    EXPECT_EQ(Control(page, CPrPgStrObOrigin::IDC_HORIZONTAL_UNIT).label, c.unitLabel);
  }
}

TEST(OriginPage, OkStoresTheTypedLengthsInDeviceUnits) {
  struct Case {
    const char* what;
    const wchar_t* unit;
    const wchar_t* horizontal;  // null: unchanged
    const wchar_t* vertical;
    int expectedHorizontal;
    int expectedVertical;
  };
  // 12.7 mm is 0.5 in, which is 360 units at resolution 720. A unit typed in the text overrides
  // the page unit, so "1 in" gives 1440 vertical units. Retyping "0.1235" mm gives 7.0016, which
  // rounds back to 7.
  const Case cases[] = {
      {"unchanged texts keep the origins exactly", L"mm", nullptr, nullptr, 720, 7},
      {"millimetres", L"mm", L"12.7", nullptr, 360, 7},
      {"a comma as decimal point", L"mm", L"12,7", nullptr, 360, 7},
      {"a unit in the text wins", L"mm", L"0.5 in", L"1 in", 360, 1440},
      {"a retyped shown text of a fraction", L"mm", nullptr, L"0.1235", 720, 7},
      {"negative lengths", L"in", L"-2", L"-0.5", -1440, -720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObOrigin origin = JobOrigin();
    auto driver = OpenWithUnit(origin, c.unit);
    ASSERT_NE(driver, nullptr);
    if (c.horizontal) Set(*driver, {{L"Horizontal", c.horizontal}});
    if (c.vertical) Set(*driver, {{L"Vertical", c.vertical}});
    PressOk(*driver);
    EXPECT_EQ(origin.m_nHorizontal, c.expectedHorizontal);
    EXPECT_EQ(origin.m_nVertical, c.expectedVertical);
  }
}

TEST(OriginPage, LengthsRoundToTheNearestDeviceUnitHalvesUp) {
  struct Case {
    const wchar_t* text;
    int expected;
  };
  const Case cases[] = {{L"0.25", 1}, {L"0.2", 0}, {L"0.3", 1}, {L"-0.25", 0}, {L"-0.3", -1}, {L"-0.75", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.text));
    CStrObOrigin origin = JobOrigin();
    // At resolution 2 each text maps to twice its inches. 0.25 becomes 0.5 and rounds up to 1.
    // -0.25 becomes -0.5 and rounds up to 0. -0.75 becomes -1.5 and rounds to -1.
    origin.m_dHorizontalRes = 2;
    auto driver = OpenWithUnit(origin, L"in");
    ASSERT_NE(driver, nullptr);
    Set(*driver, {{L"Horizontal", c.text}});
    PressOk(*driver);
    EXPECT_EQ(origin.m_nHorizontal, c.expected);
  }
}

TEST(OriginPage, RefusesTextsThatAreNoNumberOrLeaveTheIntRange) {
  struct Case {
    const wchar_t* text;
    const wchar_t* message;
  };
  const Case cases[] = {
      {L"abc", L"Please enter a number."},
      {L"", L"Please enter a number."},
      {L"12 furlongs", L"Please enter a number."},
      {L"3000000", L"Please enter a number between -2982616.17777778 and 2982616.17638889."},
      {L"-3000000", L"Please enter a number between -2982616.17777778 and 2982616.17638889."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.text));
    CStrObOrigin origin = JobOrigin();
    // The saved bytes before and after show that a refused OK leaves every field of the object
    // untouched.
    const std::string before = SaveToBytes(origin);
    auto driver = OpenWithUnit(origin, L"in");
    ASSERT_NE(driver, nullptr);
    Set(*driver, {{L"Horizontal", c.text}});
    const kvx::PressOkResult result = driver->PressOK();
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.controlId, CPrPgStrObOrigin::IDC_HORIZONTAL);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(SaveToBytes(origin), before);
  }
}

TEST(OriginPage, AFieldWithoutAUsableResolutionOrNotEditableIsDisabledAndKept) {
  struct Case {
    const char* what;
    double resolution;
    int editable;
    const wchar_t* shown;
  };
  // Each resolution that is not a positive finite number shows "0.0000". A field that is not
  // editable still shows its length, 1.0000 in.
  const Case cases[] = {
      {"zero resolution", 0, 1, L"0.0000"},
      {"negative resolution", -720, 1, L"0.0000"},
      {"infinite resolution", std::numeric_limits<double>::infinity(), 1, L"0.0000"},
      {"no resolution at all", std::numeric_limits<double>::quiet_NaN(), 1, L"0.0000"},
      {"not editable", 720, 0, L"1.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStrObOrigin origin = JobOrigin();
    origin.m_dHorizontalRes = c.resolution;
    origin.m_bHorizontalEditable = c.editable;
    auto driver = OpenWithUnit(origin, L"in");
    ASSERT_NE(driver, nullptr);
    const kvx::PageInfo page = driver->Describe(0);
    const PageControlInfo& field = Control(page, CPrPgStrObOrigin::IDC_HORIZONTAL);
    EXPECT_EQ(field.value, c.shown);
    EXPECT_FALSE(field.enabled);
    CStringW error;
    EXPECT_FALSE(driver->SetValue(L"Horizontal", L"3", &error));
    // The vertical field stays usable: 1 in at resolution 1440 stores 1440, while horizontal keeps
    // 720.
    Set(*driver, {{L"Vertical", L"1"}});
    PressOk(*driver);
    EXPECT_EQ(origin.m_nHorizontal, 720);
    EXPECT_EQ(origin.m_nVertical, 1440);
  }
}

TEST(OriginPage, NumbersKeepTheirDecimalPointUnderACommaDecimalLocale) {
  // Skipped when no comma-decimal locale is installed. Otherwise, text is shown with a decimal
  // point and typed text is read with one: 6.35 mm is 0.25 in, which is 180 units.
  kvx::test::ScopedCommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  CStrObOrigin origin = JobOrigin();
  auto driver = OpenWithUnit(origin, L"mm");
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(Control(driver->Describe(0), CPrPgStrObOrigin::IDC_HORIZONTAL).value, L"25.4000");
  Set(*driver, {{L"Horizontal", L"6.35"}});
  PressOk(*driver);
  EXPECT_EQ(origin.m_nHorizontal, 180);
}

// --- Heater ---

CStrObHeater TwoHeaters() {
  // Heater 1 has range 20..60 and heater 2 has range 25..50. Fields left at -1, as the
  // hidden-values test expects them, are treated as absent.
  CStrObHeater heater;
  heater.m_strCommand = "%s,%s";
  heater.m_bUseHeaters = 1;
  heater.m_bHeaterOn[0] = 1;
  heater.m_nTemperature[0] = 40;
  heater.m_nMinimum[0] = 20;
  heater.m_nMaximum[0] = 60;
  heater.m_bHeaterOn[1] = 0;
  heater.m_nTemperature[1] = 35;
  heater.m_nMinimum[1] = 25;
  heater.m_nMaximum[1] = 50;
  // Heater 3: a switch without a temperature; heater 4: none.
  heater.m_bHeaterOn[2] = 1;
  return heater;
}

TEST(HeaterPage, ShowsOnlyWhatThePrinterHas) {
  using Page = CPrPgStrObHeater;
  CStrObHeater heater = TwoHeaters();
  auto driver = OpenPages(heater);
  ASSERT_NE(driver, nullptr);
  const kvx::PageInfo page = driver->Describe(0);
  EXPECT_EQ(page.dialogId, 20740u);
  struct Expect {
    int id;
    bool visible;
    const wchar_t* value;
  };
  // A null value means only visibility is checked. Heater 3 shows its switch alone, and heater 4
  // shows nothing.
  const Expect expects[] = {
      {Page::IDC_USE_HEATER, true, L"on"},     {Page::IDC_HEATER1, true, L"on"},
      {Page::IDC_HEATER1_TEMP, true, L"40"},   {Page::IDC_HEATER1_SPIN, true, nullptr},
      {Page::IDC_HEATER1_UNIT, true, nullptr}, {Page::IDC_HEATER2, true, L"off"},
      {Page::IDC_HEATER2_TEMP, true, L"35"},   {Page::IDC_HEATER3, true, L"on"},
      {Page::IDC_HEATER3_TEMP, false, nullptr}, {Page::IDC_HEATER3_SPIN, false, nullptr},
      {Page::IDC_HEATER3_UNIT, false, nullptr}, {Page::IDC_HEATER4, false, nullptr},
      {Page::IDC_HEATER4_TEMP, false, nullptr},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.id);
    const PageControlInfo& control = Control(page, e.id);
    EXPECT_EQ(control.visible, e.visible);
    if (e.value) {
      EXPECT_EQ(control.value, e.value);
    }
  }
  const PageControlInfo& spin = Control(page, Page::IDC_HEATER2_SPIN);
  // The spin range comes from heater 2's minimum and maximum. The edit of heater 1 carries its own
  // bounds, 20 and 60.
  EXPECT_EQ(spin.spinLower, 25);
  EXPECT_EQ(spin.spinUpper, 50);
  EXPECT_EQ(Control(page, Page::IDC_HEATER1_TEMP).minimum, 20);
  EXPECT_EQ(Control(page, Page::IDC_HEATER1_TEMP).maximum, 60);
}

TEST(HeaterPage, HiddenValuesSurviveOkAndShownOnesAreApplied) {
  CStrObHeater heater = TwoHeaters();
  heater.m_bUseHeaters = -1;  // the printer has no such switch
  heater.m_nTemperature[3] = 77;
  auto driver = OpenPages(heater);
  ASSERT_NE(driver, nullptr);
  EXPECT_FALSE(Control(driver->Describe(0), CPrPgStrObHeater::IDC_USE_HEATER).visible);
  CStringW error;
  // A hidden control refuses input just like a disabled one.
  EXPECT_FALSE(driver->SetValue(L"Use Heater", L"on", &error));
  Set(*driver, {{L"Heater 2", L"on"}, {L"Heater 2", L"48"}, {L"Heater 1", L"off"}});
  PressOk(*driver);
  EXPECT_EQ(heater.m_bUseHeaters, -1);
  EXPECT_EQ(heater.m_bHeaterOn[0], 0);
  EXPECT_EQ(heater.m_bHeaterOn[1], 1);
  EXPECT_EQ(heater.m_nTemperature[1], 48);
  EXPECT_EQ(heater.m_bHeaterOn[2], 1);
  // The values never shown, such as heater 3's temperature and heater 4's entries including 77,
  // come back unchanged.
  EXPECT_EQ(heater.m_nTemperature[2], -1);
  EXPECT_EQ(heater.m_bHeaterOn[3], -1);
  EXPECT_EQ(heater.m_nTemperature[3], 77);
  EXPECT_EQ(heater.m_nMinimum[3], -1);
  EXPECT_EQ(heater.m_strCommand, "%s,%s");
  EXPECT_TRUE(heater.GetJournalString().IsEmpty());

  // An untouched page leaves the object as it was.
  CStrObHeater untouched = TwoHeaters();
  untouched.m_bUseHeaters = -1;
  // The saved bytes must match exactly after an OK on an untouched page.
  const std::string before = SaveToBytes(untouched);
  auto again = OpenPages(untouched);
  ASSERT_NE(again, nullptr);
  PressOk(*again);
  EXPECT_EQ(SaveToBytes(untouched), before);
}

TEST(HeaterPage, ATemperatureOutsideItsRangeKeepsThePageOpen) {
  CStrObHeater heater = TwoHeaters();
  const std::string before = SaveToBytes(heater);
  auto driver = OpenPages(heater);
  ASSERT_NE(driver, nullptr);
  // 61 is one above heater 1's maximum of 60. The refusal names heater 1's temperature field, and
  // the object's bytes stay the same.
  Set(*driver, {{L"Heater 1", L"61"}});
  const kvx::PressOkResult result = driver->PressOK();
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(result.controlId, CPrPgStrObHeater::IDC_HEATER1_TEMP);
  EXPECT_EQ(result.message, L"Please enter an integer between 20 and 60.");
  EXPECT_EQ(SaveToBytes(heater), before);
}

TEST(HeaterPage, NameEntriesNameTheirHeaters) {
  using Page = CPrPgStrObHeater;
  struct Case {
    const char* names;
    const wchar_t* language;
    const wchar_t* captions[4];
  };
  // An id of 0, an empty entry, an id the table lacks, or a negative id falls back to "Heater n".
  // A leading space is accepted, and entries past the fourth are ignored. The fallback is
  // translated as well ("Heizung n").
  const Case cases[] = {
      {"20742,20743,20744,20745", L"en-US", {L"Front Heater", L"Print Heater", L"After-heater", L"Dryer"}},
      {"20741,0,,99999", L"en-US", {L"Pre-heater", L"Heater 2", L"Heater 3", L"Heater 4"}},
      {"-20741, 20743", L"en-US", {L"Heater 1", L"Print Heater", L"Heater 3", L"Heater 4"}},
      {"", L"en-US", {L"Heater 1", L"Heater 2", L"Heater 3", L"Heater 4"}},
      {"20741,20741,20741,20741,20742", L"en-US", {L"Pre-heater", L"Pre-heater", L"Pre-heater", L"Pre-heater"}},
      {"20742", L"de-DE", {L"Frontheizung", L"Heizung 2", L"Heizung 3", L"Heizung 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    CStrObHeater heater;
    heater.m_strNameIds = c.names;
    // Every switch gets a value other than -1, so all four check boxes are shown with their
    // labels.
    for (int i = 0; i < 4; ++i) heater.m_bHeaterOn[i] = 0;
    auto driver = OpenPages(heater, c.language);
    ASSERT_NE(driver, nullptr);
    const kvx::PageInfo page = driver->Describe(0);
    const int checks[] = {Page::IDC_HEATER1, Page::IDC_HEATER2, Page::IDC_HEATER3, Page::IDC_HEATER4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Control(page, checks[i]).label, c.captions[i]) << i;
  }
}

}  // namespace
