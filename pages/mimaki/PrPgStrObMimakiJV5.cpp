/*
 * A property page edits JV5 settings. Quality is a radio group, and the page handles
 * ink-to-heater, heater time and vacuum groups. The constructor copies these from the object.
 * DoDataExchange binds them to controls. OnOK validates, journals the differences, and then writes
 * the values back.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiJV5.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiJV5.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mimaki/MimakiQPageParts.h"

using namespace kvx::mimaki;

// The object is dereferenced at once and kept in m_pStrOb, so it must be non-null and must outlive
// the page.
CPrPgStrObMimakiJV5::CPrPgStrObMimakiJV5(CStrObMimakiJV5* object)
    : CMimakiQPage(IDD),
      m_nDirection(object->m_nDirection),
      m_nQuality(object->m_nQuality),
      m_nDotSize(object->m_nDotSize),
      m_pStrOb(object) {
  CopyInkToHeaters(*this, *object);
  CopyHeaterTimes(*this, *object);
  CopyVacuum(*this, *object);
}

void CPrPgStrObMimakiJV5::DoDataExchange(CDataExchange* pDX) {
  CMimakiQPage::DoDataExchange(pDX);
  DDX_RadioKeep(pDX, IDC_BIDIRECTIONAL, m_nDirection);
  // Quality is the index within the radio group starting at IDC_QUALITY_LOW.
  DDX_RadioKeep(pDX, IDC_QUALITY_LOW, m_nQuality);
  DDX_RadioKeep(pDX, IDC_DOTSIZE_VARIABLE, m_nDotSize);
  ExchangeInkToHeaters(pDX, *this);
  ExchangeHeaterTimes(pDX, *this);
  ExchangeVacuum(pDX, *this);
}

BOOL CPrPgStrObMimakiJV5::OnInitDialog() {
  CMimakiQPage::OnInitDialog();
  ShowDotSizes(m_nDotSize);
  // The overprint spin is limited to 1 through 9, and kOverprintRules is applied as well.
  SetSpinRange(IDC_OVERPRINT_SPIN, 1, 9);
  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMimakiJV5::UpdateControlStates() {
  ApplyRules({kOverprintRules, kDryingRules, kFeedCorrectionRules, kHeaterRules, kHeaterTimeRules, kVacuumRules});
}

void CPrPgStrObMimakiJV5::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMimakiJV5& object = *m_pStrOb;

  kvx::ChangeJournal journal;
  // A quality change is journaled from the object's pass list entry at the new index.
  JournalPassListEntry(journal, object.m_strPassList, object.m_nQuality, m_nQuality);
  JournalDotSize(journal, object, *this);
  JournalInkToHeaters(journal, object, *this);
  JournalHeaterTimes(journal, object, *this);
  JournalVacuum(journal, object, *this, kFanLevelNames);
  JournalDirection(journal, object, *this);
  // Committed before the copies below, so each entry compares the old object value with the new
  // page value.
  CommitJournal(journal, object.m_strJournal);

  object.m_nDirection = m_nDirection;
  object.m_nQuality = m_nQuality;
  object.m_nDotSize = m_nDotSize;
  CopyInkToHeaters(object, *this);
  CopyHeaterTimes(object, *this);
  CopyVacuum(object, *this);

  CMimakiQPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiJV5, CStrObMimakiJV5, 0)
