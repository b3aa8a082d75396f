/*
 * Shows and edits the print settings of a CStrObMimakiTS3 object on a dialog page. The constructor
 * copies the object's values into page members. DoDataExchange moves those members to and from the
 * controls. OnInitDialog fills the quality list and sets control visibility. OnOK validates the
 * input, writes a change journal of stored against edited values, and then copies every member
 * back. The heater, heater-time, vacuum and white-ink groups are copied, exchanged and journaled
 * by shared helpers from MimakiQPageParts, which take the page and the object in either order.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiTS3.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiTS3.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mimaki/MimakiQPageParts.h"

using namespace kvx::mimaki;

CPrPgStrObMimakiTS3::CPrPgStrObMimakiTS3(CStrObMimakiTS3* object)
    : CMimakiQPage(IDD),
      m_nDirection(object->m_nDirection),
      m_nQuality(object->m_nQuality),
      m_nDotSize(object->m_nDotSize),
      m_bColorPattern(object->m_bColorPattern),
      m_bHighSpeed(object->m_bHighSpeed),
      m_nWaveIndex(object->m_nWaveIndex),
      m_bAvoidGapBetweenJobs(object->m_bAvoidGapBetweenJobs),
      m_pStrOb(object) {
  // The grouped settings are copied by helpers with the page as target here; OnOK calls the same
  // helpers with the arguments swapped to write them back.
  CopyInkToHeaters(*this, *object);
  CopyHeaterTimes(*this, *object);
  CopyVacuum(*this, *object);
  CopyWhiteInk(*this, *object);
}

void CPrPgStrObMimakiTS3::DoDataExchange(CDataExchange* pDX) {
  CMimakiQPage::DoDataExchange(pDX);
  DDX_RadioKeep(pDX, IDC_BIDIRECTIONAL, m_nDirection);
  ExchangeQuality(pDX, m_nQuality);
  DDX_RadioKeep(pDX, IDC_DOTSIZE_VARIABLE, m_nDotSize);
  ExchangeInkToHeaters(pDX, *this);
  ExchangeHeaterTimes(pDX, *this);
  DDX_Check(pDX, IDC_COLOR_PATTERN, m_bColorPattern);
  DDX_Check(pDX, IDC_HIGH_SPEED, m_bHighSpeed);
  ExchangeVacuum(pDX, *this);
  DDX_CBIndexKeep(pDX, IDC_WEAVE, m_nWaveIndex);
  DDX_Check(pDX, IDC_AVOID_GAP, m_bAvoidGapBetweenJobs);
  ExchangeWhiteInk(pDX, *this);
}

BOOL CPrPgStrObMimakiTS3::OnInitDialog() {
  // The quality list is built from the object's pass list, using kHighSpeedFrom1000, entry-number
  // values and the page language. It is filled before the base initialisation runs, so the list
  // holds its entries when the base initialisation runs.
  FillQualityList(
      MakeQualityList(m_pStrOb->m_strPassList, kHighSpeedFrom1000, QualityValue::EntryNumber, GetLanguage()));
  CMimakiQPage::OnInitDialog();
  ShowDotSizes(m_nDotSize);
  SetSpinRange(IDC_OVERPRINT_SPIN, 1, 9);
  // The white-ink group is shown only when the stored object's m_nWhiteInk equals 1; any other
  // value hides all five controls.
  ShowControls({IDC_WHITE_INK, IDC_PRINT_ORDER_LABEL, IDC_PRINT_ORDER, IDC_LAYER_MODE_LABEL, IDC_LAYER_MODE},
               m_pStrOb->m_nWhiteInk == 1);
  UpdateControlStates();
  return TRUE;
}

// The rule tables are applied together, one call per update, so each table's enabling is
// recomputed from the current control states.
void CPrPgStrObMimakiTS3::UpdateControlStates() {
  ApplyRules({kOverprintRules, kDryingRules, kFeedCorrectionRules, kHeaterRules, kHeaterTimeRules, kVacuumRules,
              kWhiteInkRules});
}

void CPrPgStrObMimakiTS3::OnOK() {
  // A failed validation returns early, so nothing is journaled or written and the page stays open.
  if (!UpdateData(TRUE)) return;
  CStrObMimakiTS3& object = *m_pStrOb;

  // The journal compares the object's old values with the page's edited ones. It must be filled
  // and committed before the copy-back below, or every entry would compare equal.
  kvx::ChangeJournal journal;
  // Passes are journaled through the same kHighSpeedFrom1000 setting that built the quality list,
  // with "%d Pass" as the line format.
  JournalPasses(journal, object.m_nQuality, m_nQuality, kHighSpeedFrom1000, L"%d Pass\n");
  JournalDotSize(journal, object, *this);
  JournalInkToHeaters(journal, object, *this);
  JournalHeaterTimes(journal, object, *this);
  journal.Flag(L"m_bColorPattern %s\n", object.m_bColorPattern, m_bColorPattern);
  journal.Flag(L"m_bHighSpeed (processing) %s\n", object.m_bHighSpeed, m_bHighSpeed);
  JournalVacuumLevel(journal, object, *this, kFanLevelNames);
  JournalDirection(journal, object, *this);
  journal.Number(L"nWave %d\n", object.m_nWaveIndex, m_nWaveIndex);
  journal.Flag(L"m_bAvoidGapBetweenJobs %s\n", object.m_bAvoidGapBetweenJobs, m_bAvoidGapBetweenJobs);
  CommitJournal(journal, object.m_strJournal);

  // The copy-back starts only after CommitJournal, so object.m_strJournal already holds the record
  // of these changes.
  object.m_nDirection = m_nDirection;
  object.m_nQuality = m_nQuality;
  object.m_nDotSize = m_nDotSize;
  CopyInkToHeaters(object, *this);
  CopyHeaterTimes(object, *this);
  object.m_bColorPattern = m_bColorPattern;
  object.m_bHighSpeed = m_bHighSpeed;
  CopyVacuum(object, *this);
  object.m_nWaveIndex = m_nWaveIndex;
  object.m_bAvoidGapBetweenJobs = m_bAvoidGapBetweenJobs;
  CopyWhiteInk(object, *this);

  // The base OnOK runs last, when the object already holds the new values.
  CMimakiQPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiTS3, CStrObMimakiTS3, 0)
