/*
 * A property page edits JV33 settings. The constructor copies the object's values and groups into
 * the page. DoDataExchange binds them to controls. OnOK validates, journals the differences, and
 * then copies everything back, white ink included. Quality here is a radio group rather than a
 * list filled from the object.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiJV33.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiJV33.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mimaki/MimakiQPageParts.h"

using namespace kvx::mimaki;

// The object must be non-null and must outlive the page. The group helpers copy the ink-to-heater,
// heater time, vacuum and white ink fields.
CPrPgStrObMimakiJV33::CPrPgStrObMimakiJV33(CStrObMimakiJV33* object)
    : CMimakiQPage(IDD),
      m_nDirection(object->m_nDirection),
      m_nQuality(object->m_nQuality),
      m_nDotSize(object->m_nDotSize),
      m_nWaveIndex(object->m_nWaveIndex),
      m_pStrOb(object) {
  CopyInkToHeaters(*this, *object);
  CopyHeaterTimes(*this, *object);
  CopyVacuum(*this, *object);
  CopyWhiteInk(*this, *object);
}

void CPrPgStrObMimakiJV33::DoDataExchange(CDataExchange* pDX) {
  CMimakiQPage::DoDataExchange(pDX);
  DDX_RadioKeep(pDX, IDC_BIDIRECTIONAL, m_nDirection);
  // Quality is the index within the radio group that starts at IDC_QUALITY_LOW, so the first radio
  // stores 0.
  DDX_RadioKeep(pDX, IDC_QUALITY_LOW, m_nQuality);
  DDX_RadioKeep(pDX, IDC_DOTSIZE_VARIABLE, m_nDotSize);
  ExchangeInkToHeaters(pDX, *this);
  ExchangeHeaterTimes(pDX, *this);
  ExchangeVacuum(pDX, *this);
  DDX_CBIndexKeep(pDX, IDC_WEAVE, m_nWaveIndex);
  ExchangeWhiteInk(pDX, *this);
}

BOOL CPrPgStrObMimakiJV33::OnInitDialog() {
  CMimakiQPage::OnInitDialog();
  ShowDotSizes(m_nDotSize);
  SetSpinRange(IDC_OVERPRINT_SPIN, 1, 9);
  // White ink controls are shown only when the object's m_nWhiteInk is exactly 1. Any other value,
  // including 2, hides them.
  ShowControls({IDC_WHITE_INK, IDC_PRINT_ORDER_LABEL, IDC_PRINT_ORDER, IDC_LAYER_MODE_LABEL, IDC_LAYER_MODE},
               m_pStrOb->m_nWhiteInk == 1);
  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMimakiJV33::UpdateControlStates() {
  ApplyRules({kOverprintRules, kDryingRules, kFeedCorrectionRules, kHeaterRules, kHeaterTimeRules, kVacuumRules,
              kWhiteInkRules});
}

void CPrPgStrObMimakiJV33::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMimakiJV33& object = *m_pStrOb;

  kvx::ChangeJournal journal;
  // The quality change is journaled using the object's pass list, indexed by the new quality.
  JournalPassListEntry(journal, object.m_strPassList, object.m_nQuality, m_nQuality);
  JournalDotSize(journal, object, *this);
  JournalInkToHeaters(journal, object, *this);
  JournalHeaterTimes(journal, object, *this);
  // Vacuum levels are named with the shared kFanLevelNames table.
  JournalVacuum(journal, object, *this, kFanLevelNames);
  JournalDirection(journal, object, *this);
  journal.Number(L"nWaveIndex %d\n", object.m_nWaveIndex, m_nWaveIndex);
  // Committed before the write-back below, because the entries compare the old object values with
  // the new page values.
  CommitJournal(journal, object.m_strJournal);

  object.m_nDirection = m_nDirection;
  object.m_nQuality = m_nQuality;
  object.m_nDotSize = m_nDotSize;
  CopyInkToHeaters(object, *this);
  CopyHeaterTimes(object, *this);
  CopyVacuum(object, *this);
  object.m_nWaveIndex = m_nWaveIndex;
  // White ink settings are written back but add no journal line.
  CopyWhiteInk(object, *this);

  CMimakiQPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiJV33, CStrObMimakiJV33, 0)
