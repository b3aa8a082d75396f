// The Mutoh settings pages through the headless driver: the two pages of the
// first-generation printers and the ValueJet page, their rules, refusals,
// accumulating journals and resources.
#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/devices/mutoh/StrObMutoh01.h>
#include <kvxspooldata/devices/mutoh/StrObMutohValuejet.h>
#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/mutoh/PrPgStrObMutoh01.h>
#include <kvxspooldata/pages/mutoh/PrPgStrObMutohMedia.h>
#include <kvxspooldata/pages/mutoh/PrPgStrObMutohValuejet.h>
#include <kvxspooldata/platform/StringTable.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/PageTestSupport.h"
#include "support/RecordBytes.h"

namespace {

using Device = CPrPgStrObMutoh01;
using Media = CPrPgStrObMutohMedia;
using Valuejet = CPrPgStrObMutohValuejet;
using kvx::PageControlInfo;
using kvx::PageDriver;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::RawBytes;
using kvx::test::Set;

// Fails the test with the driver's message when OK is refused, so the failure report shows why the
// page rejected the input.
void PressOk(PageDriver& driver) {
  const kvx::PressOkResult result = driver.PressOK();
  EXPECT_TRUE(result.accepted) << result.message;
}

// A Mutoh01 as a job brings it: weave and head-set lists.
CStrObMutoh01 JobMutoh01() {
  // The lists are comma-separated, with spaces around some names. The weave list has four names
  // but only three overlap values, and the page shows "Normal", "Fine", "Fast", so names are
  // trimmed and only weaves with an overlap value are listed.
  CStrObMutoh01 mutoh;
  mutoh.m_strWeaveNames = L"Normal, Fine ,Fast,Draft";
  mutoh.m_strOverlapValues = L"4,8,16";
  mutoh.m_strHeadSetNames = L"Heads 1234,Heads 5678,All Heads MD FAST";
  mutoh.m_strHeadSetValues = L"1,2,3";
  return mutoh;
}

// Mutoh01 creates a device page at index 0 and a media page at index 1, while 2 and -1 give
// nullptr. Valuejet has exactly one page. The driver opens both Mutoh01 pages in index order, as
// the two captions show.
TEST(MutohPages, Mutoh01HasADevicePageAndAMediaPage) {
  CStrObMutoh01 mutoh;
  EXPECT_EQ(mutoh.GetNumPropertyPage(), 2);
  std::unique_ptr<COVUIPropertyPage> device(mutoh.CreatePropertyPage(0));
  std::unique_ptr<COVUIPropertyPage> media(mutoh.CreatePropertyPage(1));
  ASSERT_NE(device, nullptr);
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(device->GetDialogId(), 20741u);
  EXPECT_EQ(media->GetDialogId(), 20744u);
  EXPECT_NE(dynamic_cast<CPrPgStrObMutohMedia*>(media.get()), nullptr);
  EXPECT_EQ(mutoh.CreatePropertyPage(2), nullptr);
  EXPECT_EQ(mutoh.CreatePropertyPage(-1), nullptr);

  CStrObMutohValuejet valuejet;
  EXPECT_EQ(valuejet.GetNumPropertyPage(), 1);
  std::unique_ptr<COVUIPropertyPage> page(valuejet.CreatePropertyPage(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetDialogId(), 20747u);
  EXPECT_EQ(valuejet.CreatePropertyPage(1), nullptr);

  auto driver = OpenPages(mutoh);
  ASSERT_EQ(driver->PageCount(), 2);
  EXPECT_EQ(driver->Describe(0).caption, L"Device Options");
  EXPECT_EQ(driver->Describe(1).caption, L"Media Settings");
}

// For both head-set modes, stored weaving mode 2 selects "Fast" as an index into the trimmed list.
// The head-set list always holds its three names, but it and its label are visible only in mode 1.
// SetValue refuses a hidden control, so "Head Set" accepts a value only in that mode.
TEST(MutohPages, DevicePageListsWeavesWithAnOverlapAndHeadSetsOnlyInModeOne) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    CStrObMutoh01 mutoh = JobMutoh01();
    mutoh.m_nHeadSetMode = mode;
    mutoh.m_nWeavingMode = 2;
    auto driver = OpenPages(mutoh);
    const kvx::PageInfo page = driver->Describe(0);
    EXPECT_EQ(Control(page, Device::IDC_WEAVING_MODE).items, (std::vector<CStringW>{L"Normal", L"Fine", L"Fast"}));
    EXPECT_EQ(Control(page, Device::IDC_WEAVING_MODE).value, L"Fast");
    EXPECT_EQ(Control(page, Device::IDC_HEADSET).items.size(), 3u);
    EXPECT_EQ(Control(page, Device::IDC_HEADSET).visible, mode == 1);
    EXPECT_EQ(Control(page, Device::IDC_HEADSET_LABEL).visible, mode == 1);
    EXPECT_EQ(Control(page, Device::IDC_PASSES_1).items, (std::vector<CStringW>{L"1 Pass", L"2 Pass", L"4 Pass"}));
    EXPECT_EQ(Control(page, Device::IDC_HEAD_MOVEMENT_WIDTH).items,
              (std::vector<CStringW>{L"Media width", L"Image width", L"Printer width"}));
    EXPECT_EQ(Control(page, Device::IDC_LAYERS).minimum, 1);
    EXPECT_EQ(Control(page, Device::IDC_LAYERS).maximum, 99);
    EXPECT_EQ(Control(page, Device::IDC_DRYTIME_LAYER).kindName, L"double edit");
    CStringW error;
    EXPECT_EQ(driver->SetValue(L"Head Set", L"Heads 5678", &error), mode == 1) << error;
  }
}

TEST(MutohPages, SwitchesEnableTheirValues) {
  CStrObMutoh01 mutoh = JobMutoh01();
  auto driver = OpenPages(mutoh);
  // Describes the page again on each call, so every check sees the enable state left by the
  // preceding Set.
  auto enabled = [&](int page, int id) { return Control(driver->Describe(page), id).enabled; };

  EXPECT_FALSE(enabled(0, Device::IDC_HEAD_MOVEMENT_WIDTH));
  EXPECT_FALSE(enabled(0, Device::IDC_WEAVING_MODE));
  Set(*driver, {{L"Head Movement", L"on"}, {L"Weaving", L"on"}});
  EXPECT_TRUE(enabled(0, Device::IDC_HEAD_MOVEMENT_WIDTH));
  EXPECT_TRUE(enabled(0, Device::IDC_WEAVING_MODE));

  // "Media Settings" gates the rest of its page; each switch its values.
  const int mediaControls[] = {Media::IDC_USE_MEDIA,   Media::IDC_MEDIA_NUMBER, Media::IDC_USE_THICKNESS,
                               Media::IDC_HEAD_HEIGHT, Media::IDC_THICKNESS,    Media::IDC_STIFFNESS,
                               Media::IDC_USE_FEEDING, Media::IDC_FEEDING,      Media::IDC_HEATER_A,
                               Media::IDC_HEATER_D_TEMP};
  // With "Media Settings" off, every listed control is disabled, switches and values alike.
  for (int id : mediaControls) EXPECT_FALSE(enabled(1, id)) << id;
  Set(*driver, {{L"Media Settings", L"on"}});
  // Turning "Media Settings" on enables only the switches. Their values stay disabled until each
  // one's own switch is on.
  for (int id : {Media::IDC_USE_MEDIA, Media::IDC_USE_THICKNESS, Media::IDC_USE_FEEDING, Media::IDC_HEATER_A}) {
    EXPECT_TRUE(enabled(1, id)) << id;
  }
  for (int id : {Media::IDC_MEDIA_NUMBER, Media::IDC_HEAD_HEIGHT, Media::IDC_FEEDING, Media::IDC_HEATER_A_TEMP}) {
    EXPECT_FALSE(enabled(1, id)) << id;
  }
  // "Use Thickness" enables head height, thickness and stiffness together, while "Heater C"
  // enables only C's temperature and leaves B's disabled.
  Set(*driver, {{L"Use Thickness", L"on"}, {L"Heater C", L"on"}});
  for (int id : {Media::IDC_HEAD_HEIGHT, Media::IDC_THICKNESS, Media::IDC_STIFFNESS, Media::IDC_HEATER_C_TEMP}) {
    EXPECT_TRUE(enabled(1, id)) << id;
  }
  EXPECT_FALSE(enabled(1, Media::IDC_HEATER_B_TEMP));
  // Turning the page switch off disables the inner switches and their values again, even though
  // those switches are still on.
  Set(*driver, {{L"Media Settings", L"off"}});
  EXPECT_FALSE(enabled(1, Media::IDC_USE_THICKNESS));
  EXPECT_FALSE(enabled(1, Media::IDC_HEAD_HEIGHT));
  EXPECT_FALSE(enabled(1, Media::IDC_HEATER_C_TEMP));
}

// Each case turns on the switches that enable its field, then enters a value just past one limit.
// OK is refused and points at the page and control with the range message. The saved bytes and the
// earlier journal stay identical, so a refusal writes no field at all. Heater B's range reaches
// the int maximum, so only its lower bound fails here.
TEST(MutohPages, ValueOutsideItsRangeIsRefusedAndChangesNothing) {
  struct Case {
    const wchar_t* label;
    const wchar_t* value;
    int page;
    int controlId;
    const wchar_t* message;
  };
  const Case cases[] = {
      {L"Layers", L"100", 0, Device::IDC_LAYERS, L"Please enter an integer between 1 and 99."},
      {L"Dry Time", L"301", 0, Device::IDC_DRYTIME, L"Please enter an integer between 0 and 300."},
      {L"Dry Time per Layer", L"50.5", 0, Device::IDC_DRYTIME_LAYER, L"Please enter a number between 0 and 50."},
      {L"Heater B", L"-1", 1, Media::IDC_HEATER_B_TEMP, L"Please enter an integer between 0 and 2147483647."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.label));
    CStrObMutoh01 mutoh = JobMutoh01();
    mutoh.m_strJournal = L"earlier journal";
    const std::string before = kvx::test::SaveToBytes(mutoh);
    auto driver = OpenPages(mutoh);
    Set(*driver, {{L"Cut Media", L"on"}, {L"Media Settings", L"on"}, {L"Heater B", L"on"}, {c.label, c.value}});
    const kvx::PressOkResult refused = driver->PressOK();
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.page, c.page);
    EXPECT_EQ(refused.controlId, c.controlId);
    EXPECT_EQ(refused.message, c.message);
    EXPECT_EQ(kvx::test::SaveToBytes(mutoh), before);
    EXPECT_EQ(mutoh.GetJournalString(), L"earlier journal");
  }
}

// Labels such as "Head Movement", "Weaving", "Use Media", "Use Feeding" and "Heater A" name both a
// switch and its value: "on" sets the checkbox, and a number or list item sets the value. The
// journal starts with a "\r\n"-terminated header and then has one "\n" line per change in a fixed
// order, device page first and media page after, not in the order of Set. Dry time per layer
// prints with two decimals and feeding with six.
TEST(MutohPages, Mutoh01JournalNamesEachChangeOfBothPages) {
  CStrObMutoh01 mutoh = JobMutoh01();
  mutoh.m_nHeadSetMode = 1;
  auto driver = OpenPages(mutoh);
  // "Head Set" is settable only because head-set mode is 1; "Weaving" then picks "Fine" from the
  // trimmed list.
  Set(*driver, {{L"Passes", L"4 Pass"},
                {L"Dot Size", L"variable"},
                {L"Bidirectional", L"on"},
                {L"Cut Media", L"on"},
                {L"Dry Time", L"30"},
                {L"Dry Time per Layer", L"2.5"},
                {L"Layers", L"3"},
                {L"Head Movement", L"on"},
                {L"Head Movement", L"Printer width"},
                {L"Head Set", L"All Heads MD FAST"},
                {L"Weaving", L"on"},
                {L"Weaving", L"Fine"},
                {L"Media Settings", L"on"},
                {L"Use Media", L"on"},
                {L"Use Media", L"12"},
                {L"Use Thickness", L"on"},
                {L"Use Feeding", L"on"},
                {L"Head Height", L"2"},
                {L"Thickness", L"5"},
                {L"Stiffness", L"normal"},
                {L"Use Feeding", L"0.75"},
                {L"Heater A", L"on"},
                {L"Heater D", L"on"},
                {L"Heater A", L"40"},
                {L"Heater D", L"45"}});
  PressOk(*driver);
  EXPECT_EQ(mutoh.GetJournalString(),
            L"PrintData changed:\r\n"
            L"Passes 4\n"
            L"DotSize variable\n"
            L"Print Direction Bidirectional\n"
            L"Cut On\n"
            L"Drytime 30\n"
            L"Drytime Layer 2.50\n"
            L"Layer 3\n"
            L"Head Movement Printer width\n"
            L"Headset All Heads MD FAST\n"
            L"Weaving mode Fine\n"
            L"Use MoveHead On\n"
            L"Use Weaving On\n"
            L"Media Settings On\n"
            L"Use Media On\n"
            L"Media 12\n"
            L"Use Thickness On\n"
            L"Use Feeding On\n"
            L"Head Height 2\n"
            L"Thickness 5\n"
            L"Stiffness normal\n"
            L"Feeding 0.750000\n"
            L"Use Heater A On\n"
            L"Use Heater D On\n"
            L"Heater A temp 40\n"
            L"Heater D temp 45\n");

  // The settings reach the prologue.
  EXPECT_EQ(RawBytes(mutoh),
            "\x07Mutoh_PM*TM1;*MS140;*CM7;*CB1;*SC2,0,0,0,0,0;*ST1800,0,1;*LY0,0,0,1,0,0;*PC3,25;*RM0,0,0,0;"
            "*PK2,5;*PS1;*SA75;*DN2;*IP4,2;*PR0;*DT30;*OL8;*SW2;*PH40;*DH45;*HS3;*FF;");
}

// Three OK presses on fresh drivers over the same object. The header is written once, later
// changes append lines, and an OK with no change leaves the journal as it was. Valuejet appends
// the same way, adding one PrintCount line per press even when the label repeats.
TEST(MutohPages, JournalsAccumulateOverOkPressesWithTheHeaderOnce) {
  CStrObMutoh01 mutoh = JobMutoh01();
  {
    auto driver = OpenPages(mutoh);
    Set(*driver, {{L"Cut Media", L"on"}, {L"Media Settings", L"on"}});
    PressOk(*driver);
  }
  {
    auto driver = OpenPages(mutoh);
    Set(*driver, {{L"Layers", L"2"}});
    PressOk(*driver);
  }
  {
    auto driver = OpenPages(mutoh);
    PressOk(*driver);  // no changes: the journal stays
  }
  EXPECT_EQ(mutoh.GetJournalString(), L"PrintData changed:\r\nCut On\nMedia Settings On\nLayer 2\n");

  CStrObMutohValuejet valuejet;
  for (const wchar_t* count : {L"2", L"3"}) {
    auto driver = OpenPages(valuejet);
    Set(*driver, {{L"Print Count", count}});
    PressOk(*driver);
  }
  EXPECT_EQ(valuejet.GetJournalString(), L"PrintData changed:\r\nPrintCount 2\nPrintCount 3\n");
}

// Stored values that match no list entry show no selection: weave 7 is past the three names, and
// head set 9, passes 5 and stiffness 4 match nothing either. OK with no choice writes them back
// unchanged, as the identical saved bytes and empty journal prove. Valuejet's interlace 14 lies
// past the last of its fourteen weave items and is kept the same way.
TEST(MutohPages, StoredChoicesThePageCannotShowAreKept) {
  CStrObMutoh01 mutoh = JobMutoh01();
  mutoh.m_nWeavingMode = 7;
  mutoh.m_nHeadSet = 9;
  mutoh.m_nHeadSetMode = 1;
  mutoh.m_nPasses = 5;
  mutoh.m_nStiffness = 4;
  const std::string before = kvx::test::SaveToBytes(mutoh);
  auto driver = OpenPages(mutoh);
  EXPECT_EQ(Control(driver->Describe(0), Device::IDC_WEAVING_MODE).value, L"");
  PressOk(*driver);
  EXPECT_EQ(kvx::test::SaveToBytes(mutoh), before);
  EXPECT_TRUE(mutoh.GetJournalString().IsEmpty());

  CStrObMutohValuejet valuejet;
  valuejet.m_nInterlace = 14;
  auto valuejetPages = OpenPages(valuejet);
  PressOk(*valuejetPages);
  EXPECT_EQ(valuejet.m_nInterlace, 14);
  EXPECT_TRUE(valuejet.GetJournalString().IsEmpty());
}

// m_bAirHeaterAllowed decides whether the air heater's three controls are visible. "Send Heater
// Values" is turned on first so the heater switches are enabled. When hidden, the switch refuses
// "off" and the stored 1 survives OK. When shown, OK stores 0. The weave list holds fourteen
// items, and the default selection is "None 1".
TEST(MutohPages, ValuejetPageShowsTheAirHeaterOnlyWhenThePrinterHasOne) {
  for (int allowed : {0, 1}) {
    SCOPED_TRACE(allowed);
    CStrObMutohValuejet valuejet;
    valuejet.m_bAirHeaterAllowed = allowed;
    valuejet.m_bAirHeaterOn = 1;
    valuejet.m_nAirHeaterTemp = 30;
    auto driver = OpenPages(valuejet);
    const kvx::PageInfo page = driver->Describe(0);
    for (int id : {Valuejet::IDC_AIR_HEATER, Valuejet::IDC_AIR_HEATER_TEMP, Valuejet::IDC_AIR_HEATER_UNIT}) {
      EXPECT_EQ(Control(page, id).visible, allowed == 1) << id;
    }
    EXPECT_EQ(Control(page, Valuejet::IDC_WEAVE).items.size(), 14u);
    EXPECT_EQ(Control(page, Valuejet::IDC_WEAVE).items[9], L"Fine & WFuzz 2");
    EXPECT_EQ(Control(page, Valuejet::IDC_WEAVE).value, L"None 1");
    Set(*driver, {{L"Send Heater Values", L"on"}});
    CStringW error;
    EXPECT_EQ(driver->SetValue(L"Air Heater", L"off", &error), allowed == 1) << error;
    PressOk(*driver);
    EXPECT_EQ(valuejet.m_bAirHeaterOn, allowed == 1 ? 0 : 1);
  }
}

// "Send Heater Values" enables the heater switches, and each temperature is enabled only by its
// own switch: Heater 2's temperature is, Heater 1's is not. The journal lists the switches, then
// the temperatures, then the remaining fields in a fixed order. Choosing "Wave 2" stores interlace
// 3, and dry time is kept as a double, 2.5.
TEST(MutohPages, ValuejetJournalNamesEachChange) {
  CStrObMutohValuejet valuejet;
  valuejet.m_bAirHeaterAllowed = 1;
  auto driver = OpenPages(valuejet);
  auto enabled = [&](int id) { return Control(driver->Describe(0), id).enabled; };
  EXPECT_FALSE(enabled(Valuejet::IDC_HEATER1));
  EXPECT_FALSE(enabled(Valuejet::IDC_HEAD_MOVEMENT));
  Set(*driver, {{L"Send Heater Values", L"on"}, {L"Heater 2", L"on"}});
  EXPECT_TRUE(enabled(Valuejet::IDC_HEATER1));
  EXPECT_FALSE(enabled(Valuejet::IDC_HEATER1_TEMP));
  EXPECT_TRUE(enabled(Valuejet::IDC_HEATER2_TEMP));
  Set(*driver, {{L"Heater 2", L"45"},
                {L"Air Heater", L"on"},
                {L"Air Heater", L"35"},
                {L"Weave", L"Wave 2"},
                {L"Head Movement", L"on"},
                {L"Head Movement", L"5"},
                {L"Dry Time", L"2.5"},
                {L"Print Count", L"3"},
                {L"Send Media", L"on"}});
  PressOk(*driver);
  EXPECT_EQ(valuejet.GetJournalString(),
            L"PrintData changed:\r\n"
            L"UseHeater2 On\n"
            L"AirHeater On\n"
            L"UseHeater2 temp= 45\n"
            L"AirHeater temp= 35\n"
            L"Send Heater Values =On\n"
            L"Weave Wave 2\n"
            L"Head Movement5\n"
            L"Use WeaveOn\n"
            L"DryTime 2.5\n"
            L"PrintCount 3\n"
            L"Send Media On\n");
  EXPECT_EQ(valuejet.m_nInterlace, 3);
  EXPECT_EQ(valuejet.m_dDryTime, 2.5);

  EXPECT_EQ(RawBytes(valuejet), "\x07Mutoh_PM*ID250;*TM1;*MS0;*PQ0;*IP,3;*PC3,12;*FH0;*PH45;*DH0;*SW5;*AH35;*FF;");
}

// Every Mutoh dialog exists in each resource language with the controls of
// the English one, and the pages open in it.
TEST(MutohPages, DialogsExistInEveryLanguageWithTheEnglishControls) {
  // For each of the three dialogs, every language's control list must match the English one
  // position by position in id, kind, label link, buddy and item and button counts. Each
  // non-English caption must differ from the English one, so an untranslated copy fails.
  for (int id : {20741, 20744, 20747}) {
    kvx::DialogResource english;
    CStringW error;
    ASSERT_TRUE(kvx::LoadDialogResource(id, L"en-US", &english, &error)) << error;
    for (const CStringW& language : kvx::ResourceLanguages()) {
      SCOPED_TRACE(testing::Message() << id << " " << language);
      kvx::DialogResource translated;
      ASSERT_TRUE(kvx::LoadDialogResource(id, language, &translated, &error)) << error;
      ASSERT_EQ(translated.controls.size(), english.controls.size());
      if (language != L"en-US") {
        EXPECT_NE(translated.caption, english.caption);
      }
      for (std::size_t i = 0; i < english.controls.size(); ++i) {
        const kvx::ControlResource& a = english.controls[i];
        const kvx::ControlResource& b = translated.controls[i];
        EXPECT_EQ(b.id, a.id);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.labelledBy, a.labelledBy);
        EXPECT_EQ(b.buddy, a.buddy);
        EXPECT_EQ(b.items.size(), a.items.size());
        EXPECT_EQ(b.buttons.size(), a.buttons.size());
      }
    }
  }
  // Opening in German matches labels by their translated text, so "Medieneinstellungen" and
  // "Heizung A" address the same controls as in English, and the value reaches the object
  // unchanged.
  CStrObMutoh01 mutoh = JobMutoh01();
  auto driver = OpenPages(mutoh, L"de-DE");
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->Describe(1).caption, L"Medieneinstellungen");
  Set(*driver, {{L"Medieneinstellungen", L"on"}, {L"Heizung A", L"on"}, {L"Heizung A", L"40"}});
  PressOk(*driver);
  EXPECT_EQ(mutoh.m_nHeaterATemp, 40);
}

}  // namespace
