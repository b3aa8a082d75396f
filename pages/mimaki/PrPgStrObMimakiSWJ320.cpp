/*
 * A property page edits SWJ320 settings. Its quality list comes from the object's pass list, with
 * high speed from 1000. The constructor copies direction, quality, dot size, feed speed, weave and
 * gap settings, plus the overprint, drying and feed correction groups. DoDataExchange binds them
 * to controls. UpdateControlStates enables fields from their check boxes. OnOK validates, journals
 * the differences, and then copies the values back.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiSWJ320.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiSWJ320.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mimaki/MimakiQPageParts.h"

using namespace kvx::mimaki;

// The object is dereferenced and kept in m_pStrOb, so it must be non-null and must outlive the
// page.
CPrPgStrObMimakiSWJ320::CPrPgStrObMimakiSWJ320(CStrObMimakiSWJ320* object)
    : CMimakiQPage(IDD),
      m_nDirection(object->m_nDirection),
      m_nQuality(object->m_nQuality),
      m_nDotSize(object->m_nDotSize),
      m_bSendFeedSpeed(object->m_bSendFeedSpeed),
      m_nFeedSpeedValue(object->m_nFeedSpeedValue),
      m_nWaveIndex(object->m_nWaveIndex),
      m_bAvoidGapBetweenJobs(object->m_bAvoidGapBetweenJobs),
      m_pStrOb(object) {
  CopyOverprint(*this, *object);
  CopyDrying(*this, *object);
  CopyFeedCorrection(*this, *object);
}

void CPrPgStrObMimakiSWJ320::DoDataExchange(CDataExchange* pDX) {
  CMimakiQPage::DoDataExchange(pDX);
  DDX_RadioKeep(pDX, IDC_BIDIRECTIONAL, m_nDirection);
  ExchangeQuality(pDX, m_nQuality);
  DDX_RadioKeep(pDX, IDC_DOTSIZE_VARIABLE, m_nDotSize);
  ExchangeOverprint(pDX, *this);
  ExchangeDrying(pDX, *this);
  ExchangeFeedCorrection(pDX, *this);
  DDX_Check(pDX, IDC_SEND_FEED_SPEED, m_bSendFeedSpeed);
  DDX_Text(pDX, IDC_FEED_SPEED, m_nFeedSpeedValue);
  // A feed speed outside 10 to 200 fails validation, and OnOK then leaves the object untouched.
  DDV_MinMaxInt(pDX, m_nFeedSpeedValue, 10, 200);
  DDX_CBIndexKeep(pDX, IDC_WEAVE, m_nWaveIndex);
  DDX_Check(pDX, IDC_AVOID_GAP, m_bAvoidGapBetweenJobs);
}

BOOL CPrPgStrObMimakiSWJ320::OnInitDialog() {
  // Each list item's value is its entry number. kHighSpeedFrom1000 is a different threshold
  // constant from the CJV page's kHighSpeedAbove1000.
  FillQualityList(
      MakeQualityList(m_pStrOb->m_strPassList, kHighSpeedFrom1000, QualityValue::EntryNumber, GetLanguage()));
  CMimakiQPage::OnInitDialog();
  ShowDotSizes(m_nDotSize);
  SetSpinRange(IDC_OVERPRINT_SPIN, 1, 9);
  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMimakiSWJ320::UpdateControlStates() {
  // The page's own rule enables the feed speed field from its send check box, alongside the shared
  // sets.
  static constexpr CheckRule kFeedSpeedRules[] = {{IDC_FEED_SPEED, IDC_SEND_FEED_SPEED}};
  ApplyRules({kOverprintRules, kDryingRules, kFeedCorrectionRules, kFeedSpeedRules});
}

void CPrPgStrObMimakiSWJ320::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMimakiSWJ320& object = *m_pStrOb;

  kvx::ChangeJournal journal;
  // Passes are journaled with the "%d Pass" format, using the same high-speed threshold as the
  // list.
  JournalPasses(journal, object.m_nQuality, m_nQuality, kHighSpeedFrom1000, L"%d Pass\n");
  JournalDotSize(journal, object, *this);
  JournalOverprint(journal, object, *this);
  JournalDrying(journal, object, *this);
  JournalFeedCorrection(journal, object, *this);
  JournalDirection(journal, object, *this);
  journal.Number(L"nWave %d\n", object.m_nWaveIndex, m_nWaveIndex);
  journal.Flag(L"m_bAvoidGapBetweenJobs %s\n", object.m_bAvoidGapBetweenJobs, m_bAvoidGapBetweenJobs);
  // Committed before the copies below, so the journal holds only values that differ from the
  // object's previous state.
  CommitJournal(journal, object.m_strJournal);

  object.m_nDirection = m_nDirection;
  object.m_nQuality = m_nQuality;
  object.m_nDotSize = m_nDotSize;
  CopyOverprint(object, *this);
  CopyDrying(object, *this);
  CopyFeedCorrection(object, *this);
  object.m_bSendFeedSpeed = m_bSendFeedSpeed;
  object.m_nFeedSpeedValue = m_nFeedSpeedValue;
  object.m_nWaveIndex = m_nWaveIndex;
  object.m_bAvoidGapBetweenJobs = m_bAvoidGapBetweenJobs;

  CMimakiQPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiSWJ320, CStrObMimakiSWJ320, 0)
