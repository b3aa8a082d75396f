/*
 * A property page edits SWJ320EA settings. Direction, feed, three heater modes, vacuum and refresh
 * are chosen from lists. The feed and heater value fields are enabled only when their mode list is
 * on a given item. The heater limits come from the object itself, and they serve both as
 * validation bounds and as the range labels shown beside each field. OnOK validates, journals each
 * difference, and then copies the values back.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiSWJ320EA.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiSWJ320EA.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mimaki/MimakiQPageParts.h"

using namespace kvx::mimaki;

namespace {

// The items of the mode lists that enable their value.
constexpr int kFeedUser = 1;
// The heater mode lists enable their value at item 2, while the feed mode list uses item 1.
constexpr int kHeaterUser = 2;
// The vacuum list: "Panel", "Off", "Weak", "Standard", "Strong".
constexpr int kVacuumValues[] = {-1, 0, 1, 2, 3};
// Names indexed by the direction list's index. With m_nDirection 1, the journal records
// "Unidirectional".
constexpr std::array<const wchar_t*, 3> kDirectionNames = {L"Panel", L"Unidirectional", L"Bidirectional"};

// Each rule names a value field, the mode list that controls it, and the enabling item. The three
// heaters all share kHeaterUser.
constexpr ModeRule kModeRules[] = {
    {Id::IDC_FEED_VALUE, Id::IDC_FEED_MODE, kFeedUser},
    {Id::IDC_PRE_HEATER_VALUE, Id::IDC_PRE_HEATER_MODE, kHeaterUser},
    {Id::IDC_PRINT_HEATER_VALUE, Id::IDC_PRINT_HEATER_MODE, kHeaterUser},
    {Id::IDC_POST_HEATER_VALUE, Id::IDC_POST_HEATER_MODE, kHeaterUser},
};

// Formats a range label. For example, limits 20 and 60 give "20 .. 60".
CStringW RangeText(int lower, int upper) {
  CStringW text;
  text.Format(L"%d .. %d", lower, upper);
  return text;
}

}  // namespace

// The object must be non-null and must outlive the page. Its heater limits are read again in
// DoDataExchange and OnInitDialog.
CPrPgStrObMimakiSWJ320EA::CPrPgStrObMimakiSWJ320EA(CStrObMimakiSWJ320EA* object)
    : CMimakiQPage(IDD),
      m_nQuality(object->m_nQuality),
      m_nDotSize(object->m_nDotSize),
      m_nDirection(object->m_nDirection),
      m_nPreHeaterMode(object->m_nPreHeaterMode),
      m_nPreHeater(object->m_nPreHeater),
      m_nPrintHeaterMode(object->m_nPrintHeaterMode),
      m_nPrintHeater(object->m_nPrintHeater),
      m_nPostHeaterMode(object->m_nPostHeaterMode),
      m_nPostHeater(object->m_nPostHeater),
      m_nWaveIndex(object->m_nWaveIndex),
      m_bAvoidGapBetweenJobs(object->m_bAvoidGapBetweenJobs),
      m_nVacuum(object->m_nVacuum),
      m_nRefreshLevel(object->m_nRefreshLevel),
      m_nBandAdjust(object->m_nBandAdjust),
      m_pStrOb(object) {
  CopyOverprint(*this, *object);
  CopyFeedCorrection(*this, *object);
}

void CPrPgStrObMimakiSWJ320EA::DoDataExchange(CDataExchange* pDX) {
  CMimakiQPage::DoDataExchange(pDX);
  // Per-object limits used as the validation bounds for the three heaters below.
  const CStrObMimakiSWJ320EA& limits = *m_pStrOb;
  ExchangeQuality(pDX, m_nQuality);
  DDX_RadioKeep(pDX, IDC_DOTSIZE_VARIABLE, m_nDotSize);
  ExchangeOverprint(pDX, *this);
  DDX_CBIndexKeep(pDX, IDC_DIRECTION, m_nDirection);
  // The feed mode list's index is stored in m_bSendFeedCorrection. Item kFeedUser is therefore
  // kept as 1, not as a plain true or false.
  DDX_CBIndexKeep(pDX, IDC_FEED_MODE, m_bSendFeedCorrection);
  DDX_Text(pDX, IDC_FEED_VALUE, m_nFeedCorrection);
  DDV_MinMaxInt(pDX, m_nFeedCorrection, -9999, 9999);
  DDX_CBIndexKeep(pDX, IDC_PRE_HEATER_MODE, m_nPreHeaterMode);
  DDX_Text(pDX, IDC_PRE_HEATER_VALUE, m_nPreHeater);
  // A heater value outside the object's own limits fails validation, and OnOK then returns without
  // changes.
  DDV_MinMaxInt(pDX, m_nPreHeater, limits.m_nPreHeaterLowerLimit, limits.m_nPreHeaterUpperLimit);
  DDX_CBIndexKeep(pDX, IDC_PRINT_HEATER_MODE, m_nPrintHeaterMode);
  DDX_Text(pDX, IDC_PRINT_HEATER_VALUE, m_nPrintHeater);
  DDV_MinMaxInt(pDX, m_nPrintHeater, limits.m_nPrintHeaterLowerLimit, limits.m_nPrintHeaterUpperLimit);
  DDX_CBIndexKeep(pDX, IDC_POST_HEATER_MODE, m_nPostHeaterMode);
  DDX_Text(pDX, IDC_POST_HEATER_VALUE, m_nPostHeater);
  DDV_MinMaxInt(pDX, m_nPostHeater, limits.m_nPostHeaterLowerLimit, limits.m_nPostHeaterUpperLimit);
  DDX_CBIndexKeep(pDX, IDC_WEAVE, m_nWaveIndex);
  DDX_Check(pDX, IDC_AVOID_GAP, m_bAvoidGapBetweenJobs);
  // The vacuum list is paired with kVacuumValues, so a list item maps to its entry there. Item 0
  // ("Panel") corresponds to -1.
  DDX_CBValue(pDX, IDC_VACUUM_MODE, m_nVacuum, kVacuumValues);
  DDX_CBIndexKeep(pDX, IDC_REFRESH, m_nRefreshLevel);
  DDX_Text(pDX, IDC_BAND_ADJUST, m_nBandAdjust);
  DDV_MinMaxInt(pDX, m_nBandAdjust, -255, 255);
}

BOOL CPrPgStrObMimakiSWJ320EA::OnInitDialog() {
  const CStrObMimakiSWJ320EA& object = *m_pStrOb;
  FillQualityList(MakeQualityList(object.m_strPassList, kHighSpeedFrom1000, QualityValue::EntryNumber, GetLanguage()));
  CMimakiQPage::OnInitDialog();
  ShowDotSizes(m_nDotSize);
  SetSpinRange(IDC_OVERPRINT_SPIN, 1, 9);
  // The labels show the same bounds that DoDataExchange enforces.
  SetControlText(IDC_PRE_HEATER_VALUE_RANGE, RangeText(object.m_nPreHeaterLowerLimit, object.m_nPreHeaterUpperLimit));
  SetControlText(IDC_PRINT_HEATER_VALUE_RANGE,
                 RangeText(object.m_nPrintHeaterLowerLimit, object.m_nPrintHeaterUpperLimit));
  SetControlText(IDC_POST_HEATER_VALUE_RANGE,
                 RangeText(object.m_nPostHeaterLowerLimit, object.m_nPostHeaterUpperLimit));
  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMimakiSWJ320EA::UpdateControlStates() {
  // Two separate calls, one for the overprint check rules and one for the mode-list rules.
  ApplyRules(kOverprintRules);
  ApplyRules(kModeRules);
}

void CPrPgStrObMimakiSWJ320EA::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMimakiSWJ320EA& object = *m_pStrOb;

  kvx::ChangeJournal journal;
  // This call passes a second format, so high-speed pass counts are written with the "HiSpeed"
  // text.
  JournalPasses(journal, object.m_nQuality, m_nQuality, kHighSpeedFrom1000, L"%d Pass\n", L"%d Pass HiSpeed\n");
  JournalDotSize(journal, object, *this);
  JournalOverprint(journal, object, *this);
  JournalFeedCorrection(journal, object, *this);
  // The changed direction is journaled by its name from kDirectionNames.
  journal.Choice(L"PrintDirection %s\n", object.m_nDirection != m_nDirection, NameOf(kDirectionNames, m_nDirection));
  journal.Number(L"nWave %d\n", object.m_nWaveIndex, m_nWaveIndex);
  journal.Flag(L"m_bAvoidGapBetweenJobs %s\n", object.m_bAvoidGapBetweenJobs, m_bAvoidGapBetweenJobs);
  // Vacuum is journaled as its stored value, so "Panel" appears as -1.
  journal.Number(L"m_nVacuum %d\n", object.m_nVacuum, m_nVacuum);
  journal.Number(L"m_nRefreshLevel %d\n", object.m_nRefreshLevel, m_nRefreshLevel);
  journal.Number(L"m_nPreHeaterMode %d\n", object.m_nPreHeaterMode, m_nPreHeaterMode);
  journal.Number(L"m_nPreHeater %d\n", object.m_nPreHeater, m_nPreHeater);
  journal.Number(L"m_nPrintHeaterMode %d\n", object.m_nPrintHeaterMode, m_nPrintHeaterMode);
  journal.Number(L"m_nPrintHeater %d\n", object.m_nPrintHeater, m_nPrintHeater);
  journal.Number(L"m_nPostHeaterMode %d\n", object.m_nPostHeaterMode, m_nPostHeaterMode);
  journal.Number(L"m_nPostHeater %d\n", object.m_nPostHeater, m_nPostHeater);
  journal.Number(L"m_nBandAdjust %d\n", object.m_nBandAdjust, m_nBandAdjust);
  // Committed before the write-back, because each entry compares the object's previous value with
  // the edited one.
  CommitJournal(journal, object.m_strJournal);

  object.m_nQuality = m_nQuality;
  object.m_nDotSize = m_nDotSize;
  CopyOverprint(object, *this);
  object.m_nDirection = m_nDirection;
  CopyFeedCorrection(object, *this);
  object.m_nPreHeaterMode = m_nPreHeaterMode;
  object.m_nPreHeater = m_nPreHeater;
  object.m_nPrintHeaterMode = m_nPrintHeaterMode;
  object.m_nPrintHeater = m_nPrintHeater;
  object.m_nPostHeaterMode = m_nPostHeaterMode;
  object.m_nPostHeater = m_nPostHeater;
  object.m_nWaveIndex = m_nWaveIndex;
  object.m_bAvoidGapBetweenJobs = m_bAvoidGapBetweenJobs;
  object.m_nVacuum = m_nVacuum;
  object.m_nRefreshLevel = m_nRefreshLevel;
  object.m_nBandAdjust = m_nBandAdjust;

  CMimakiQPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiSWJ320EA, CStrObMimakiSWJ320EA, 0)
