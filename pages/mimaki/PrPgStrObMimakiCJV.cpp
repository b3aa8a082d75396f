/*
 * A property page edits the settings of two printer objects, CJV150300 and CJV300PLUS, through one
 * shared class. The constructor copies the object's values into page fields. DoDataExchange moves
 * those fields to and from the dialog controls. OnOK validates the input, writes a change journal
 * by comparing the object's old values with the page's new ones, then copies the fields back. The
 * object pointer is kept for the whole life of the page, because OnInitDialog and OnOK both read
 * from it.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiCJV.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiCJV150300.h>
#include <kvxspooldata/devices/mimaki/StrObMimaki_C_JV300PLUS.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mimaki/MimakiQPageParts.h"

using namespace kvx::mimaki;

namespace {

// Level names indexed by the vacuum value. JournalVacuum uses them to write a readable name, so
// index 0 is "Off" and index 3 is "Strong".
constexpr std::array<const wchar_t*, 4> kVacuumNames = {L"Off", L"Weak", L"Standard", L"Strong"};
// Names indexed by m_nTopBlowerLevel. NameOf uses them for the journal, so level 2 is written as
// "Standard".
constexpr std::array<const wchar_t*, 3> kTopBlowerNames = {L"Off", L"Weak", L"Standard"};

// Page-specific rules, each pairing a control with the check box it depends on. Both white-ink
// rules share IDC_WHITE_INK. UpdateControlStates applies these after the shared rule sets.
constexpr CheckRule kRules[] = {
    {Id::IDC_TOP_BLOWER_LEVEL, Id::IDC_TOP_BLOWER},
    {Id::IDC_FEED_SPEED, Id::IDC_SEND_FEED_SPEED},
    {Id::IDC_WHITE_LAYERING, Id::IDC_WHITE_INK},
    {Id::IDC_WHITE_LEVEL, Id::IDC_WHITE_INK},
};

}  // namespace

// The object is dereferenced at once, so it must not be null. It must also outlive the page, since
// m_pStrOb keeps it for OnInitDialog and OnOK.
CPrPgStrObMimakiCJV::CPrPgStrObMimakiCJV(CStrObMimakiCJV* object)
    : CMimakiQPage(IDD),
      m_nDirection(object->m_nDirection),
      m_nQuality(object->m_nQuality),
      m_nDotSize(object->m_nDotSize),
      m_bUseTopBlower(object->m_bUseTopBlower),
      m_nTopBlowerLevel(object->m_nTopBlowerLevel),
      m_bSendFeedSpeed(object->m_bSendFeedSpeed),
      m_nFeedSpeedValue(object->m_nFeedSpeedValue),
      m_strUserCommandsHead(object->m_strUserCommandsHead),
      m_nWaveIndex(object->m_nWaveIndex),
      m_bUseWhiteInk(object->m_bUseWhiteInk),
      m_nWhiteLayering(object->m_nWhiteLayering),
      m_nWhiteLevel(object->m_nWhiteLevel),
      m_pStrOb(object) {
  // The shared helpers copy whole groups of fields, in the same direction as the member
  // initializers above.
  CopyInkToHeaters(*this, *object);
  CopyVacuum(*this, *object);
}

// Adds nothing to the base page. It exists only so the factory can register a separate page type
// per object type.
CPrPgStrObMimakiCJV150300::CPrPgStrObMimakiCJV150300(CStrObMimakiCJV150300* object) : CPrPgStrObMimakiCJV(object) {}

CPrPgStrObMimakiCJV300PLUS::CPrPgStrObMimakiCJV300PLUS(CStrObMimaki_C_JV300PLUS* object)
    : CPrPgStrObMimakiCJV(object) {}

void CPrPgStrObMimakiCJV::DoDataExchange(CDataExchange* pDX) {
  CMimakiQPage::DoDataExchange(pDX);
  DDX_RadioKeep(pDX, IDC_BIDIRECTIONAL, m_nDirection);
  ExchangeQuality(pDX, m_nQuality);
  DDX_RadioKeep(pDX, IDC_DOTSIZE_VARIABLE, m_nDotSize);
  ExchangeInkToHeaters(pDX, *this);
  ExchangeVacuum(pDX, *this);
  DDX_Check(pDX, IDC_TOP_BLOWER, m_bUseTopBlower);
  DDX_CBIndexKeep(pDX, IDC_TOP_BLOWER_LEVEL, m_nTopBlowerLevel);
  DDX_Check(pDX, IDC_SEND_FEED_SPEED, m_bSendFeedSpeed);
  DDX_Text(pDX, IDC_FEED_SPEED, m_nFeedSpeedValue);
  // The check runs only when values are read back from the controls. A feed speed outside 10 to
  // 200 makes UpdateData(TRUE) fail, and OnOK then returns without changes.
  DDV_MinMaxInt(pDX, m_nFeedSpeedValue, 10, 200);
  DDX_Text(pDX, IDC_HEAD_COMMANDS, m_strUserCommandsHead);
  DDX_CBIndexKeep(pDX, IDC_WEAVE, m_nWaveIndex);
  DDX_Check(pDX, IDC_WHITE_INK, m_bUseWhiteInk);
  DDX_CBIndexKeep(pDX, IDC_WHITE_LAYERING, m_nWhiteLayering);
  DDX_CBIndexKeep(pDX, IDC_WHITE_LEVEL, m_nWhiteLevel);
}

BOOL CPrPgStrObMimakiCJV::OnInitDialog() {
  // The quality list is filled before the base OnInitDialog runs, so the list already holds its
  // items when the page's values go into the controls. Each entry's value is its entry number,
  // with high speed above 1000.
  FillQualityList(
      MakeQualityList(m_pStrOb->m_strPassList, kHighSpeedAbove1000, QualityValue::EntryNumber, GetLanguage()));
  CMimakiQPage::OnInitDialog();
  ShowDotSizes(m_nDotSize);
  SetSpinRange(IDC_OVERPRINT_SPIN, 1, 9);
  // These controls are shown only when the object reports a nonzero m_nWhiteInk. The JV33 page
  // requires exactly 1 instead.
  ShowControls({IDC_WHITE_INK, IDC_WHITE_LAYERING_LABEL, IDC_WHITE_LAYERING, IDC_WHITE_LEVEL_LABEL, IDC_WHITE_LEVEL},
               m_pStrOb->m_nWhiteInk != 0);
  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMimakiCJV::UpdateControlStates() {
  // Every rule set is applied in one call. The page-specific kRules come last.
  ApplyRules({kOverprintRules, kDryingRules, kFeedCorrectionRules, kHeaterRules, kVacuumRules, kRules});
}

void CPrPgStrObMimakiCJV::OnOK() {
  // If validation fails, nothing is journaled or copied and the page stays open.
  if (!UpdateData(TRUE)) return;
  CStrObMimakiCJV& object = *m_pStrOb;

  // The journal is built before any write-back, because each entry compares the object's current
  // value with the edited one. Copying first would make every entry look unchanged.
  kvx::ChangeJournal journal;
  JournalPasses(journal, object.m_nQuality, m_nQuality, kHighSpeedAbove1000, L"nPass %d\n");
  JournalDotSize(journal, object, *this);
  JournalInkToHeaters(journal, object, *this);
  JournalVacuum(journal, object, *this, kVacuumNames);
  journal.Flag(L"UseTopBlower %s\n", object.m_bUseTopBlower, m_bUseTopBlower);
  // Choice takes the "changed" test and the new level's name separately. Moving from level 0 to
  // level 1 therefore records "Weak".
  journal.Choice(L"UseTopBlowerLevel %s\n", object.m_nTopBlowerLevel != m_nTopBlowerLevel,
                 NameOf(kTopBlowerNames, m_nTopBlowerLevel));
  JournalDirection(journal, object, *this);
  journal.Number(L"nWaveIndex %d\n", object.m_nWaveIndex, m_nWaveIndex);
  journal.Flag(L"nFeedSpeedMode %s\n", object.m_bSendFeedSpeed, m_bSendFeedSpeed);
  journal.Number(L"nFeedSpeedValue %d\n", object.m_nFeedSpeedValue, m_nFeedSpeedValue);
  // The collected lines are committed to the object's m_strJournal before its fields are
  // overwritten.
  CommitJournal(journal, object.m_strJournal);

  object.m_nDirection = m_nDirection;
  object.m_nQuality = m_nQuality;
  object.m_nDotSize = m_nDotSize;
  CopyInkToHeaters(object, *this);
  CopyVacuum(object, *this);
  object.m_bUseTopBlower = m_bUseTopBlower;
  object.m_nTopBlowerLevel = m_nTopBlowerLevel;
  object.m_bSendFeedSpeed = m_bSendFeedSpeed;
  object.m_nFeedSpeedValue = m_nFeedSpeedValue;
  object.m_strUserCommandsHead = m_strUserCommandsHead;
  object.m_nWaveIndex = m_nWaveIndex;
  object.m_bUseWhiteInk = m_bUseWhiteInk;
  object.m_nWhiteLayering = m_nWhiteLayering;
  object.m_nWhiteLevel = m_nWhiteLevel;

  // The base OnOK runs only after the object holds the new values.
  CMimakiQPage::OnOK();
}

// Each macro ties a page class to the object type it edits, so the factory can build the right
// page for each object.
IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiCJV150300, CStrObMimakiCJV150300, 0)
IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiCJV300PLUS, CStrObMimaki_C_JV300PLUS, 0)
