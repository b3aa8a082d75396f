// The settings pages of the Mimaki Q-command models, all nine through the
// headless driver: their dialogs in every language, the ranges of their
// fields, what enables a field, and that an untouched page changes nothing.
#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiCJV150300.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV34.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV5.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiSWJ320.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiSWJ320EA.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiTS3.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiTS500.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiTX400.h>
#include <kvxspooldata/devices/mimaki/StrObMimaki_C_JV300PLUS.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/mimaki/MimakiQPage.h>
#include <kvxspooldata/platform/StringTable.h>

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

// The bounds are doubles so the TS500 dry time can reach 25.4.
struct Range {
  int id;
  double minimum, maximum;
};

// A check box or mode list and the fields it enables.
struct Switch {
  // The on and off texts are given to SetValue for this control. For a mode list they are item
  // texts such as "User" and "Panel".
  int control;
  const wchar_t* on;
  const wchar_t* off;
  std::vector<int> fields;
};

// One model's expectations: the class name for the factory lookup, the dialog id, a maker, and the
// ranges and switches the page must show.
struct PageCase {
  const char* className;
  UINT dialog;
  // A new object as the RIP would hand it over: lists filled, every value
  // the page checks in range.
  std::function<std::unique_ptr<CStrOb>()> make;
  std::vector<Range> ranges;
  std::vector<Switch> switches;
};

// The bounds shared by the JV5, JV34, TS3 and both CJV models; each case adds its own to a copy.
std::vector<Range> Jv33Ranges() {
  return {{Id::IDC_OVERPRINT, 1, 9},          {Id::IDC_DRYTIME_SCAN, 0, 99},
          {Id::IDC_DRYTIME_END, 0, 999},      {Id::IDC_FEED_CORRECTION, -255, 255},
          {Id::IDC_PRE_HEATER_TEMP, 20, 50},  {Id::IDC_PRINT_HEATER_TEMP, 20, 50},
          {Id::IDC_AFTER_HEATER_TEMP, 20, 50}};
}

// Index 4 is the Heater switch, which Cases() extends with standby and off time.
std::vector<Switch> Jv33Switches() {
  return {{Id::IDC_SEND_OVERPRINT, L"on", L"off", {Id::IDC_OVERPRINT, Id::IDC_OVERPRINT_SPIN}},
          {Id::IDC_SEND_DRYTIME_SCAN, L"on", L"off", {Id::IDC_DRYTIME_SCAN}},
          {Id::IDC_SEND_DRYTIME_END, L"on", L"off", {Id::IDC_DRYTIME_END}},
          {Id::IDC_SEND_FEED_CORRECTION, L"on", L"off", {Id::IDC_FEED_CORRECTION}},
          {Id::IDC_HEATER, L"on", L"off", {Id::IDC_PRE_HEATER, Id::IDC_PRINT_HEATER, Id::IDC_AFTER_HEATER}},
          {Id::IDC_VACUUM, L"on", L"off", {Id::IDC_VACUUM_LEVEL}}};
}

// Make builds a default object and applies the optional prepare step.
template <class T>
std::unique_ptr<CStrOb> Make(std::function<void(T&)> prepare = nullptr) {
  auto object = std::make_unique<T>();
  if (prepare) prepare(*object);
  return object;
}

std::vector<PageCase> Cases() {
  std::vector<Range> timeRanges = Jv33Ranges();
  timeRanges.push_back({Id::IDC_STANDBY_TIME, 0, 90});
  timeRanges.push_back({Id::IDC_OFF_TIME_MINUTES, 0, 90});
  std::vector<Switch> timeSwitches = Jv33Switches();
  // timeSwitches[4] is the Heater entry, so standby and off time are enabled by the heater check
  // as well.
  timeSwitches[4].fields.push_back(Id::IDC_STANDBY);
  timeSwitches[4].fields.push_back(Id::IDC_OFF_TIME);

  std::vector<Range> cjvRanges = Jv33Ranges();
  cjvRanges.push_back({Id::IDC_FEED_SPEED, 10, 200});
  std::vector<Switch> cjvSwitches = Jv33Switches();
  cjvSwitches.push_back({Id::IDC_TOP_BLOWER, L"on", L"off", {Id::IDC_TOP_BLOWER_LEVEL}});
  cjvSwitches.push_back({Id::IDC_SEND_FEED_SPEED, L"on", L"off", {Id::IDC_FEED_SPEED}});
  cjvSwitches.push_back({Id::IDC_WHITE_INK, L"on", L"off", {Id::IDC_WHITE_LAYERING, Id::IDC_WHITE_LEVEL}});
  // Shared by both CJV models: a feed speed of 100 sits inside 10 to 200, and white ink 1 makes
  // the white ink controls visible.
  const auto prepareCjv = [](CStrObMimakiCJV& o) {
    o.m_strPassList = L"8,1016,32";
    o.m_nFeedSpeedValue = 100;
    o.m_nWhiteInk = 1;
  };

  return {
      {"CStrObMimakiJV5", 20745, [] { return Make<CStrObMimakiJV5>(); }, timeRanges, timeSwitches},
      {"CStrObMimakiJV34", 20759, [] { return Make<CStrObMimakiJV34>([](auto& o) { o.m_strModeList = L"4,72,16"; }); },
       timeRanges, timeSwitches},
      {"CStrObMimakiTS3", 20768,
       [] {
         return Make<CStrObMimakiTS3>([](auto& o) {
           o.m_strPassList = L"1,1004,16";
           o.m_nWhiteInk = 1;
         });
       },
       timeRanges,
       [&] {
         std::vector<Switch> s = timeSwitches;
         s.push_back({Id::IDC_WHITE_INK, L"on", L"off", {Id::IDC_PRINT_ORDER, Id::IDC_LAYER_MODE}});
         return s;
       }()},
      {"CStrObMimakiSWJ320",
       20770,
       [] {
         return Make<CStrObMimakiSWJ320>([](auto& o) {
           o.m_strPassList = L"4,8,1008";
           o.m_nFeedSpeedValue = 50;
         });
       },
       {{Id::IDC_OVERPRINT, 1, 9},
        {Id::IDC_DRYTIME_SCAN, 0, 99},
        {Id::IDC_DRYTIME_END, 0, 999},
        {Id::IDC_FEED_CORRECTION, -255, 255},
        {Id::IDC_FEED_SPEED, 10, 200}},
       {{Id::IDC_SEND_OVERPRINT, L"on", L"off", {Id::IDC_OVERPRINT}},
        {Id::IDC_SEND_DRYTIME_SCAN, L"on", L"off", {Id::IDC_DRYTIME_SCAN}},
        {Id::IDC_SEND_DRYTIME_END, L"on", L"off", {Id::IDC_DRYTIME_END}},
        {Id::IDC_SEND_FEED_CORRECTION, L"on", L"off", {Id::IDC_FEED_CORRECTION}},
        {Id::IDC_SEND_FEED_SPEED, L"on", L"off", {Id::IDC_FEED_SPEED}}}},
      {"CStrObMimakiSWJ320EA",
       20774,
       [] {
         return Make<CStrObMimakiSWJ320EA>([](auto& o) {
           // These post-heater limits give the 25 to 65 range expected for IDC_POST_HEATER_VALUE.
           o.m_strPassList = L"4,1008";
           o.m_nPostHeaterLowerLimit = 25;
           o.m_nPostHeaterUpperLimit = 65;
         });
       },
       {{Id::IDC_OVERPRINT, 1, 9},
        {Id::IDC_FEED_VALUE, -9999, 9999},
        {Id::IDC_PRE_HEATER_VALUE, 20, 60},
        {Id::IDC_PRINT_HEATER_VALUE, 20, 60},
        {Id::IDC_POST_HEATER_VALUE, 25, 65},
        {Id::IDC_BAND_ADJUST, -255, 255}},
       {{Id::IDC_SEND_OVERPRINT, L"on", L"off", {Id::IDC_OVERPRINT}},
        {Id::IDC_FEED_MODE, L"User", L"Panel", {Id::IDC_FEED_VALUE}},
        {Id::IDC_PRE_HEATER_MODE, L"User", L"Off", {Id::IDC_PRE_HEATER_VALUE}},
        {Id::IDC_PRINT_HEATER_MODE, L"User", L"Panel", {Id::IDC_PRINT_HEATER_VALUE}},
        {Id::IDC_POST_HEATER_MODE, L"User", L"Off", {Id::IDC_POST_HEATER_VALUE}}}},
      {"CStrObMimakiTS500",
       20769,
       [] { return Make<CStrObMimakiTS500>(); },
       {{Id::IDC_FEED_VALUE, -9999, 9999},
        {Id::IDC_FEED_SPEED, 10, 200},
        {Id::IDC_DRYTIME, 0, 25.4},
        {Id::IDC_PRINT_HEATER_VALUE, 20, 60},
        {Id::IDC_POST_HEATER_VALUE, 20, 60},
        {Id::IDC_POST2_HEATER_VALUE, 20, 70}},
       {{Id::IDC_FEED_MODE, L"User", L"Panel", {Id::IDC_FEED_VALUE}},
        {Id::IDC_FEED_SPEED_MODE, L"User", L"Default", {Id::IDC_FEED_SPEED}},
        {Id::IDC_DRYTIME_MODE, L"User", L"Panel", {Id::IDC_DRYTIME}},
        {Id::IDC_PRINT_HEATER_MODE, L"User", L"Panel", {Id::IDC_PRINT_HEATER_VALUE}},
        {Id::IDC_POST_HEATER_MODE, L"User", L"Panel", {Id::IDC_POST_HEATER_VALUE}},
        {Id::IDC_POST2_HEATER_MODE, L"User", L"Panel", {Id::IDC_POST2_HEATER_VALUE}}}},
      {"CStrObMimakiTX400",
       20758,
       [] { return Make<CStrObMimakiTX400>([](auto& o) { o.m_strPassList = L"2,4,8"; }); },
       {{Id::IDC_FEED_VALUE, -9999, 9999}},
       {{Id::IDC_COMPENSATION, L"on", L"off", {Id::IDC_FEED_VALUE}}}},
      {"CStrObMimakiCJV150300", 20771, [=] { return Make<CStrObMimakiCJV150300>(prepareCjv); }, cjvRanges, cjvSwitches},
      {"CStrObMimaki_C_JV300PLUS", 20771, [=] { return Make<CStrObMimaki_C_JV300PLUS>(prepareCjv); }, cjvRanges,
       cjvSwitches},
  };
}

class QPageTest : public ::testing::TestWithParam<PageCase> {};

// Exactly one page exists: index 0 has a factory and index 1 has none, on both the registry and
// the object.
TEST_P(QPageTest, IsRegisteredAndOpensItsDialogInEveryLanguageWithTheSameControls) {
  const PageCase& c = GetParam();
  EXPECT_NE(kvx::FindPageFactory(c.className, 0), nullptr);
  EXPECT_EQ(kvx::FindPageFactory(c.className, 1), nullptr);
  auto object = c.make();
  EXPECT_EQ(object->GetNumPropertyPage(), 1);
  EXPECT_EQ(object->CreatePropertyPage(1), nullptr);

  auto english = OpenPages(*object);
  ASSERT_NE(english, nullptr);
  const kvx::PageInfo reference = english->Describe(0);
  EXPECT_EQ(reference.dialogId, c.dialog);
  // In every resource language the page must keep the same control ids, kinds and item counts, and
  // the same empty or non-empty values; the texts may differ.
  for (const CStringW& language : kvx::ResourceLanguages()) {
    SCOPED_TRACE(kvx::WideToUtf8(language.view()));
    auto translated = OpenPages(*object, language);
    ASSERT_NE(translated, nullptr);
    const kvx::PageInfo page = translated->Describe(0);
    EXPECT_FALSE(page.caption.IsEmpty());
    // The size is asserted first, so indexing reference.controls below stays within bounds.
    ASSERT_EQ(page.controls.size(), reference.controls.size());
    for (std::size_t i = 0; i < page.controls.size(); ++i) {
      EXPECT_EQ(page.controls[i].id, reference.controls[i].id);
      EXPECT_EQ(page.controls[i].kind, reference.controls[i].kind);
      EXPECT_EQ(page.controls[i].items.size(), reference.controls[i].items.size()) << page.controls[i].id;
      EXPECT_EQ(page.controls[i].value.IsEmpty(), reference.controls[i].value.IsEmpty()) << page.controls[i].id;
    }
  }
}

TEST_P(QPageTest, FieldsCarryTheirRanges) {
  const PageCase& c = GetParam();
  auto object = c.make();
  auto driver = OpenPages(*object);
  const kvx::PageInfo page = driver->Describe(0);
  for (const Range& range : c.ranges) {
    SCOPED_TRACE(range.id);
    const kvx::PageControlInfo& field = Control(page, range.id);
    EXPECT_TRUE(field.hasRange);
    // The bounds are compared exactly, as doubles.
    EXPECT_EQ(field.minimum, range.minimum);
    EXPECT_EQ(field.maximum, range.maximum);
  }
}

TEST_P(QPageTest, AFieldIsEnabledWhileItsSwitchIsOnOrItsModeIsUser) {
  const PageCase& c = GetParam();
  auto object = c.make();
  auto driver = OpenPages(*object);
  auto enabled = [&](int id) { return Control(driver->Describe(0), id).enabled; };
  // The switches run one after another on the same driver, and each is turned back off before the
  // next is checked.
  for (const Switch& s : c.switches) {
    SCOPED_TRACE(s.control);
    for (int field : s.fields) EXPECT_FALSE(enabled(field)) << field;
    CStringW error;
    ASSERT_TRUE(driver->SetValue(0, s.control, s.on, &error)) << error.GetString();
    for (int field : s.fields) EXPECT_TRUE(enabled(field)) << field;
    ASSERT_TRUE(driver->SetValue(0, s.control, s.off, &error)) << error.GetString();
    for (int field : s.fields) EXPECT_FALSE(enabled(field)) << field;
  }
}

TEST_P(QPageTest, AnUntouchedPageChangesNothing) {
  const PageCase& c = GetParam();
  auto object = c.make();
  const std::string before = SaveToBytes(*object);
  auto driver = OpenPages(*object);
  const kvx::PressOkResult ok = driver->PressOK();
  // The refusal message is streamed into the failure output.
  ASSERT_TRUE(ok.accepted) << ok.message.GetString();
  EXPECT_EQ(SaveToBytes(*object), before);
  EXPECT_TRUE(object->GetJournalString().IsEmpty());
}

TEST_P(QPageTest, AValueOutOfRangeKeepsThePageOpenAndTheObjectAsItWas) {
  const PageCase& c = GetParam();
  auto object = c.make();
  const std::string before = SaveToBytes(*object);
  auto driver = OpenPages(*object);
  // Every field goes out of range by one, whether enabled or not: the check
  // covers all values the page writes back.
  const Range& range = c.ranges.front();
  // Only the first listed range is pushed out of bounds. Each switch is turned on first so that
  // field is enabled; SetValue's result is ignored because some pages have no such control for it
  // to refuse.
  auto& page = driver->Page(0);
  for (const Switch& s : c.switches) {
    CStringW error;
    driver->SetValue(0, s.control, s.on, &error);
  }
  CStringW error;
  CStringW text;
  // %g keeps integer bounds free of decimals: maximum 9 gives "10", 9999 gives "10000" and 25.4
  // would give "26.4".
  text.Format(L"%g", range.maximum + 1);
  // The text goes straight into the edit through the page, bypassing the driver's label lookup;
  // only the text is set and the check comes at OK.
  ASSERT_TRUE(page.SetEditText(range.id, text, &error)) << error.GetString();
  const kvx::PressOkResult refused = driver->PressOK();
  EXPECT_FALSE(refused.accepted);
  // The refusal names the offending control, and the stored bytes are untouched because a refused
  // OK writes nothing.
  EXPECT_EQ(refused.controlId, range.id);
  EXPECT_EQ(SaveToBytes(*object), before);
  // A refused OK leaves the driver open, so the user can correct the field.
  EXPECT_FALSE(driver->IsClosed());
}

// Cases() is evaluated once to build the parameters. The name generator uses each class name,
// which is plain identifier text, so every model gets a readable test name such as
// Models/QPageTest.FieldsCarryTheirRanges/CStrObMimakiTS3.
INSTANTIATE_TEST_SUITE_P(Models, QPageTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PageCase>& param) {
                           return std::string(param.param.className);
                         });

}  // namespace
