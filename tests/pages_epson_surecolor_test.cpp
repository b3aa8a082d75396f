// The SureColor page: option lists by roll count and language with their
// values as item data, the media list by media mode and black ink, the
// warning about both inks, enabling, ranges, and OK against Cancel.
#include <kvxspooldata/devices/epson/StrObEpsonScTx000.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/epson/DlgEpsonScTx000.h>
#include <kvxspooldata/platform/StringTable.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HostFakes.h"
#include "support/PageTestSupport.h"

namespace {

using kvx::test::Control;
using kvx::test::OpenPages;
using Page = CDlgEpsonScTx000;

// Converts the items to UTF-8 so whole lists compare with `EXPECT_EQ` and print readably on
// failure.
std::vector<std::string> Items(const kvx::PageControlInfo& control) {
  std::vector<std::string> items;
  for (const CStringW& item : control.items) items.push_back(kvx::WideToUtf8(item.view()));
  return items;
}

std::string Value(kvx::PageDriver& driver, int id) {
  return kvx::WideToUtf8(Control(driver.Describe(0), id).value.view());
}

bool Enabled(kvx::PageDriver& driver, int id) { return Control(driver.Describe(0), id).enabled; }

// Sets a control by id rather than label; a failed `ASSERT` here leaves only this helper, and the
// test goes on.
void SetById(kvx::PageDriver& driver, int id, const wchar_t* value) {
  CStringW error;
  ASSERT_TRUE(driver.SetValue(0, id, value, &error)) << id << ": " << kvx::WideToUtf8(error.view());
}

// The host fakes live for the whole test and record every prompt shown, and one object is shared
// by every driver a test opens.
class SureColorPageTest : public ::testing::Test {
 protected:
  kvx::test::ScopedHostFakes host_;
  CStrObEpsonScTx000 object_;
};

TEST_F(SureColorPageTest, ListsFollowTheRollCount) {
  struct Case {
    int rolls;
    std::vector<std::string> sources;
    std::vector<int> sourceData;
    std::vector<std::string> types;
  };
  // Item data is not in list order, for example Manual 1, Manual (Front) 3, Roll 2, so a stored
  // source is found by its value, not its position.
  const Case cases[] = {
      {1, {"Manual", "Manual (Front)", "Roll"}, {1, 3, 2}, {"Sheet", "Board", "Roll"}},
      {2,
       {"Manual", "Manual (Front)", "Roll 1", "Roll 2", "Auto Roll"},
       {1, 3, 2, 4, 5},
       {"Sheet", "Board", "Roll 1", "Roll 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rolls);
    object_.m_Data.m_DevParms.m_nRollCount = c.rolls;
    auto driver = OpenPages(object_);
    ASSERT_TRUE(driver);
    const kvx::PageInfo page = driver->Describe(0);
    EXPECT_EQ(page.dialogId, 20766u);
    EXPECT_EQ(Items(Control(page, Page::IDC_PAPER_SOURCE)), c.sources);
    EXPECT_EQ(Control(page, Page::IDC_PAPER_SOURCE).itemData, c.sourceData);
    EXPECT_EQ(Items(Control(page, Page::IDC_MEDIA_TYPE)), c.types);
    // Roll 1 (value 2) is the default source, whatever its position.
    EXPECT_EQ(Value(*driver, Page::IDC_PAPER_SOURCE), c.rolls == 1 ? "Roll" : "Roll 1");
  }
}

// Item texts come from the string table in the language the page was opened with, and the black
// ink items carry 0 to 3 as data.
TEST_F(SureColorPageTest, ItemsComeFromTheStringTableOfThePageLanguage) {
  auto driver = OpenPages(object_, L"de-DE");
  ASSERT_TRUE(driver);
  const kvx::PageInfo page = driver->Describe(0);
  const kvx::PageControlInfo& ink = Control(page, Page::IDC_BLACK_INK);
  ASSERT_EQ(ink.items.size(), 4u);
  EXPECT_EQ(ink.items[0], kvx::LoadString(20783, L"de-DE"));
  EXPECT_EQ(ink.items[3], kvx::LoadString(20842, L"de-DE"));
  EXPECT_EQ(ink.itemData, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Control(page, Page::IDC_MEDIA).items[0], kvx::LoadString(20749, L"de-DE"));
}

// A stored value selects the item whose data matches it. Cut mode 7 matches no item, so the first
// item, "Off", is shown, and OK then stores `CUM_OFF`.
TEST_F(SureColorPageTest, StoredValueSelectsItsItemOrTheFirst) {
  object_.m_Data.m_DevParms.m_ePaperTension = PTE_HIGHER;
  object_.m_Data.m_DevParms.m_eCutMode = static_cast<enmCutMode>(7);  // no item has it
  object_.m_Data.m_DevParms.m_ePaperSource = MSP_MANUAL_FRONT;
  auto driver = OpenPages(object_);
  ASSERT_TRUE(driver);
  EXPECT_EQ(Value(*driver, Page::IDC_PAPER_TENSION), "Higher");
  EXPECT_EQ(Value(*driver, Page::IDC_CUT_MODE), "Off");
  EXPECT_EQ(Value(*driver, Page::IDC_PAPER_SOURCE), "Manual (Front)");
  kvx::test::PressOk(*driver);
  EXPECT_EQ(object_.m_Data.m_DevParms.m_eCutMode, CUM_OFF) << "OK takes the shown item";
  EXPECT_EQ(object_.m_Data.m_DevParms.m_ePaperSource, MSP_MANUAL_FRONT);
}

// Predefined media with photo black ink lists 12 media, and selection 128 shows as "Singleweight
// Matte Paper".
TEST_F(SureColorPageTest, MediaListFollowsMediaModeAndBlackInk) {
  object_.m_Data.m_DevParms.m_eMediaMode = MEM_PREDEFINED;
  object_.m_Data.m_DevParms.m_eBlackInkMode = BIM_PHOTO;
  object_.m_Data.m_DevParms.m_nMediaSelection = 128;
  auto driver = OpenPages(object_);
  ASSERT_TRUE(driver);
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_MEDIA_LIST).items.size(), 12u);
  EXPECT_EQ(Value(*driver, Page::IDC_MEDIA_LIST), "Singleweight Matte Paper");

  // With both inks, the list narrows to two media, 128 and 146. The selected 128 is among them, so
  // it stays selected.
  kvx::test::Set(*driver, {{L"Black Ink", L"Both (only recommended media)"}});
  const kvx::PageControlInfo both = Control(driver->Describe(0), Page::IDC_MEDIA_LIST);
  EXPECT_EQ(Items(both),
            (std::vector<std::string>{"Singleweight Matte Paper", "Singleweight Matte Paper (line drawing)"}));
  EXPECT_EQ(both.itemData, (std::vector<int>{128, 146}));
  EXPECT_EQ(Value(*driver, Page::IDC_MEDIA_LIST), "Singleweight Matte Paper") << "the chosen medium stays";

  kvx::test::Set(*driver, {{L"Black Ink", L"Matte"}});
  EXPECT_EQ(Control(driver->Describe(0), Page::IDC_MEDIA_LIST).items.size(), 13u);
  // "Tracing Paper" is offered with matte ink but not with photo ink, so switching to photo falls
  // back to the first medium.
  SetById(*driver, Page::IDC_MEDIA_LIST, L"Tracing Paper");
  kvx::test::Set(*driver, {{L"Black Ink", L"Photo"}});
  EXPECT_EQ(Value(*driver, Page::IDC_MEDIA_LIST), "Premium Glossy Photo Paper") << "a medium the list lacks: the first";

  // In printer-defined mode, the list is the slot numbers 1 to 10, padded to two characters.
  kvx::test::Set(*driver, {{L"Media", L"Printer defined"}});
  const kvx::PageControlInfo slots = Control(driver->Describe(0), Page::IDC_MEDIA_LIST);
  ASSERT_EQ(slots.items.size(), 10u);
  EXPECT_EQ(slots.items[0], L" 1");
  EXPECT_EQ(slots.items[9], L"10");
  SetById(*driver, Page::IDC_MEDIA_LIST, L"4");  // the text " 4": blanks around it do not count
  kvx::test::PressOk(*driver);
  EXPECT_EQ(object_.m_Data.m_DevParms.m_eMediaMode, MEM_PRINTER_DEFINED);
  // The slot stored is its number, 4, not its position 3.
  EXPECT_EQ(object_.m_Data.m_DevParms.m_nMediaSelection, 4);
  EXPECT_EQ(object_.m_Data.m_DevParms.m_eBlackInkMode, BIM_PHOTO);
}

// In panel settings mode, the list is empty and disabled, and OK keeps the previous selection,
// 146, instead of clearing it.
TEST_F(SureColorPageTest, EmptyMediaListKeepsTheSelection) {
  object_.m_Data.m_DevParms.m_eMediaMode = MEM_PREDEFINED;
  object_.m_Data.m_DevParms.m_nMediaSelection = 146;
  auto driver = OpenPages(object_);
  ASSERT_TRUE(driver);
  kvx::test::Set(*driver, {{L"Media", L"Panel Settings"}});
  EXPECT_TRUE(Control(driver->Describe(0), Page::IDC_MEDIA_LIST).items.empty());
  EXPECT_FALSE(Enabled(*driver, Page::IDC_MEDIA_LIST));
  kvx::test::PressOk(*driver);
  EXPECT_EQ(object_.m_Data.m_DevParms.m_eMediaMode, MEM_PANEL_SETTINGS);
  EXPECT_EQ(object_.m_Data.m_DevParms.m_nMediaSelection, 146);
}

// Choosing black ink value 3 shows an OK-only message in the page's language. Choosing it again,
// or changing another control, shows nothing; leaving value 3 and coming back shows it again.
TEST_F(SureColorPageTest, BothInksOnAnyMediumWarnsOncePerChange) {
  auto driver = OpenPages(object_, L"fr-FR");
  ASSERT_TRUE(driver);
  auto& shown = host_.prompt().shown;
  SetById(*driver, Page::IDC_BLACK_INK, L"3");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, kvx::LoadString(20843, L"fr-FR"));
  // The low four bits of the type hold the button set.
  EXPECT_EQ(shown[0].type & 0x0F, static_cast<UINT>(kvx::MB_OK));
  SetById(*driver, Page::IDC_BLACK_INK, L"3");  // the same again: no change
  SetById(*driver, Page::IDC_PAPER_TENSION, L"1");
  EXPECT_EQ(shown.size(), 1u);
  SetById(*driver, Page::IDC_BLACK_INK, L"0");
  SetById(*driver, Page::IDC_BLACK_INK, L"3");
  EXPECT_EQ(shown.size(), 2u);

  // An object that already has the mode warns only after a change away.
  object_.m_Data.m_DevParms.m_eBlackInkMode = BIM_BOTH_ANY;
  // `shown` still belongs to the same host fake. Selecting value 3 on an object that already holds
  // it is no change, so no second prompt appears.
  auto second = OpenPages(object_);
  SetById(*second, Page::IDC_BLACK_INK, L"3");
  EXPECT_EQ(shown.size(), 2u);
}

// The controls enabled on a new object, then after mode changes and after each media choice.
TEST_F(SureColorPageTest, Enabling) {
  auto driver = OpenPages(object_);
  ASSERT_TRUE(driver);
  const int userBlock[] = {Page::IDC_PLATEN_GAP, Page::IDC_PAPER_FEED_MODE, Page::IDC_PAPER_SUCTION_MODE,
                           Page::IDC_PAPER_TENSION, Page::IDC_PAPER_THICKNESS_MODE};
  // Default: media "User defined", every mode at "Panel Settings".
  for (int id : userBlock) EXPECT_TRUE(Enabled(*driver, id)) << id;
  for (int id : {Page::IDC_PAPER_FEED, Page::IDC_PAPER_SUCTION, Page::IDC_PAPER_THICKNESS, Page::IDC_FEED_OFFSET,
                 Page::IDC_MEDIA_LIST, Page::IDC_MEDIA_TYPE}) {
    EXPECT_FALSE(Enabled(*driver, id)) << id;
  }
  for (int id : {Page::IDC_PAPER_SOURCE, Page::IDC_BLACK_INK, Page::IDC_PRINT_DIRECTION, Page::IDC_MEDIA,
                 Page::IDC_FEED_OFFSET_MODE, Page::IDC_DRYING_TIME, Page::IDC_CUT_MODE, Page::IDC_BORDERLESS_CUT,
                 Page::IDC_MOVE_FULL_WIDTH}) {
    EXPECT_TRUE(Enabled(*driver, id)) << id;
  }

  kvx::test::Set(*driver, {{L"Paper Feed", L"User defined"},
                           {L"Paper suction", L"User defined"},
                           {L"Paper Thickness", L"User defined"},
                           {L"Paper Feed Offset", L"User defined"}});
  for (int id : {Page::IDC_PAPER_FEED, Page::IDC_PAPER_SUCTION, Page::IDC_PAPER_THICKNESS, Page::IDC_FEED_OFFSET}) {
    EXPECT_TRUE(Enabled(*driver, id)) << id;
  }
  // Paper suction "Off" disables its value, just as "Panel Settings" does.
  kvx::test::Set(*driver, {{L"Paper suction", L"Off"}});
  EXPECT_FALSE(Enabled(*driver, Page::IDC_PAPER_SUCTION));

  kvx::test::Set(*driver, {{L"Media", L"Predefined"}});
  for (int id : userBlock) EXPECT_FALSE(Enabled(*driver, id)) << id;
  EXPECT_FALSE(Enabled(*driver, Page::IDC_PAPER_FEED));
  EXPECT_FALSE(Enabled(*driver, Page::IDC_PAPER_THICKNESS));
  EXPECT_TRUE(Enabled(*driver, Page::IDC_FEED_OFFSET)) << "sent whatever the media";
  EXPECT_TRUE(Enabled(*driver, Page::IDC_MEDIA_LIST));
  // The media type list is enabled only under "Printer defined".
  EXPECT_FALSE(Enabled(*driver, Page::IDC_MEDIA_TYPE));

  kvx::test::Set(*driver, {{L"Media", L"Printer defined"}});
  EXPECT_TRUE(Enabled(*driver, Page::IDC_MEDIA_LIST));
  EXPECT_TRUE(Enabled(*driver, Page::IDC_MEDIA_TYPE));
}

TEST_F(SureColorPageTest, RangesAreChecked) {
  struct Case {
    int id;
    const wchar_t* refused;
    const wchar_t* accepted;
  };
  // Per control: a value just outside its range that OK must refuse, and an in-range value that OK
  // must accept.
  const Case cases[] = {
      {Page::IDC_PAPER_FEED, L"1.54", L"-1.0"},   {Page::IDC_PAPER_SUCTION, L"169", L"168"},
      {Page::IDC_PAPER_THICKNESS, L"1.51", L"1.5"}, {Page::IDC_FEED_OFFSET, L"-0.71", L"0.7"},
      {Page::IDC_DRYING_TIME, L"3601", L"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CStrObEpsonScTx000 object;
    CDevParmsDataScTx000& d = object.m_Data.m_DevParms;
    // Every mode is set to user so each field under test is enabled and validated.
    d.m_ePaperFeedMode = PFM_USER;
    d.m_ePaperSuctionMode = PSM_USER;
    d.m_ePaperThicknessMode = PTM_USER;
    d.m_eFeedOffsetMode = POM_USER;
    // The document text is taken as a snapshot of the whole object, to show that a refused OK
    // leaves it unchanged.
    const CStringW before = object.Document();
    auto driver = OpenPages(object);
    ASSERT_TRUE(driver);
    SetById(*driver, c.id, c.refused);
    const kvx::PressOkResult refused = driver->PressOK();
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.controlId, c.id);
    EXPECT_EQ(object.Document(), before) << "a refused OK changes nothing";
    SetById(*driver, c.id, c.accepted);
    kvx::test::PressOk(*driver);
  }
  // The thickness edit reports 1.5 as its maximum, matching the refused 1.51 and accepted 1.5
  // above.
  EXPECT_EQ(Control(OpenPages(object_)->Describe(0), Page::IDC_PAPER_THICKNESS).maximum, 1.5);
}

// The page edits a copy: Cancel drops it, OK writes back only what the page edits, and the job's
// journal and paper width stay as they were.
TEST_F(SureColorPageTest, OkAssignsTheCopyAndCancelChangesNothing) {
  object_.m_Data.m_strJournal = L"written by the job";
  object_.m_Data.m_nPaperWidth = 1234;
  const CStringW before = object_.Document();
  auto edit = [&](kvx::PageDriver& driver) {
    kvx::test::Set(driver, {{L"Print Direction", L"Unidirectional"},
                            {L"Paper Feed", L"User defined"},
                            {L"Feed Adjustment", L"0.25"},
                            {L"Drying Time per Page", L"90"},
                            {L"Cut Mode", L"Print Line"},
                            {L"Borderless Cut", L"Double Cut"},
                            {L"Move Head Full Media Width", L"On"}});
  };
  {
    // The inner scope destroys the cancelled driver before the object is compared.
    auto driver = OpenPages(object_);
    edit(*driver);
    driver->PressCancel();
  }
  EXPECT_EQ(object_.Document(), before);

  auto driver = OpenPages(object_);
  edit(*driver);
  kvx::test::PressOk(*driver);
  const CDevParmsDataScTx000& d = object_.m_Data.m_DevParms;
  EXPECT_EQ(d.m_eDirection, DIR_UNIDIRECTIONAL);
  EXPECT_EQ(d.m_ePaperFeedMode, PFM_USER);
  EXPECT_EQ(d.m_dPaperFeedAdjustment, 0.25);
  EXPECT_EQ(d.m_nDryingTimePerPage, 90);
  EXPECT_EQ(d.m_eCutMode, CUM_PRINT_LINE);
  EXPECT_EQ(d.m_eBorderlessCutMode, BCM_DOUBLE);
  EXPECT_EQ(d.m_eMoveFullWidth, MFW_ON);
  EXPECT_EQ(d.m_ePaperSource, MSP_ROLL1) << "untouched settings keep their values";
  // `m_nILV`, which was not edited, keeps its value of 1.
  EXPECT_EQ(d.m_nILV, 1);
  EXPECT_EQ(object_.m_Data.m_nPaperWidth, 1234);
  EXPECT_EQ(object_.GetJournalString(), L"written by the job") << "the page leaves the job's journal alone";
}

}  // namespace
