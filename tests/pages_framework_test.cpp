// The settings page framework: dialog resources, data exchange with its
// refusals, the journal in both forms, and the checks that the resource and
// the page's code agree. A small page over plain settings shows each part.
#include <kvxspooldata/pages/ChangeJournal.h>
#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/PageMessages.h>

#include <gtest/gtest.h>

#include "support/TempResourceFolder.h"

namespace {

constexpr int kTestDialog = 30001;

const char kTestDialogJson[] = R"({
  "id": 30001, "caption": "Test Options",
  "controls": [
    {"id": 1, "kind": "check", "label": "&Flag"},
    {"id": 2, "kind": "edit", "labelledBy": 1},
    {"id": 3, "kind": "static", "label": "Offset"},
    {"id": 4, "kind": "edit", "labelledBy": 3},
    {"id": 5, "kind": "combo", "items": ["Panel", "User"]},
    {"id": 6, "kind": "group", "label": "Choice"},
    {"kind": "radio", "labelledBy": 6, "buttons": [{"id": 7, "label": "one"}, {"id": 8, "label": "two"}]},
    {"id": 9, "kind": "spin", "buddy": 2}
  ]})";

struct TestSettings {
  int flag = 0;
  int count = 5;
  double offset = 0.5;
  int mode = 0;
  int choice = 1;
  CStringW journal;
};

// A page of the accumulating kind (or another form when asked) over
// TestSettings.
class CTestPage : public COVUIPropertyPage {
 public:
  // Copies each setting into its member, so edits stay on the page until OnOK writes them back
  // through the kept pointer; the tests set settings_ before OpenPage for this reason.
  explicit CTestPage(TestSettings* settings, kvx::JournalForm form = kvx::JournalForm::Accumulating)
      : COVUIPropertyPage(kTestDialog, form),
        m_bFlag(settings->flag),
        m_nCount(settings->count),
        m_dOffset(settings->offset),
        m_nMode(settings->mode),
        m_nChoice(settings->choice),
        settings_(settings) {}

  // UpdateData(TRUE) reruns DoDataExchange to read the controls, and a refused value returns
  // before the journal or settings are touched. The journal lines compare the old settings with
  // the new members, so they must come before the assignments below; after them, every comparison
  // would find no change.
  void OnOK() override {
    if (!UpdateData(TRUE)) return;
    kvx::ChangeJournal journal;
    journal.Flag(L"Flag %s\n", settings_->flag, m_bFlag);
    journal.Number(L"Count %d\n", settings_->count, m_nCount);
    // The line is decided by the index change alone, and its text comes from the new index: 1
    // gives "User" and any other index gives "Panel".
    journal.Choice(L"Mode %s\n", m_nMode != settings_->mode, m_nMode == 1 ? L"User" : L"Panel");
    // The accumulating tests show the header "PrintData changed:\r\n" written once and later lines
    // appended. The replacing tests show only the latest pressing with changes kept. ApplyJournal
    // leaves the text alone for an empty journal in both forms.
    CommitJournal(journal, settings_->journal);
    settings_->flag = m_bFlag;
    settings_->count = m_nCount;
    settings_->offset = m_dOffset;
    settings_->mode = m_nMode;
    settings_->choice = m_nChoice;
  }

  // These are public so the tests can read them; changes counts OnControlChanged calls.
  int m_bFlag;
  int m_nCount;
  double m_dOffset;
  int m_nMode;
  int m_nChoice;
  int changes = 0;

 protected:
  // Each range check follows the exchange of its field, so a refusal names that field in
  // LastRefusal().controlId. The ranges give messages such as "Please enter an integer between 0
  // and 10." The count is checked before the offset.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1, m_bFlag);
    DDX_Text(pDX, 2, m_nCount);
    DDV_MinMaxInt(pDX, m_nCount, 0, 10);
    DDX_Text(pDX, 4, m_dOffset);
    DDV_MinMaxDouble(pDX, m_dOffset, -1.0, 1.53);
    // An index outside the two combo items shows no selection (-1) instead of being clamped.
    DDX_CBIndex(pDX, 5, m_nMode);
    // The radio group is addressed by its first button, 7. Choice 0 selects button 7 and 1 selects
    // button 8.
    DDX_Radio(pDX, 7, m_nChoice);
  }
  // The base call fills the controls from the members first. Only then do the spin range and the
  // enabling read a meaningful check-box state.
  BOOL OnInitDialog() override {
    COVUIPropertyPage::OnInitDialog();
    SetSpinRange(9, 0, 10);
    UpdateEnabling();
    return TRUE;
  }
  // This is called once for each accepted input; refused inputs are not counted. Only the check
  // box affects enabling.
  void OnControlChanged(int id) override {
    ++changes;
    if (id == 1) UpdateEnabling();
  }

 private:
  // Edit 2 and its spin 9 follow check box 1. A disabled control refuses SetEditText and
  // SetSpinPosition.
  void UpdateEnabling() {
    EnableControl(2, IsDlgButtonChecked(1));
    EnableControl(9, IsDlgButtonChecked(1));
  }

  TestSettings* settings_;
};

// The JSON is parsed anew on each call. A parse failure is reported as a test failure, but the
// resource is returned anyway.
kvx::DialogResource TestResource() {
  kvx::DialogResource resource;
  CStringW error;
  EXPECT_TRUE(kvx::ParseDialogResource(kTestDialogJson, &resource, &error)) << error.GetString();
  return resource;
}

// Each OpenPage builds a fresh page over the same settings_, so settings and journal carry over
// from one page to the next.
class TestPageFixture : public ::testing::Test {
 protected:
  // A page over settings_, created from the test resource.
  std::unique_ptr<CTestPage> OpenPage(kvx::JournalForm form = kvx::JournalForm::Accumulating) {
    auto page = std::make_unique<CTestPage>(&settings_, form);
    CStringW error;
    EXPECT_TRUE(page->Create(TestResource(), L"en-US", &error)) << error.GetString();
    return page;
  }
  // Presses OK as the property sheet does; returns the refusal message.
  static CStringW PressOk(CTestPage& page) {
    // OnKillActive runs the validation the way a sheet does before OK. A refusal returns its
    // message and skips OnOK, so an empty result means accepted.
    if (!page.OnKillActive()) return page.LastRefusal().message;
    page.OnOK();
    return CStringW();
  }

  TestSettings settings_;
};

// --- dialog resources ---

TEST(DialogResource, ParsesControlsLabelsItemsAndRadioGroups) {
  const kvx::DialogResource resource = TestResource();
  EXPECT_EQ(resource.id, kTestDialog);
  EXPECT_EQ(resource.caption, L"Test Options");
  // There are eight entries: the radio group counts as one control, which puts the combo at index
  // 4 and the group at index 6.
  ASSERT_EQ(resource.controls.size(), 8u);
  EXPECT_EQ(resource.controls[0].label, L"&Flag");
  EXPECT_EQ(resource.controls[4].items, (std::vector<CStringW>{L"Panel", L"User"}));
  const kvx::ControlResource& radio = resource.controls[6];
  EXPECT_EQ(radio.kind, kvx::ControlKind::RadioGroup);
  EXPECT_EQ(radio.id, 7);  // the group is known by its first button
  ASSERT_EQ(radio.buttons.size(), 2u);
  EXPECT_EQ(radio.buttons[1].label, L"two");
  // A single "&" is dropped and "&&" becomes a literal "&".
  EXPECT_EQ(kvx::StripMnemonic(L"Ink &Layers && more"), L"Ink Layers & more");
}

TEST(DialogResource, MalformedResourcesAreRefusedWithAReason) {
  struct Case {
    const char* fault;
    const char* json;
    const wchar_t* reason;
  };
  const Case cases[] = {
      {"not JSON", "{", L""},
      {"unknown kind", R"({"id":1,"controls":[{"id":2,"kind":"slider"}]})", L"unknown kind"},
      {"unknown key", R"({"id":1,"controls":[{"id":2,"kind":"edit","items":[]}]})", L"unknown key"},
      {"id used twice", R"({"id":1,"controls":[{"id":2,"kind":"check"},{"id":2,"kind":"static"}]})", L"used twice"},
      {"button id used twice",
       R"({"id":1,"controls":[{"id":2,"kind":"check"},{"kind":"radio","buttons":[{"id":2}]}]})", L"used twice"},
      {"id zero", R"({"id":1,"controls":[{"id":0,"kind":"check"}]})", L"not an id"},
      {"label for a missing control", R"({"id":1,"controls":[{"id":2,"kind":"edit","labelledBy":3}]})",
       L"does not exist"},
      {"spin without an edit", R"({"id":1,"controls":[{"id":2,"kind":"check"},{"id":3,"kind":"spin","buddy":2}]})",
       L"no edit as its buddy"},
      {"radio group without buttons", R"({"id":1,"controls":[{"kind":"radio","buttons":[]}]})", L"list of buttons"},
      {"item that is no text", R"({"id":1,"controls":[{"id":2,"kind":"combo","items":[3]}]})", L"not a text"},
      {"no controls", R"({"id":1})", L"controls"},
  };
  // Every malformed resource must fail, and its error must contain the case's reason fragment.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    kvx::DialogResource resource;
    CStringW error;
    EXPECT_FALSE(kvx::ParseDialogResource(c.json, &resource, &error));
    EXPECT_NE(error.Find(c.reason), -1) << error.GetString();
  }
}

// de-DE has its own file. fr-FR has none and falls back to the en-US file.
TEST(DialogResource, LoadsByLanguageAndFallsBackToEnglish) {
  kvx::test::TempResourceFolder folder;
  folder.Write("dialogs/en-US/30001.json", kTestDialogJson);
  std::string german = kTestDialogJson;
  // 12 is the length of "Test Options", so only the caption changes.
  german.replace(german.find("Test Options"), 12, "Testoptionen");
  folder.Write("dialogs/de-DE/30001.json", german);

  kvx::DialogResource resource;
  CStringW error;
  ASSERT_TRUE(kvx::LoadDialogResource(kTestDialog, L"de-DE", &resource, &error)) << error.GetString();
  EXPECT_EQ(resource.caption, L"Testoptionen");
  ASSERT_TRUE(kvx::LoadDialogResource(kTestDialog, L"fr-FR", &resource, &error)) << error.GetString();
  EXPECT_EQ(resource.caption, L"Test Options");
  ASSERT_TRUE(kvx::LoadDialogResource(kTestDialog, L"en-US", &resource, &error)) << error.GetString();
  EXPECT_EQ(resource.caption, L"Test Options");
}

TEST(DialogResource, RefusesUnknownLanguagesMissingDialogsAndAFileOfAnotherDialog) {
  kvx::test::TempResourceFolder folder;
  folder.Write("dialogs/en-US/30001.json", kTestDialogJson);
  folder.Write("dialogs/en-US/30002.json", kTestDialogJson);
  kvx::DialogResource resource;
  CStringW error;
  // A language that is not a plain known name is refused before any file is read.
  EXPECT_FALSE(kvx::LoadDialogResource(kTestDialog, L"../en-US", &resource, &error));
  EXPECT_NE(error.Find(L"unknown resource language"), -1) << error.GetString();
  EXPECT_FALSE(kvx::LoadDialogResource(30003, L"de-DE", &resource, &error));
  // The file for 30002 holds dialog 30001, and a file whose id differs from the one asked for is
  // refused.
  EXPECT_FALSE(kvx::LoadDialogResource(30002, L"en-US", &resource, &error));
  EXPECT_NE(error.Find(L"holds dialog 30001"), -1) << error.GetString();
}

// --- data exchange ---

TEST_F(TestPageFixture, InitialisationShowsTheMembersInTheControls) {
  settings_.flag = 1;
  settings_.count = 7;
  settings_.offset = -0.25;
  settings_.mode = 1;
  auto page = OpenPage();
  EXPECT_EQ(page->GetCaption(), L"Test Options");
  EXPECT_EQ(page->FindControl(1)->checked, 1);
  // Count 7 is shown as "7", and offset -0.25 is shown as "-0.25" without trailing zeros.
  EXPECT_EQ(page->FindControl(2)->text, L"7");
  EXPECT_EQ(page->FindControl(4)->text, L"-0.25");
  EXPECT_EQ(page->FindControl(5)->selection, 1);
  EXPECT_EQ(page->FindControl(8)->selection, 1);  // a button's id finds its group
  // The binding kind and the range come from the DDX and DDV calls, which is why the recorded
  // maximum is 1.53.
  EXPECT_EQ(page->FindControl(2)->binding, kvx::ControlBinding::Int);
  EXPECT_EQ(page->FindControl(4)->binding, kvx::ControlBinding::Double);
  EXPECT_TRUE(page->FindControl(4)->hasRange);
  EXPECT_DOUBLE_EQ(page->FindControl(4)->maximum, 1.53);
}

TEST_F(TestPageFixture, ValuesOutsideTheListsShowNothingChosen) {
  // Mode 7 lies beyond the two combo items, and choice -3 matches no button.
  settings_.mode = 7;
  settings_.choice = -3;
  auto page = OpenPage();
  EXPECT_EQ(page->FindControl(5)->selection, -1);
  EXPECT_EQ(page->FindControl(7)->selection, -1);
}

TEST_F(TestPageFixture, RefusedValuesKeepThePageOpenAndChangeNothing) {
  struct Case {
    int control;
    const wchar_t* text;
    const wchar_t* message;
  };
  const Case cases[] = {
      {2, L"11", L"Please enter an integer between 0 and 10."},
      {2, L"-1", L"Please enter an integer between 0 and 10."},
      {2, L"3x", L"Please enter an integer."},
      {2, L"", L"Please enter an integer."},
      {2, L"99999999999", L"Please enter an integer."},
      {4, L"1.6", L"Please enter a number between -1 and 1.53."},
      {4, L"nan", L"Please enter a number."},
      {4, L"0,5", L"Please enter a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << c.control << " \"" << kvx::WideToUtf8(c.text) << "\"");
    // Each case starts from fresh settings with the flag on, so edit 2 is enabled and accepts the
    // text.
    settings_ = TestSettings();
    settings_.flag = 1;
    auto page = OpenPage();
    CStringW error;
    // An accepted change before the refused one must not get through either.
    ASSERT_TRUE(page->SelectComboItem(5, 1, &error)) << error.GetString();
    ASSERT_TRUE(page->SetEditText(c.control, c.text, &error)) << error.GetString();

    // "99999999999" overflows int and gets the plain integer message, not the range one. "0,5" is
    // refused here because this exchange accepts no decimal comma.
    EXPECT_EQ(PressOk(*page), c.message);
    EXPECT_EQ(page->LastRefusal().controlId, c.control);
    EXPECT_EQ(page->m_nMode, 0);
    EXPECT_EQ(page->m_nCount, 5);
    EXPECT_EQ(settings_.mode, 0);
    EXPECT_TRUE(settings_.journal.IsEmpty());
  }
}

TEST_F(TestPageFixture, AcceptedValuesReachTheMembers) {
  settings_.flag = 1;
  auto page = OpenPage();
  CStringW error;
  // Surrounding spaces and a plus sign are accepted. 10 and -1 sit exactly on the inclusive
  // bounds.
  ASSERT_TRUE(page->SetEditText(2, L" +10 ", &error));
  ASSERT_TRUE(page->SetEditText(4, L"-1", &error));
  // Button 7 is the first of the group, so the stored choice becomes 0.
  ASSERT_TRUE(page->SelectRadioButton(7, &error));
  EXPECT_EQ(PressOk(*page), L"");
  EXPECT_EQ(settings_.count, 10);
  EXPECT_DOUBLE_EQ(settings_.offset, -1.0);
  EXPECT_EQ(settings_.choice, 0);
}

TEST_F(TestPageFixture, InputIsRefusedForDisabledMissingOrMismatchedControls) {
  auto page = OpenPage();  // flag off: its field and spin are disabled
  CStringW error;
  // The flag starts off, so edit 2 and spin 9 are disabled. Later calls try an id that does not
  // exist, a check on an edit, and a combo item past the last one (index 2 of two).
  EXPECT_FALSE(page->SetEditText(2, L"3", &error));
  EXPECT_NE(error.Find(L"disabled"), -1) << error.GetString();
  EXPECT_FALSE(page->SetSpinPosition(9, 3, &error));
  EXPECT_FALSE(page->SetEditText(42, L"3", &error));
  EXPECT_FALSE(page->SetCheck(2, true, &error));
  EXPECT_FALSE(page->SelectComboItem(5, 2, &error));
  EXPECT_EQ(page->changes, 0);

  ASSERT_TRUE(page->SetCheck(1, true, &error));
  EXPECT_TRUE(page->FindControl(2)->enabled);
  // Position 25 is clamped to the 0..10 range and written into buddy edit 2. changes reaches 2,
  // counting the check and the spin.
  ASSERT_TRUE(page->SetSpinPosition(9, 25, &error));  // clamped to the spin's range
  EXPECT_EQ(page->FindControl(2)->text, L"10");
  EXPECT_EQ(page->changes, 2);
}

// Each changed resource still parses, but Create refuses it when a control the page exchanges
// with, or enables, is missing or of the wrong kind.
TEST(PageCreation, ResourceThatDoesNotFitThePageIsRefused) {
  TestSettings settings;
  struct Case {
    const char* fault;
    std::string from, to;
  };
  // The removed texts take their neighbouring comma with them, so the JSON stays valid.
  const Case cases[] = {
      {"bound edit missing", R"({"id": 4, "kind": "edit", "labelledBy": 3},)", ""},
      {"bound combo is a check box", R"({"id": 5, "kind": "combo", "items": ["Panel", "User"]})",
       R"({"id": 5, "kind": "check"})"},
      {"switched spin missing", R"(,
    {"id": 9, "kind": "spin", "buddy": 2})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::string json = kTestDialogJson;
    ASSERT_NE(json.find(c.from), std::string::npos);
    json.replace(json.find(c.from), c.from.size(), c.to);
    kvx::DialogResource resource;
    CStringW error;
    ASSERT_TRUE(kvx::ParseDialogResource(json, &resource, &error)) << error.GetString();
    CTestPage page(&settings);
    EXPECT_FALSE(page.Create(resource, L"en-US", &error));
    EXPECT_FALSE(page.IsCreated());
    EXPECT_FALSE(error.IsEmpty());
  }
  CTestPage page(&settings);
  kvx::DialogResource other = TestResource();
  // Create also refuses a resource whose id differs from the page's dialog id.
  other.id = 30002;
  CStringW error;
  EXPECT_FALSE(page.Create(other, L"en-US", &error));
}

// --- the journal ---

TEST_F(TestPageFixture, AccumulatingJournalHoldsTheHeaderOnceAndGrowsOverOkPresses) {
  // The first page sets flag and count, and the second sets mode. The third page changes nothing
  // and so adds no line.
  CStringW error;
  auto first = OpenPage();
  ASSERT_TRUE(first->SetCheck(1, true, &error));
  ASSERT_TRUE(first->SetEditText(2, L"6", &error));
  EXPECT_EQ(PressOk(*first), L"");

  auto second = OpenPage();
  ASSERT_TRUE(second->SelectComboItem(5, 1, &error));
  EXPECT_EQ(PressOk(*second), L"");

  EXPECT_EQ(settings_.journal, L"PrintData changed:\r\nFlag On\nCount 6\nMode User\n");

  auto unchanged = OpenPage();
  EXPECT_EQ(PressOk(*unchanged), L"");
  EXPECT_EQ(settings_.journal, L"PrintData changed:\r\nFlag On\nCount 6\nMode User\n");
}

TEST_F(TestPageFixture, ReplacingJournalHoldsOnlyTheLastOkPressWithChanges) {
  CStringW error;
  // The second pressing's "Mode User" replaces the first pressing's "Flag On". An unchanged
  // pressing leaves the last text in place.
  auto first = OpenPage(kvx::JournalForm::Replacing);
  ASSERT_TRUE(first->SetCheck(1, true, &error));
  EXPECT_EQ(PressOk(*first), L"");
  auto second = OpenPage(kvx::JournalForm::Replacing);
  ASSERT_TRUE(second->SelectComboItem(5, 1, &error));
  EXPECT_EQ(PressOk(*second), L"");
  EXPECT_EQ(settings_.journal, L"PrintData changed:\r\nMode User\n");

  auto unchanged = OpenPage(kvx::JournalForm::Replacing);
  EXPECT_EQ(PressOk(*unchanged), L"");
  EXPECT_EQ(settings_.journal, L"PrintData changed:\r\nMode User\n");
}

TEST(ChangeJournal, FlagsCompareAsOnOrOffAndNumbersExactly) {
  kvx::ChangeJournal journal;
  // Flags compare as on or off, so 1 against 2 gives no line while 2 against 0 gives "B Off".
  // Numbers compare exactly, so 3 against -4 gives "D -4".
  journal.Flag(L"A %s\n", 1, 2);
  journal.Flag(L"B %s\n", 2, 0);
  journal.Number(L"C %d\n", 3, 3);
  journal.Number(L"D %d\n", 3, -4);
  journal.Choice(L"E %s\n", false, L"x");
  EXPECT_EQ(journal.Lines(), L"B Off\nD -4\n");

  CStringW kept = L"old";
  kvx::ApplyJournal(kvx::JournalForm::Replacing, kvx::ChangeJournal(), kept);
  kvx::ApplyJournal(kvx::JournalForm::Accumulating, kvx::ChangeJournal(), kept);
  EXPECT_EQ(kept, L"old");
}

// --- messages in other languages ---

TEST(PageMessages, TranslationsAreUsedWhenTheirConversionsFit) {
  // Only de-DE gets a message file. It has no integer-expected text, and fr-FR has no file at all,
  // so both fall back to English.
  kvx::test::TempResourceFolder folder;
  folder.Write("dialogs/de-DE/messages.json",
               R"({"integerRange": "Bitte eine ganze Zahl zwischen %d und %d eingeben.",
                   "numberRange": "Zahl zwischen %d und %s"})");
  EXPECT_EQ(kvx::IntegerRangeMessage(L"de-DE", 1, 9), L"Bitte eine ganze Zahl zwischen 1 und 9 eingeben.");
  // A text whose conversions do not fit the arguments is not used.
  EXPECT_EQ(kvx::NumberRangeMessage(L"de-DE", 0, 0.5), L"Please enter a number between 0 and 0.5.");
  EXPECT_EQ(kvx::IntegerExpectedMessage(L"de-DE"), L"Please enter an integer.");
  EXPECT_EQ(kvx::IntegerRangeMessage(L"fr-FR", -255, 255), L"Please enter an integer between -255 and 255.");
}

}  // namespace
