/*
 * A property page edits JV34 settings. Its quality list is filled from the object's mode list. The
 * constructor copies drying, feed correction, heater, heater time, vacuum and overprint groups
 * into the page. DoDataExchange binds them to controls. OnOK validates, journals each difference
 * against the object, and then copies the values back. Unlike the JV5 and JV33 pages, a quality
 * change is journaled as the mode list's own text.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiJV34.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiJV34.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mimaki/MimakiQPageParts.h"

using namespace kvx::mimaki;

// The object must be non-null and must outlive the page, because m_pStrOb is used in OnInitDialog
// and OnOK.
CPrPgStrObMimakiJV34::CPrPgStrObMimakiJV34(CStrObMimakiJV34* object)
    : CMimakiQPage(IDD),
      m_nDirection(object->m_nDirection),
      m_nQuality(object->m_nQuality),
      m_nDotSize(object->m_nDotSize),
      m_pStrOb(object) {
  CopyDrying(*this, *object);
  CopyFeedCorrection(*this, *object);
  CopyHeaters(*this, *object);
  CopyHeaterTimes(*this, *object);
  CopyVacuum(*this, *object);
  CopyOverprint(*this, *object);
}

void CPrPgStrObMimakiJV34::DoDataExchange(CDataExchange* pDX) {
  CMimakiQPage::DoDataExchange(pDX);
  DDX_RadioKeep(pDX, IDC_BIDIRECTIONAL, m_nDirection);
  ExchangeQuality(pDX, m_nQuality);
  DDX_RadioKeep(pDX, IDC_DOTSIZE_VARIABLE, m_nDotSize);
  ExchangeDrying(pDX, *this);
  ExchangeFeedCorrection(pDX, *this);
  ExchangeHeaters(pDX, *this);
  ExchangeHeaterTimes(pDX, *this);
  ExchangeVacuum(pDX, *this);
  ExchangeOverprint(pDX, *this);
}

BOOL CPrPgStrObMimakiJV34::OnInitDialog() {
  // The list is built from m_strModeList, and each item's value is its index. The list is filled
  // before the base OnInitDialog puts m_nQuality into it.
  FillQualityList(MakeQualityList(m_pStrOb->m_strModeList, kHighSpeedModeAbove64, QualityValue::Index, GetLanguage()));
  CMimakiQPage::OnInitDialog();
  ShowDotSizes(m_nDotSize);
  SetSpinRange(IDC_OVERPRINT_SPIN, 1, 9);
  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMimakiJV34::UpdateControlStates() {
  ApplyRules({kDryingRules, kFeedCorrectionRules, kHeaterRules, kHeaterTimeRules, kVacuumRules, kOverprintRules});
}

void CPrPgStrObMimakiJV34::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMimakiJV34& object = *m_pStrOb;

  kvx::ChangeJournal journal;
  // Only a changed quality adds a line, and the line is the raw mode-list entry. For example, with
  // three modes and m_nQuality 2, the third entry is appended followed by a newline.
  if (m_nQuality != object.m_nQuality) {
    const std::vector<CStringW> modes = ListEntries(object.m_strModeList);
    // A negative quality, or one past the end of the list, adds nothing. In both cases the quality
    // is still copied back below.
    if (m_nQuality >= 0 && static_cast<std::size_t>(m_nQuality) < modes.size()) {
      journal.Append(modes[static_cast<std::size_t>(m_nQuality)] + L"\n");
    }
  }
  JournalDotSize(journal, object, *this);
  JournalDrying(journal, object, *this);
  JournalFeedCorrection(journal, object, *this);
  JournalHeaters(journal, object, *this);
  JournalHeaterTimes(journal, object, *this);
  JournalVacuum(journal, object, *this, kFanLevelNames);
  JournalDirection(journal, object, *this);
  // Overprint is journaled inline as "InkLayer", with both the send flag and the layer count.
  journal.Flag(L"Send InkLayer %s\n", object.m_bSendOverprint, m_bSendOverprint);
  journal.Number(L"InkLayer %d\n", object.m_nOverprint, m_nOverprint);
  CommitJournal(journal, object.m_strJournal);

  // The write-back comes after CommitJournal, so the journal reflects the object's state before
  // the edit.
  object.m_nDirection = m_nDirection;
  object.m_nQuality = m_nQuality;
  object.m_nDotSize = m_nDotSize;
  CopyDrying(object, *this);
  CopyFeedCorrection(object, *this);
  CopyHeaters(object, *this);
  CopyHeaterTimes(object, *this);
  CopyVacuum(object, *this);
  CopyOverprint(object, *this);

  CMimakiQPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiJV34, CStrObMimakiJV34, 0)
