// The "Device Options" pages of the Mimaki JV3, JV22 and JV4 through the
// headless driver: controls and ranges, enabling, what OK writes and the
// journal.
#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV22.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV3.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiJV4.h>
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiMCommand.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/PageTestSupport.h"
#include "support/RecordBytes.h"

namespace {

using Page = CPrPgStrObMimakiMCommand;
using kvx::PageControlInfo;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::Set;

// A model pairs the class name looked up in the page factory registry with a maker for a new
// object and the dialog id its page must open.
struct Model {
  const char* className;
  std::function<std::unique_ptr<CStrObMimakiMCommand>()> make;
  UINT dialog;
};

// The order matters: later tests take kModels[0] and kModels[1] as the JV22 and the JV4, and treat
// the JV3 on its own.
const Model kModels[] = {
    {"CStrObMimakiJV22", [] { return std::make_unique<CStrObMimakiJV22>(); }, 20755},
    {"CStrObMimakiJV4", [] { return std::make_unique<CStrObMimakiJV4>(); }, 20752},
    {"CStrObMimakiJV3", [] { return std::make_unique<CStrObMimakiJV3>(); }, 20746},
};

TEST(MimakiMCommandPages, EachModelHasItsDialogWithTheCommonFieldsAndRanges) {
  struct Edit {
    int id;
    const wchar_t* label;
    int minimum, maximum;
  };
  // The four edits every model shares, with the label Set finds them by and the inclusive bounds
  // the page checks.
  const Edit common[] = {
      {Page::IDC_OVERPRINT, L"Ink Layers", 1, 9},
      {Page::IDC_DRYTIME_SCAN, L"Dry Time per Scan", 0, 99},
      {Page::IDC_DRYTIME_END, L"Dry Time before Cutting", 0, 999},
      {Page::IDC_FEED_CORRECTION, L"Media Feed Correction", -255, 255},
  };
  for (const Model& model : kModels) {
    SCOPED_TRACE(model.className);
    // Looking up a page factory by class name at index 0 must find one for every model.
    EXPECT_NE(kvx::FindPageFactory(model.className, 0), nullptr);
    auto object = model.make();
    auto driver = OpenPages(*object);
    ASSERT_EQ(driver->PageCount(), 1);
    const kvx::PageInfo page = driver->Describe(0);
    EXPECT_EQ(page.dialogId, model.dialog);
    EXPECT_EQ(page.caption, L"Device Options");
    for (const Edit& edit : common) {
      const PageControlInfo& control = Control(page, edit.id);
      EXPECT_EQ(control.kindName, L"int edit");
      EXPECT_EQ(control.label, edit.label);
      EXPECT_EQ(control.minimum, edit.minimum);
      EXPECT_EQ(control.maximum, edit.maximum);
      EXPECT_FALSE(control.enabled);  // every send switch is off
    }
    EXPECT_EQ(Control(page, Page::IDC_BIDIRECTIONAL).items,
              (std::vector<CStringW>{L"bidirectional", L"unidirectional"}));
    EXPECT_EQ(Control(page, Page::IDC_QUALITY_LOW).items, (std::vector<CStringW>{L"low", L"medium", L"high"}));
    // The spin's upper bound matches the 9 of the Ink Layers edit.
    EXPECT_EQ(Control(page, Page::IDC_OVERPRINT_SPIN).spinUpper, 9);
  }
}

TEST(MimakiMCommandPages, ValueFieldsFollowTheirChecks) {
  for (const Model& model : kModels) {
    SCOPED_TRACE(model.className);
    auto object = model.make();
    auto driver = OpenPages(*object);
    // Each label names both a send check and its edit. An on/off word sets the check, so only the
    // three switched fields become enabled, and Dry Time before Cutting stays disabled.
    Set(*driver, {{L"Ink Layers", L"on"}, {L"Dry Time per Scan", L"on"}, {L"Media Feed Correction", L"on"}});
    const kvx::PageInfo page = driver->Describe(0);
    EXPECT_TRUE(Control(page, Page::IDC_OVERPRINT).enabled);
    EXPECT_TRUE(Control(page, Page::IDC_OVERPRINT_SPIN).enabled);
    EXPECT_TRUE(Control(page, Page::IDC_DRYTIME_SCAN).enabled);
    EXPECT_FALSE(Control(page, Page::IDC_DRYTIME_END).enabled);
    EXPECT_TRUE(Control(page, Page::IDC_FEED_CORRECTION).enabled);
    Set(*driver, {{L"Ink Layers", L"off"}});
    EXPECT_FALSE(Control(driver->Describe(0), Page::IDC_OVERPRINT).enabled);
  }
}

TEST(MimakiMCommandPages, AutocutChecksOnJV22AndJV4) {
  for (const Model& model : {kModels[0], kModels[1]}) {
    SCOPED_TRACE(model.className);
    auto object = model.make();
    // This puts the ink layers inside 1 to 9.
    object->m_nOverprint = 1;
    auto driver = OpenPages(*object);
    // Autocut stays disabled until Send Autocut is on, and SetValue on a disabled control fails
    // and returns false.
    EXPECT_FALSE(Control(driver->Describe(0), Page::IDC_AUTOCUT).enabled);
    CStringW error;
    EXPECT_FALSE(driver->SetValue(L"Autocut", L"on", &error));
    // The order matters: Send Autocut must be on before Autocut can be set.
    Set(*driver, {{L"Send Autocut", L"on"}, {L"Autocut", L"on"}});
    ASSERT_TRUE(driver->PressOK().accepted);
    EXPECT_EQ(object->m_bSendAutocut, 1);
    EXPECT_EQ(object->m_nAutocut, 1);
  }
}

TEST(MimakiMCommandPages, JV4ListIsShownDisabledAndSetsNothing) {
  CStrObMimakiJV4 jv4;
  jv4.m_nOverprint = 1;
  jv4.m_bSendMy = 1;
  jv4.m_nMyValue = 3;
  jv4.m_nEjectMode = 2;
  auto driver = OpenPages(jv4);
  const kvx::PageInfo page = driver->Describe(0);
  // The ink list shows five items but is bound to no field: it is visible, disabled, and refuses
  // SetValue.
  const PageControlInfo& list = Control(page, Page::IDC_INK_LIST);
  EXPECT_EQ(list.items,
            (std::vector<CStringW>{L"right / front", L"left / rear", L"Pigment", L"Dye", L"Sublimation"}));
  EXPECT_TRUE(list.visible);
  EXPECT_FALSE(list.enabled);
  EXPECT_EQ(list.binding, kvx::ControlBinding::None);
  CStringW error;
  EXPECT_FALSE(driver->SetValue(0, Page::IDC_INK_LIST, L"Dye", &error));
  // After OK, the fields the list's items might suggest (m_bSendMy, m_nMyValue, m_nEjectMode) keep
  // their values.
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(jv4.m_bSendMy, 1);
  EXPECT_EQ(jv4.m_nMyValue, 3);
  EXPECT_EQ(jv4.m_nEjectMode, 2);
}

// A new JV22 or JV4 has 0 ink layers, outside 1 to 9, behind a switch that
// is off: OK takes the page as it is and leaves the object as it was. Only
// a field that is switched on is range-checked, and a field that is
// switched off again keeps the stored value.
TEST(MimakiMCommandPages, ValueOutsideItsRangeBehindASwitchThatIsOffNeverBlocksOk) {
  for (const Model& model : {kModels[0], kModels[1]}) {
    SCOPED_TRACE(model.className);
    auto object = model.make();
    const std::string before = kvx::test::SaveToBytes(*object);
    {
      auto driver = OpenPages(*object);
      // The stored 0 is shown as it is, below the edit's minimum of 1.
      EXPECT_EQ(Control(driver->Describe(0), Page::IDC_OVERPRINT).value, L"0");
      EXPECT_TRUE(driver->PressOK().accepted);
    }
    EXPECT_EQ(kvx::test::SaveToBytes(*object), before);
    EXPECT_EQ(object->GetJournalString(), L"");

    auto driver = OpenPages(*object);
    Set(*driver, {{L"Ink Layers", L"on"}});
    const kvx::PressOkResult refused = driver->PressOK();
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.controlId, Page::IDC_OVERPRINT);
    EXPECT_EQ(refused.message, L"Please enter an integer between 1 and 9.");
    EXPECT_EQ(kvx::test::SaveToBytes(*object), before);
    // 2 is typed and then the switch is turned off, so OK leaves both m_nOverprint at 0 and the
    // send flag at 0.
    Set(*driver, {{L"Ink Layers", L"2"}, {L"Ink Layers", L"off"}});
    EXPECT_TRUE(driver->PressOK().accepted);
    EXPECT_EQ(object->m_nOverprint, 0);
    EXPECT_EQ(object->m_bSendOverprint, 0);
    EXPECT_EQ(kvx::test::SaveToBytes(*object), before);
  }
  // The JV3 starts in range.
  CStrObMimakiJV3 jv3;
  // A fresh JV3 passes OK untouched.
  EXPECT_TRUE(OpenPages(jv3)->PressOK().accepted);
}

// The pass line names the pass count the printer is sent: the entry read
// as the device reads it, blanks around the numbers allowed.
TEST(MimakiMCommandPages, PassLineReadsThePassListAsThePrinterDoes) {
  for (const Model& model : {kModels[0], kModels[1]}) {
    SCOPED_TRACE(model.className);
    auto object = model.make();
    // Blanks follow the commas. "medium" is item index 1, which picks the second entry, 8.
    object->m_strPassList = L"4, 8, 16";
    auto driver = OpenPages(*object);
    Set(*driver, {{L"Quality", L"medium"}});
    ASSERT_TRUE(driver->PressOK().accepted);
    // The journal starts with a "PrintData changed:" header ended by CRLF, then one LF-ended line
    // per change.
    EXPECT_EQ(object->GetJournalString(), L"PrintData changed:\r\n8 Pass\n");
    const std::string raw = kvx::test::RawBytes(*object);
    const std::size_t mp = raw.find("MP");
    ASSERT_NE(mp, std::string::npos);
    // In the raw record, the byte after the first "MP", with its top bit masked off, carries the
    // pass count.
    EXPECT_EQ(static_cast<unsigned char>(raw[mp + 2]) & 0x7F, 8);
  }
}

// Each OK replaces the journal with only that press's changes; a press with no change leaves the
// journal as it was.
TEST(MimakiMCommandPages, JV22AndJV4JournalOnlyTheLastOkPress) {
  for (const Model& model : {kModels[0], kModels[1]}) {
    SCOPED_TRACE(model.className);
    auto object = model.make();
    object->m_nOverprint = 1;
    {
      auto driver = OpenPages(*object);
      Set(*driver, {{L"Print Direction", L"unidirectional"},
                    {L"Quality", L"high"},
                    {L"Send Autocut", L"on"},
                    {L"Autocut", L"on"},
                    {L"Ink Layers", L"on"},
                    {L"Ink Layers", L"4"},
                    {L"Dry Time per Scan", L"on"},
                    {L"Dry Time per Scan", L"12"},
                    {L"Dry Time before Cutting", L"on"},
                    {L"Dry Time before Cutting", L"300"},
                    {L"Media Feed Correction", L"on"},
                    {L"Media Feed Correction", L"-5"}});
      ASSERT_TRUE(driver->PressOK().accepted);
    }
    // The journal order is fixed by the page, not by the order of Set. Send Autocut was set before
    // Autocut, yet Autocut is listed first, while each value line comes before its Send line.
    EXPECT_EQ(object->GetJournalString(),
              L"PrintData changed:\r\n"
              L"PrintDirection Uni\n"
              L"4 Pass\n"
              L"Autocut On\n"
              L"Send Autocut On\n"
              L"Overprint 4\n"
              L"SendOverprint On\n"
              L"DryTimeScan 12\n"
              L"SendDryTimeScan On\n"
              L"DryTimeEnd 300\n"
              L"SendDryTimeEnd On\n"
              L"FeedCorrection -5\n"
              L"SendFeedCorrection On\n");
    {
      auto driver = OpenPages(*object);
      Set(*driver, {{L"Print Direction", L"bidirectional"}, {L"Send Autocut", L"off"}});
      ASSERT_TRUE(driver->PressOK().accepted);
    }
    // Only the two changes of the second press remain.
    EXPECT_EQ(object->GetJournalString(), L"PrintData changed:\r\nPrintDirection Bi\nSend Autocut Off\n");
    {
      auto driver = OpenPages(*object);  // no change: the journal stays
      ASSERT_TRUE(driver->PressOK().accepted);
    }
    EXPECT_EQ(object->GetJournalString(), L"PrintData changed:\r\nPrintDirection Bi\nSend Autocut Off\n");
  }
}

// The JV3 writes its cut, heater, dot size and quality fields but never touches the journal, the
// resolution row or the variable dot flag.
TEST(MimakiMCommandPages, JV3WritesCutHeatersAndDotSizeWithoutAJournal) {
  CStrObMimakiJV3 jv3;
  jv3.m_strJournal = L"kept";
  jv3.m_nResolutionRow = 4;
  jv3.m_bVariableDot = 1;
  auto driver = OpenPages(jv3);
  const kvx::PageInfo page = driver->Describe(0);
  EXPECT_EQ(Control(page, Page::IDC_CUT_OFF).items, (std::vector<CStringW>{L"Off", L"On"}));
  EXPECT_FALSE(Control(page, Page::IDC_CUT_OFF).enabled);
  EXPECT_EQ(Control(page, Page::IDC_DOTSIZE_LARGE).items, (std::vector<CStringW>{L"large", L"medium", L"small"}));
  // A new JV3 shows "large" chosen.
  EXPECT_EQ(Control(page, Page::IDC_DOTSIZE_LARGE).value, L"large");
  EXPECT_EQ(Control(page, Page::IDC_PRE_HEATER_TEMP).minimum, 20);
  EXPECT_EQ(Control(page, Page::IDC_PRE_HEATER_TEMP).maximum, 60);
  EXPECT_EQ(Control(page, Page::IDC_PRINT_HEATER_TEMP).maximum, 60);
  // The heater checks and temperatures stay disabled until the global Heater check is on.
  EXPECT_FALSE(Control(page, Page::IDC_PRE_HEATER).enabled);
  EXPECT_FALSE(Control(page, Page::IDC_PRE_HEATER_TEMP).enabled);

  // The check "Cut" shares its label with the radios: on/off words set the
  // check, the radios are chosen by id.
  Set(*driver, {{L"Cut", L"on"}, {L"1042", L"On"}, {L"Heater", L"on"}, {L"pre", L"on"}, {L"pre", L"55"},
                {L"Dot Size", L"small"}, {L"Quality", L"high"}});
  // Only the pre-heater was switched on, so its temperature is enabled and the print heater's is
  // not.
  EXPECT_TRUE(Control(driver->Describe(0), Page::IDC_PRE_HEATER_TEMP).enabled);
  EXPECT_FALSE(Control(driver->Describe(0), Page::IDC_PRINT_HEATER_TEMP).enabled);
  ASSERT_TRUE(driver->PressOK().accepted);
  EXPECT_EQ(jv3.m_bSendAutocut, 1);
  EXPECT_EQ(jv3.m_nAutocut, 1);
  EXPECT_EQ(jv3.m_bUseHeaterGlobal, 1);
  EXPECT_EQ(jv3.m_bUsePreHeater, 1);
  EXPECT_EQ(jv3.m_nPreHeaterTemp, 55);
  // Dot size "small" stores colour mode 2, and quality "high" stores 2.
  EXPECT_EQ(jv3.m_nColorMode, 2);
  EXPECT_EQ(jv3.m_nQuality, 2);
  EXPECT_EQ(jv3.GetJournalString(), L"kept");
  EXPECT_EQ(jv3.m_nResolutionRow, 4);
  EXPECT_EQ(jv3.m_bVariableDot, 1);
}

TEST(MimakiMCommandPages, JV3HeaterTemperatureAboveSixtyIsRefused) {
  CStrObMimakiJV3 jv3;
  auto driver = OpenPages(jv3);
  // 61 is one above the 60 maximum.
  Set(*driver, {{L"Heater", L"on"}, {L"print", L"on"}, {L"print", L"61"}});
  const kvx::PressOkResult refused = driver->PressOK();
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.controlId, Page::IDC_PRINT_HEATER_TEMP);
  EXPECT_EQ(refused.message, L"Please enter an integer between 20 and 60.");
  // A refused OK writes nothing, not even the Heater check that was turned on.
  EXPECT_EQ(jv3.m_bUseHeaterGlobal, 0);
}

// A stored value that no button shows (the RIP's colour mode 0x10, a
// direction of 5) shows no button chosen and is kept unless the user
// chooses one.
TEST(MimakiMCommandPages, RadioValueNoButtonShowsIsKept) {
  CStrObMimakiJV3 jv3;
  jv3.m_nColorMode = 0x10;
  jv3.m_nDirection = 5;
  // An autocut of 7 matches neither the Off nor the On button, so it is kept as well.
  jv3.m_nAutocut = 7;
  {
    auto driver = OpenPages(jv3);
    // An empty value means no dot size or direction button is chosen.
    EXPECT_EQ(Control(driver->Describe(0), Page::IDC_DOTSIZE_LARGE).value, L"");
    EXPECT_EQ(Control(driver->Describe(0), Page::IDC_BIDIRECTIONAL).value, L"");
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  EXPECT_EQ(jv3.m_nColorMode, 0x10);
  EXPECT_EQ(jv3.m_nDirection, 5);
  EXPECT_EQ(jv3.m_nAutocut, 7);

  CStrObMimakiJV22 jv22;
  // This keeps the ink layers in range; the unmatched direction 5 is then kept without a journal
  // entry.
  jv22.m_nOverprint = 1;
  jv22.m_nDirection = 5;
  {
    auto driver = OpenPages(jv22);
    ASSERT_TRUE(driver->PressOK().accepted);
  }
  EXPECT_EQ(jv22.m_nDirection, 5);
  EXPECT_TRUE(jv22.GetJournalString().IsEmpty());
}

}  // namespace
