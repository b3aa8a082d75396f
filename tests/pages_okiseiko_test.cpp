// The OKI and Seiko "Device Options" pages through the headless driver:
// ranges and spins, Seiko's visibility rules and model 2's heater names, and
// the replacing journal.
#include <kvxspooldata/devices/okiseiko/StrObOKI.h>
#include <kvxspooldata/devices/okiseiko/StrObSeikoHP.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/okiseiko/PrPgStrObOKI.h>
#include <kvxspooldata/pages/okiseiko/PrPgStrObSeikoHP.h>
#include <kvxspooldata/platform/StringTable.h>

#include <gtest/gtest.h>

#include <memory>

#include "support/PageTestSupport.h"

namespace {

using Oki = CPrPgStrObOKI;
using Seiko = CPrPgStrObSeikoHP;
using kvx::PageDriver;
using kvx::test::Control;
using kvx::test::OpenPages;
using kvx::test::PressOk;
using kvx::test::Set;

// Opens the pages, applies the changes and presses OK.
template <class Object>
void EditAndOk(Object& object, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> changes) {
  // A fresh driver loads the page from the object each call, so successive calls see what the
  // previous OK stored.
  auto driver = OpenPages(object);
  Set(*driver, changes);
  PressOk(*driver);
}

// Pairs an edit control with its spin and the bounds that both must carry.
struct RangeCase {
  int edit;
  int spin;
  int minimum;
  int maximum;
};

// Checks each edit's own range and that its spin is buddied to it with the same bounds. A failed
// ASSERT returns from this helper only, not from the calling test.
void ExpectRanges(const kvx::PageInfo& page, std::initializer_list<RangeCase> cases) {
  for (const RangeCase& c : cases) {
    const kvx::PageControlInfo& edit = Control(page, c.edit);
    ASSERT_TRUE(edit.hasRange) << c.edit;
    EXPECT_EQ(edit.minimum, c.minimum) << c.edit;
    EXPECT_EQ(edit.maximum, c.maximum) << c.edit;
    const kvx::PageControlInfo& spin = Control(page, c.spin);
    EXPECT_EQ(spin.buddy, c.edit);
    EXPECT_EQ(spin.spinLower, c.minimum) << c.spin;
    EXPECT_EQ(spin.spinUpper, c.maximum) << c.spin;
  }
}

// --- OKI -------------------------------------------------------------------

TEST(OkiPage, FieldsRangesAndSpins) {
  // OKI has one page. The feed-correction edit allows 9700 to 10600 while its range label reads
  // "9700 - 10300", and the three heaters allow 15 to 55. The defaults show 10000 and "Uni".
  CStrObOKI oki;
  EXPECT_EQ(oki.GetNumPropertyPage(), 1);
  EXPECT_EQ(oki.CreatePropertyPage(1), nullptr);
  auto driver = OpenPages(oki);
  const kvx::PageInfo page = driver->Describe(0);
  EXPECT_EQ(page.dialogId, 20773u);
  ExpectRanges(page, {{Oki::IDC_FEED_CORRECTION, Oki::IDC_FEED_CORRECTION_SPIN, 9700, 10600},
                      {Oki::IDC_PRE_HEATER, Oki::IDC_PRE_HEATER_SPIN, 15, 55},
                      {Oki::IDC_PRINT_HEATER, Oki::IDC_PRINT_HEATER_SPIN, 15, 55},
                      {Oki::IDC_AFTER_HEATER, Oki::IDC_AFTER_HEATER_SPIN, 15, 55}});
  EXPECT_EQ(Control(page, Oki::IDC_FEED_CORRECTION_RANGE).label, L"9700 - 10300");
  EXPECT_EQ(Control(page, Oki::IDC_FEED_CORRECTION).value, L"10000");
  EXPECT_EQ(Control(page, Oki::IDC_UNIDIRECTIONAL).value, L"Uni");
}

TEST(OkiPage, AValueOutsideItsRangeChangesNothing) {
  // Each value is one past a limit. The direction change made alongside it shows that a refused OK
  // writes no other field and no journal.
  for (const auto& [label, value] : {std::pair{L"Feeding Correction", L"10601"}, {L"Feeding Correction", L"9699"},
                                      {L"After-Heater", L"56"}, {L"Pre-Heater", L"14"}}) {
    CStrObOKI oki;
    auto driver = OpenPages(oki);
    Set(*driver, {{L"Print Direction", L"Bi"}, {label, value}});
    const kvx::PressOkResult result = driver->PressOK();
    EXPECT_FALSE(result.accepted) << value;
    EXPECT_EQ(oki.m_bBidirectional, 0);
    EXPECT_TRUE(oki.m_strJournal.IsEmpty());
  }
  CStrObOKI oki;
  EditAndOk(oki, {{L"Feeding Correction", L"10600"}});  // above the label's 10300, as the printer takes it
  EXPECT_EQ(oki.m_nFeedCorrection, 10600);
}

// OKI ends each journal line with "\r\n". The next OK with changes replaces the journal rather
// than appending to it, and an OK without changes keeps the last journal.
TEST(OkiPage, JournalOfTheLastOkWithChanges) {
  CStrObOKI oki;
  EditAndOk(oki, {{L"Print Direction", L"Bi"},
                  {L"Move head full media width", L"on"},
                  {L"Feeding Correction", L"9800"},
                  {L"Pre-Heater", L"40"}});
  EXPECT_EQ(oki.GetJournalString(),
            L"PrintData changed:\r\nDirection = Bidirectional\r\nMoveMediaFullWidth = On\r\n"
            L"Send FeedAdjust = On\r\nPreHeater temp= 40\r\n");
  EXPECT_EQ(oki.m_bBidirectional, 1);
  EXPECT_EQ(oki.m_bMoveFullWidth, 1);
  EXPECT_EQ(oki.m_nPreHeaterTemp, 40);

  EditAndOk(oki, {{L"Print-Heater", L"30"}, {L"After-Heater", L"50"}});
  EXPECT_EQ(oki.GetJournalString(), L"PrintData changed:\r\nPrint Heater = On\r\nPrint Heater temp= 50\r\n");
  EXPECT_EQ(oki.m_nPrintHeaterTemp, 30);
  EXPECT_EQ(oki.m_nAfterHeaterTemp, 50);

  EditAndOk(oki, {});
  EXPECT_EQ(oki.GetJournalString(), L"PrintData changed:\r\nPrint Heater = On\r\nPrint Heater temp= 50\r\n");
}

// Flags 2 and 5 are neither 0 nor 1. With no edits, OK writes them back as stored instead of
// normalising them to 1, and no journal is written.
TEST(OkiPage, AnOkWithoutChangesKeepsANonzeroFlagAsStored) {
  CStrObOKI oki;
  oki.m_bBidirectional = 2;
  oki.m_bMoveFullWidth = 5;
  EditAndOk(oki, {});
  EXPECT_EQ(oki.m_bBidirectional, 2);
  EXPECT_EQ(oki.m_bMoveFullWidth, 5);
  EXPECT_TRUE(oki.GetJournalString().IsEmpty());
}

// --- Seiko -----------------------------------------------------------------

constexpr int kHeaterControls[] = {Seiko::IDC_HEATER_GROUP,      Seiko::IDC_FRONT_HEATER,
                                   Seiko::IDC_FRONT_HEATER_TEMP, Seiko::IDC_FRONT_HEATER_SPIN,
                                   Seiko::IDC_PRINT_HEATER,      Seiko::IDC_PRINT_HEATER_TEMP,
                                   Seiko::IDC_REAR_HEATER,       Seiko::IDC_REAR_HEATER_SPIN,
                                   Seiko::IDC_REAR_HEATER_UNIT};

// Covers all four combinations. m_bShowHeaters hides all nine heater controls together,
// m_bShowFullWidth hides only the full-width checkbox, and feed correction is always visible.
TEST(SeikoPage, HeatersAndFullWidthShowOnlyWhenTheObjectSaysSo) {
  for (int showHeaters : {0, 1}) {
    for (int showFullWidth : {0, 1}) {
      CStrObSeikoHP seiko;
      seiko.m_bShowHeaters = showHeaters;
      seiko.m_bShowFullWidth = showFullWidth;
      auto driver = OpenPages(seiko);
      const kvx::PageInfo page = driver->Describe(0);
      for (int id : kHeaterControls) EXPECT_EQ(Control(page, id).visible, showHeaters != 0) << id;
      EXPECT_EQ(Control(page, Seiko::IDC_MOVE_FULL_WIDTH).visible, showFullWidth != 0);
      EXPECT_TRUE(Control(page, Seiko::IDC_FEED_CORRECTION).visible);
    }
  }
}

// The front heater's range is the stored 20 to 45, and the rear's maximum is the stored 70; the
// print heater shows 15 to 59 and the rear minimum 15. Front 46 is refused, while rear 70, exactly
// its maximum, is accepted.
TEST(SeikoPage, HeaterRangesAreTheStoredLimitsCheckedOnlyWhileShown) {
  CStrObSeikoHP seiko;
  seiko.m_bShowHeaters = 1;
  seiko.m_nFrontHeaterMin = 20;
  seiko.m_nFrontHeaterMax = 45;
  seiko.m_nRearHeaterMax = 70;
  {
    auto driver = OpenPages(seiko);
    ExpectRanges(driver->Describe(0), {{Seiko::IDC_FRONT_HEATER_TEMP, Seiko::IDC_FRONT_HEATER_SPIN, 20, 45},
                                       {Seiko::IDC_PRINT_HEATER_TEMP, Seiko::IDC_PRINT_HEATER_SPIN, 15, 59},
                                       {Seiko::IDC_REAR_HEATER_TEMP, Seiko::IDC_REAR_HEATER_SPIN, 15, 70},
                                       {Seiko::IDC_FEED_CORRECTION, Seiko::IDC_FEED_CORRECTION_SPIN, 9700, 10300}});
    Set(*driver, {{L"Front", L"46"}});
    EXPECT_FALSE(driver->PressOK().accepted);
    EXPECT_EQ(seiko.m_nFrontHeaterTemp, 20);
  }
  EditAndOk(seiko, {{L"Rear", L"70"}});
  EXPECT_EQ(seiko.m_nRearHeaterTemp, 70);

  // Hidden heaters keep what they hold, in range or not.
  seiko.m_bShowHeaters = 0;
  seiko.m_nFrontHeaterTemp = 99;
  EditAndOk(seiko, {{L"Feeding Correction", L"10300"}});
  EXPECT_EQ(seiko.m_nFrontHeaterTemp, 99);
  EXPECT_EQ(seiko.m_nFeedCorrection, 10300);
  auto driver = OpenPages(seiko);
  Set(*driver, {{L"Feeding Correction", L"10301"}});
  EXPECT_FALSE(driver->PressOK().accepted);
}

// In both languages, model 2 takes its three heater labels from string ids 20741, 20743 and 20744;
// model 0's front label differs. Since labels drive Set, "After-heater" addresses the rear
// heater's switch and its value.
TEST(SeikoPage, ModelTwoNamesItsHeatersFromTheStringTable) {
  for (const wchar_t* language : {L"en-US", L"de-DE"}) {
    for (int model : {0, 2}) {
      CStrObSeikoHP seiko;
      seiko.m_nModel = model;
      seiko.m_bShowHeaters = 1;
      auto driver = OpenPages(seiko, language);
      const kvx::PageInfo page = driver->Describe(0);
      const CStringW front = Control(page, Seiko::IDC_FRONT_HEATER).label;
      const CStringW print = Control(page, Seiko::IDC_PRINT_HEATER).label;
      const CStringW rear = Control(page, Seiko::IDC_REAR_HEATER).label;
      if (model == 2) {
        EXPECT_EQ(front, kvx::LoadString(20741, language));
        EXPECT_EQ(print, kvx::LoadString(20743, language));
        EXPECT_EQ(rear, kvx::LoadString(20744, language));
      } else {
        EXPECT_NE(front, kvx::LoadString(20741, language));
      }
    }
  }
  CStrObSeikoHP seiko;
  seiko.m_nModel = 2;
  seiko.m_bShowHeaters = 1;
  auto driver = OpenPages(seiko);
  const kvx::PageInfo page = driver->Describe(0);
  EXPECT_EQ(Control(page, Seiko::IDC_FRONT_HEATER).label, L"Pre-heater");
  EXPECT_EQ(Control(page, Seiko::IDC_REAR_HEATER).label, L"After-heater");
  Set(*driver, {{L"After-heater", L"on"}, {L"After-heater", L"30"}});
  PressOk(*driver);
  EXPECT_EQ(seiko.m_bRearHeater, 1);
  EXPECT_EQ(seiko.m_nRearHeaterTemp, 30);
}

// The Seiko journal follows a fixed page order, not the order of Set. "Feeding Correction" names
// both the send switch and the value. The second OK with changes replaces the journal, and the
// third, with none, keeps it.
TEST(SeikoPage, JournalInOrderAndReplacedByTheNextOkWithChanges) {
  CStrObSeikoHP seiko;
  seiko.m_bShowHeaters = 1;
  seiko.m_bShowFullWidth = 1;
  EditAndOk(seiko, {{L"Move head full media width", L"on"},
                    {L"Feeding Correction", L"off"},
                    {L"Feeding Correction", L"9900"},
                    {L"Rear", L"on"},
                    {L"Front", L"33"},
                    {L"Print Direction", L"Bi"}});
  EXPECT_EQ(seiko.GetJournalString(),
            L"PrintData changed:\r\nDirection = Bidirectional\r\nFront Heater temp= 33\r\nRear Heater = On\r\n"
            L"FeedAdjust = 9900\r\nSend FeedAdjust = Off\r\nMoveMediaFullWidth = On\r\n");
  EXPECT_EQ(seiko.m_bBidirectional, 1);
  EXPECT_EQ(seiko.m_nFrontHeaterTemp, 33);
  EXPECT_EQ(seiko.m_bRearHeater, 1);
  EXPECT_EQ(seiko.m_nFeedCorrection, 9900);
  EXPECT_EQ(seiko.m_bSendFeedAdjust, 0);
  EXPECT_EQ(seiko.m_bMoveFullWidth, 1);

  EditAndOk(seiko, {{L"Print", L"on"}, {L"Print", L"41"}});
  EXPECT_EQ(seiko.GetJournalString(), L"PrintData changed:\r\nPrint Heater temp= 41\r\nPrint Heater = On\r\n");

  EditAndOk(seiko, {});
  EXPECT_EQ(seiko.GetJournalString(), L"PrintData changed:\r\nPrint Heater temp= 41\r\nPrint Heater = On\r\n");
}

// The send-feed-adjust checkbox opens with the object's flag, and OK without changes writes the
// same flag back with no journal.
TEST(SeikoPage, FeedingCorrectionOpensWithTheObjectsFlag) {
  for (int flag : {0, 1}) {
    CStrObSeikoHP seiko;
    seiko.m_bSendFeedAdjust = flag;
    auto driver = OpenPages(seiko);
    EXPECT_EQ(Control(driver->Describe(0), Seiko::IDC_SEND_FEED_ADJUST).value, flag ? L"on" : L"off");
    PressOk(*driver);
    EXPECT_EQ(seiko.m_bSendFeedAdjust, flag);
    EXPECT_TRUE(seiko.GetJournalString().IsEmpty());
  }
}

}  // namespace
