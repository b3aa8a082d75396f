// The change journal of each Mimaki Q-command page: its lines in its order,
// the replacing form over two OKs, and the TX400 that keeps none.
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
#include <utility>
#include <vector>

#include "support/PageTestSupport.h"

namespace {

using Id = CMimakiQPage::ControlId;
using kvx::test::OpenPages;

using Changes = std::vector<std::pair<int, const wchar_t*>>;

// Applies the changes by control id and presses OK.
void Edit(CStrOb& object, const Changes& changes) {
  // A failed ASSERT inside this void helper returns from Edit only, so the calling test goes on
  // and its journal comparison fails as well.
  auto driver = OpenPages(object);
  ASSERT_NE(driver, nullptr);
  // Changes are applied in vector order, which matters because a field stays disabled and refuses
  // its value until its switch is on, so every Send or Use switch is listed before its field.
  for (const auto& [id, value] : changes) {
    CStringW error;
    ASSERT_TRUE(driver->SetValue(0, id, value, &error))
        << id << "=" << kvx::WideToUtf8(value) << ": " << error.GetString();
  }
  // OK is what writes the staged values and the journal into the object; a refusal names its
  // reason in message.
  const kvx::PressOkResult ok = driver->PressOK();
  ASSERT_TRUE(ok.accepted) << ok.message.GetString();
}

// One parameter of the suite below: name becomes the test name suffix and also picks the JV34
// wording in the second test, and make builds a fresh object so the two tests never share state.
struct JournalCase {
  const char* name;
  std::function<std::unique_ptr<CStrOb>()> make;
  Changes changes;
  // Points into the function-local static strings of Cases, so it stays valid after Cases returns.
  const wchar_t* journal;
};

// The JV33's switches and fields that several pages share, each changed.
const Changes kInkDryingFeedChanges = {
    {Id::IDC_DOTSIZE_VARIABLE, L"variable"},  // unchanged: no line
    {Id::IDC_SEND_OVERPRINT, L"on"},         {Id::IDC_OVERPRINT, L"3"},
    {Id::IDC_SEND_DRYTIME_SCAN, L"on"},      {Id::IDC_DRYTIME_SCAN, L"5"},
    {Id::IDC_SEND_DRYTIME_END, L"on"},       {Id::IDC_DRYTIME_END, L"60"},
    {Id::IDC_SEND_FEED_CORRECTION, L"on"},   {Id::IDC_FEED_CORRECTION, L"-12"},
};
// The expected lines for kInkDryingFeedChanges in the same order; the unchanged dot size adds
// none.
const wchar_t kInkDryingFeedLines[] =
    L"SendOverprint On\nOverprint 3\nSendDryTimeScan On\nDryTimeScan 5\nSendDryTimeEnd On\nDryTimeEnd 60\n"
    L"SendFeedCorrection On\nFeedCorrection -12\n";
// Each heater temperature follows its own switch, after the global heater switch that enables
// them.
const Changes kHeaterChanges = {
    {Id::IDC_HEATER, L"on"},
    {Id::IDC_PRE_HEATER, L"on"},
    {Id::IDC_PRE_HEATER_TEMP, L"30"},
    {Id::IDC_PRINT_HEATER, L"on"},
    {Id::IDC_PRINT_HEATER_TEMP, L"40"},
    {Id::IDC_AFTER_HEATER, L"on"},
    {Id::IDC_AFTER_HEATER_TEMP, L"50"},
};
// Expected lines for kHeaterChanges, where the global switch is written as UseHeaterGlobal.
const wchar_t kHeaterLines[] =
    L"UseHeaterGlobal On\nUsePreHeater On\nPreHeaterTemp 30\nUsePrintHeater On\nPrintHeaterTemp 40\n"
    L"UseAfterHeater On\nAfterHeaterTemp 50\n";
// The stand-by and OFF time switches each come before the minutes they enable.
const Changes kTimeChanges = {{Id::IDC_STANDBY, L"on"},
                              {Id::IDC_STANDBY_TIME, L"15"},
                              {Id::IDC_OFF_TIME, L"on"},
                              {Id::IDC_OFF_TIME_MINUTES, L"90"}};
// Expected lines for kTimeChanges.
const wchar_t kTimeLines[] = L"UseStandByTime On\nStandByTime 15\nUseOFFTime On\nOFFTime 90\n";

// Concatenates the parts in order, so the SetValue order is the order of the parts as written.
Changes Join(std::initializer_list<Changes> parts) {
  Changes all;
  for (const Changes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Adds the header every non-empty journal starts with; the header ends in \r\n while each entry
// ends in \n only.
std::wstring Lines(std::initializer_list<std::wstring> parts) {
  std::wstring all = L"PrintData changed:\r\n";
  for (const std::wstring& part : parts) all += part;
  return all;
}

// Turns a page class and a preset step into a factory; prepare is captured by value, and each call
// builds a new T, presets it and hands it back as a CStrOb.
template <class T>
std::function<std::unique_ptr<CStrOb>()> Maker(std::function<void(T&)> prepare) {
  return [prepare] {
    auto object = std::make_unique<T>();
    prepare(*object);
    return std::unique_ptr<CStrOb>(std::move(object));
  };
}

// The expected journals are function-local statics so the c_str pointers stored in the cases
// outlive this call.
std::vector<JournalCase> Cases() {
  // With the pass list 4,8,16, quality high picks the third item and is written as 16 Pass; the
  // vacuum level 100 % is written without its space.
  static const std::wstring jv5 =
      Lines({L"16 Pass\n", kInkDryingFeedLines, kHeaterLines, kTimeLines,
             L"UseAbsorbationFan On\nUseAbsorbationFanLevel 100%\n", L"PrintDirection Unidirectional\n"});
  // The JV34 writes the pass line without the word Pass, has no Overprint lines among the drying
  // lines, and writes the same switch and count as Send InkLayer and InkLayer at the very end.
  static const std::wstring jv34 =
      Lines({L"16\n", L"SendDryTimeScan On\nDryTimeScan 5\nSendDryTimeEnd On\nDryTimeEnd 60\n",
             L"SendFeedCorrection On\nFeedCorrection -12\n", kHeaterLines, kTimeLines,
             L"UseAbsorbationFan On\nUseAbsorbationFanLevel 100%\n", L"PrintDirection Unidirectional\n",
             L"Send InkLayer On\nInkLayer 3\n"});
  // The TS3 writes its own switches under their member names, and its vacuum level appears without
  // the UseAbsorbationFan line.
  static const std::wstring ts3 =
      Lines({L"4 Pass\n", kInkDryingFeedLines, kHeaterLines, kTimeLines,
             L"m_bColorPattern On\nm_bHighSpeed (processing) On\nUseAbsorbationFanLevel 25%\n"
             L"PrintDirection Unidirectional\nnWave 2\nm_bAvoidGapBetweenJobs On\n"});
  // The SWJ320 case makes no heater or timer changes, and its feed speed change leaves no line.
  static const std::wstring swj320 =
      Lines({L"8 Pass\n",
             L"SendOverprint On\nOverprint 3\nSendDryTimeScan On\nDryTimeScan 5\nSendDryTimeEnd On\nDryTimeEnd 60\n"
             L"SendFeedCorrection On\nFeedCorrection -12\nPrintDirection Unidirectional\nnWave 8\n"
             L"m_bAvoidGapBetweenJobs On\n"});
  // Presets differ from the chosen values so that dot size and direction are written; the print
  // heater mode Off writes its mode alone with no value line, unlike the pre and post heaters.
  static const std::wstring swj320ea =
      Lines({L"8 Pass HiSpeed\n",
             L"Dotsize Big\nSendOverprint On\nOverprint 9\nSendFeedCorrection On\nFeedCorrection -9999\n"
             L"PrintDirection Bidirectional\nnWave 1\nm_bAvoidGapBetweenJobs On\nm_nVacuum 2\nm_nRefreshLevel 3\n"
             L"m_nPreHeaterMode 2\nm_nPreHeater 33\nm_nPrintHeaterMode 1\nm_nPostHeaterMode 2\nm_nPostHeater 70\n"
             L"m_nBandAdjust -255\n"});
  // The TS500 writes each entry with the value before the member name; the dry time 2.456 is
  // stored and written as 2.46, and the direction Panel as 0.
  static const std::wstring ts500 =
      Lines({L"1 m_nDotSize\n0 m_nDirection\n1 m_nMediaFeedMode\n-9999 m_nMediaFeedValue\n9 m_nInkLayers\n"
             L"1 m_nFeedSpeedMode\n200 m_nFeedSpeedValue\n1 m_nDryTimeMode\n2.46 m_dDryTimeValue\n"
             L"1 m_nPrintHeaterMode\n1 m_nPost1HeaterMode\n1 m_nPost2HeaterMode\n60 m_nPrintHeaterValue\n"
             L"20 m_nPost1HeaterValue\n70 m_nPost2HeaterValue\n"});
  // The CJV writes 16 Pass HiSpeed as nPass 16 and WF8 as nWaveIndex 8; the feed speed changes
  // from the preset 100 to 200, and the head commands edit leaves no line.
  static const std::wstring cjv =
      Lines({L"nPass 16\n", kInkDryingFeedLines, kHeaterLines,
             L"UseAbsorbationFan On\nUseAbsorbationFanLevel Weak\nUseTopBlower On\nUseTopBlowerLevel Standard\n"
             L"PrintDirection Unidirectional\nnWaveIndex 8\nnFeedSpeedMode On\nnFeedSpeedValue 200\n"});

  // Shared by both CJV models; for it to convert to std::function<void(T&)> in Maker, both classes
  // must derive from CStrObMimakiCJV.
  const auto cjvSetup = [](CStrObMimakiCJV& o) {
    o.m_strPassList = L"8,1016,32";
    o.m_nFeedSpeedValue = 100;
  };
  // The same changes and the same expected journal are used for both CJV models.
  const Changes cjvChanges = Join({{{Id::IDC_QUALITY, L"16 Pass HiSpeed"}},
                                   kInkDryingFeedChanges,
                                   kHeaterChanges,
                                   {{Id::IDC_VACUUM, L"on"},
                                    {Id::IDC_VACUUM_LEVEL, L"Weak"},
                                    {Id::IDC_TOP_BLOWER, L"on"},
                                    {Id::IDC_TOP_BLOWER_LEVEL, L"Standard"},
                                    {Id::IDC_UNIDIRECTIONAL, L"unidirectional"},
                                    {Id::IDC_WEAVE, L"WF8"},
                                    {Id::IDC_SEND_FEED_SPEED, L"on"},
                                    {Id::IDC_FEED_SPEED, L"200"},
                                    {Id::IDC_HEAD_COMMANDS, L"\\033H"}}});

  // The generic lambdas work because each Maker call names its T explicitly.
  return {
      {"JV5", Maker<CStrObMimakiJV5>([](auto& o) { o.m_strPassList = L"4,8,16"; }),
       Join({{{Id::IDC_QUALITY_LOW, L"high"}},
             kInkDryingFeedChanges,
             kHeaterChanges,
             kTimeChanges,
             {{Id::IDC_VACUUM, L"on"}, {Id::IDC_VACUUM_LEVEL, L"100 %"}, {Id::IDC_BIDIRECTIONAL, L"unidirectional"}}}),
       jv5.c_str()},
      {"JV34", Maker<CStrObMimakiJV34>([](auto& o) { o.m_strModeList = L"4,72,16"; }),
       Join({{{Id::IDC_QUALITY, L"16 Pass"}},
             kInkDryingFeedChanges,
             kHeaterChanges,
             kTimeChanges,
             {{Id::IDC_VACUUM, L"on"}, {Id::IDC_VACUUM_LEVEL, L"100 %"}, {Id::IDC_BIDIRECTIONAL, L"unidirectional"}}}),
       jv34.c_str()},
      {"TS3", Maker<CStrObMimakiTS3>([](auto& o) { o.m_strPassList = L"1,1004,16"; }),
       Join({{{Id::IDC_QUALITY, L"4 Pass HiSpeed"}},
             kInkDryingFeedChanges,
             kHeaterChanges,
             kTimeChanges,
             {{Id::IDC_COLOR_PATTERN, L"on"},
              {Id::IDC_HIGH_SPEED, L"on"},
              {Id::IDC_VACUUM, L"on"},  // the TS3 journals the level only
              {Id::IDC_VACUUM_LEVEL, L"25 %"},
              {Id::IDC_BIDIRECTIONAL, L"unidirectional"},
              {Id::IDC_WEAVE, L"WF2"},
              {Id::IDC_AVOID_GAP, L"on"}}}),
       ts3.c_str()},
      {"SWJ320", Maker<CStrObMimakiSWJ320>([](auto& o) {
         // The preset feed speed 50 makes 150 a real change that still writes no line.
         o.m_strPassList = L"4,8,1008";
         o.m_nFeedSpeedValue = 50;
       }),
       Join({{{Id::IDC_QUALITY, L"8 Pass"}},
             kInkDryingFeedChanges,
             {{Id::IDC_BIDIRECTIONAL, L"unidirectional"},
              {Id::IDC_WEAVE, L"WF8"},
              {Id::IDC_AVOID_GAP, L"on"},
              {Id::IDC_SEND_FEED_SPEED, L"on"},  // no journal line
              {Id::IDC_FEED_SPEED, L"150"}}}),
       swj320.c_str()},
      {"SWJ320EA",
       Maker<CStrObMimakiSWJ320EA>([](auto& o) {
         // The presets make large and Bidirectional differ from the stored values, so both are
         // written.
         o.m_strPassList = L"4,1008";
         o.m_nDotSize = 1;
         o.m_nDirection = 1;
       }),
       {{Id::IDC_QUALITY, L"8 Pass HiSpeed"},
        {Id::IDC_DOTSIZE_LARGE, L"large"},
        {Id::IDC_SEND_OVERPRINT, L"on"},
        {Id::IDC_OVERPRINT, L"9"},
        {Id::IDC_FEED_MODE, L"User"},
        {Id::IDC_FEED_VALUE, L"-9999"},
        {Id::IDC_DIRECTION, L"Bidirectional"},
        {Id::IDC_WEAVE, L"WF1"},
        {Id::IDC_AVOID_GAP, L"on"},
        {Id::IDC_VACUUM_MODE, L"Standard"},
        {Id::IDC_REFRESH, L"Level 3"},
        {Id::IDC_PRE_HEATER_MODE, L"User"},
        {Id::IDC_PRE_HEATER_VALUE, L"33"},
        {Id::IDC_PRINT_HEATER_MODE, L"Off"},
        {Id::IDC_POST_HEATER_MODE, L"User"},
        {Id::IDC_POST_HEATER_VALUE, L"70"},
        {Id::IDC_BAND_ADJUST, L"-255"}},
       swj320ea.c_str()},
      {"TS500",
       Maker<CStrObMimakiTS500>([](auto&) {}),
       {{Id::IDC_DOTSIZE, L"Fix Big"},
        {Id::IDC_DIRECTION, L"Panel"},
        {Id::IDC_FEED_MODE, L"User"},
        {Id::IDC_FEED_VALUE, L"-9999"},
        {Id::IDC_INK_LAYERS, L"9"},
        {Id::IDC_FEED_SPEED_MODE, L"User"},
        {Id::IDC_FEED_SPEED, L"200"},
        {Id::IDC_DRYTIME_MODE, L"User"},
        {Id::IDC_DRYTIME, L"2.456"},
        {Id::IDC_REFRESH, L"Panel settings"},  // unchanged: no line
        {Id::IDC_PRINT_HEATER_MODE, L"User"},
        {Id::IDC_PRINT_HEATER_VALUE, L"60"},
        {Id::IDC_POST_HEATER_MODE, L"User"},
        {Id::IDC_POST_HEATER_VALUE, L"20"},
        {Id::IDC_POST2_HEATER_MODE, L"User"},
        {Id::IDC_POST2_HEATER_VALUE, L"70"}},
       ts500.c_str()},
      {"CJV150300", Maker<CStrObMimakiCJV150300>(cjvSetup), cjvChanges, cjv.c_str()},
      {"C_JV300PLUS", Maker<CStrObMimaki_C_JV300PLUS>(cjvSetup), cjvChanges, cjv.c_str()},
  };
}

// Parameterized over Cases(), so each page runs both tests below.
class QPageJournalTest : public ::testing::TestWithParam<JournalCase> {};

TEST_P(QPageJournalTest, NamesEachChangeInThePagesOrder) {
  const JournalCase& c = GetParam();
  auto object = c.make();
  // Edit asserts that OK is accepted before the journal is compared.
  Edit(*object, c.changes);
  EXPECT_EQ(std::wstring(object->GetJournalString().GetString()), c.journal);
}

// A second OK without edits must leave the journal of the first OK in place.
TEST_P(QPageJournalTest, ASecondOkReplacesTheJournalAndOneWithoutChangesKeepsIt) {
  const JournalCase& c = GetParam();
  auto object = c.make();
  Edit(*object, c.changes);
  Edit(*object, {});
  EXPECT_EQ(std::wstring(object->GetJournalString().GetString()), c.journal);
  // Switching ink layers (or the feed correction) off again is the only line.
  const bool hasOverprint = std::wstring(c.journal).find(L"SendOverprint On") != std::wstring::npos ||
                            std::wstring(c.journal).find(L"Send InkLayer On") != std::wstring::npos;
  // Every case but the TS500 has an overprint switch in its journal, so the TS500 alone skips this
  // step.
  if (hasOverprint) {
    // The switch was left on by the first Edit, so turning it off is a change, and the new journal
    // replaces the old one instead of adding to it.
    Edit(*object, {{Id::IDC_SEND_OVERPRINT, L"off"}});
    const std::wstring expected = std::wstring(L"PrintData changed:\r\n") +
                                  (std::string(c.name) == "JV34" ? L"Send InkLayer Off\n" : L"SendOverprint Off\n");
    EXPECT_EQ(std::wstring(object->GetJournalString().GetString()), expected);
  }
}

// gtest test names allow only letters, digits and underscores and must be unique, which is why the
// case names read as they do.
INSTANTIATE_TEST_SUITE_P(Pages, QPageJournalTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<JournalCase>& param) {
                           return std::string(param.param.name);
                         });

// The TX400 shares the control ids of the Q page but stores list positions and flags instead of
// writing a journal.
TEST(MimakiTX400Page, KeepsNoJournalAndStoresListIndexes) {
  CStrObMimakiTX400 tx400;
  tx400.m_strPassList = L"2,4,8";
  // With the pass list 2,4,8, the item 8 Pass is the third and is stored as m_nQuality 2.
  Edit(tx400, {{Id::IDC_DIRECTION, L"Unidirectional"},
               {Id::IDC_QUALITY, L"8 Pass"},
               {Id::IDC_REFRESH, L"Level 2"},
               {Id::IDC_INK_LAYERS, L"9 Layer"},
               {Id::IDC_DRYTIME_SCAN_LIST, L"0.700000 sec"},
               {Id::IDC_PRE_FEED, L"On"},
               {Id::IDC_FEED_SPEED_LIST, L"30 %"},
               {Id::IDC_HIGH_SPEED_TRANSFER, L"on"},
               {Id::IDC_COMPENSATION, L"on"},
               {Id::IDC_FEED_VALUE, L"-9999"}});
  // An accepted OK with ten changes still leaves the journal empty.
  EXPECT_TRUE(tx400.GetJournalString().IsEmpty());
  EXPECT_EQ(tx400.m_nDirection, 1);
  EXPECT_EQ(tx400.m_nQuality, 2);
  EXPECT_EQ(tx400.m_nRefreshLevel, 3);
  EXPECT_EQ(tx400.m_nInkLayers, 9);
  EXPECT_EQ(tx400.m_nDryTimeScan, 7);
  EXPECT_EQ(tx400.m_nPreFeedOperation, 2);
  EXPECT_EQ(tx400.m_nFeedSpeed, 3);
  EXPECT_EQ(tx400.m_bHighSpeedTransfer, 1);
  // The compensation switch is stored in m_bSendFeedCorrection, and the feed value goes into
  // m_nFeedCorrection as typed.
  EXPECT_EQ(tx400.m_bSendFeedCorrection, 1);
  EXPECT_EQ(tx400.m_nFeedCorrection, -9999);
}

}  // namespace
