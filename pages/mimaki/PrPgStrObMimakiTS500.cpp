/*
 * Edits the media, heater and quality settings of a CStrObMimakiTS500 object. The constructor
 * copies sixteen values from the object. DoDataExchange binds each value to a combo index or a
 * range-checked edit field. UpdateControlStates applies kModeRules to tie each edit field to its
 * mode list. OnOK rejects invalid input, journals every value as a number, and then copies all
 * sixteen back into the object before the base OnOK runs.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiTS500.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiTS500.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mimaki/MimakiQPageParts.h"

using namespace kvx::mimaki;

namespace {

// "User" in every mode list of the page.
constexpr int kUser = 1;

// Each row names an edit field, the mode combo that governs it, and the mode index kUser;
// ApplyRules in UpdateControlStates is the only reader. The direction, dot size, ink layers and
// refresh lists have no rule.
constexpr ModeRule kModeRules[] = {
    {Id::IDC_FEED_VALUE, Id::IDC_FEED_MODE, kUser},
    {Id::IDC_FEED_SPEED, Id::IDC_FEED_SPEED_MODE, kUser},
    {Id::IDC_DRYTIME, Id::IDC_DRYTIME_MODE, kUser},
    {Id::IDC_PRINT_HEATER_VALUE, Id::IDC_PRINT_HEATER_MODE, kUser},
    {Id::IDC_POST_HEATER_VALUE, Id::IDC_POST_HEATER_MODE, kUser},
    {Id::IDC_POST2_HEATER_VALUE, Id::IDC_POST2_HEATER_MODE, kUser},
};

}  // namespace

// Every page member starts from the object's current value, so a page closed without OK leaves the
// object as it was.
CPrPgStrObMimakiTS500::CPrPgStrObMimakiTS500(CStrObMimakiTS500* object)
    : CMimakiQPage(IDD),
      m_nDotSize(object->m_nDotSize),
      m_nDirection(object->m_nDirection),
      m_nMediaFeedMode(object->m_nMediaFeedMode),
      m_nMediaFeedValue(object->m_nMediaFeedValue),
      m_nInkLayers(object->m_nInkLayers),
      m_nFeedSpeedMode(object->m_nFeedSpeedMode),
      m_nFeedSpeedValue(object->m_nFeedSpeedValue),
      m_nDryTimeMode(object->m_nDryTimeMode),
      m_dDryTimeValue(object->m_dDryTimeValue),
      m_nRefreshLevel(object->m_nRefreshLevel),
      m_nPrintHeaterMode(object->m_nPrintHeaterMode),
      m_nPrintHeaterValue(object->m_nPrintHeaterValue),
      m_nPost1HeaterMode(object->m_nPost1HeaterMode),
      m_nPost1HeaterValue(object->m_nPost1HeaterValue),
      m_nPost2HeaterMode(object->m_nPost2HeaterMode),
      m_nPost2HeaterValue(object->m_nPost2HeaterValue),
      m_pStrOb(object) {}

// The DDV checks act only while saving, and a failure makes UpdateData(TRUE) return FALSE. For
// example, 65 is accepted for post heater 2 (20 to 70) but rejected for post heater 1 (20 to 60).
void CPrPgStrObMimakiTS500::DoDataExchange(CDataExchange* pDX) {
  CMimakiQPage::DoDataExchange(pDX);
  DDX_CBIndexKeep(pDX, IDC_DIRECTION, m_nDirection);
  DDX_CBIndexKeep(pDX, IDC_DOTSIZE, m_nDotSize);
  DDX_CBIndexKeep(pDX, IDC_FEED_MODE, m_nMediaFeedMode);
  DDX_Text(pDX, IDC_FEED_VALUE, m_nMediaFeedValue);
  // The feed correction may be negative, from -9999 up to 9999.
  DDV_MinMaxInt(pDX, m_nMediaFeedValue, -9999, 9999);
  DDX_CBIndexKeep(pDX, IDC_INK_LAYERS, m_nInkLayers);
  DDX_CBIndexKeep(pDX, IDC_FEED_SPEED_MODE, m_nFeedSpeedMode);
  DDX_Text(pDX, IDC_FEED_SPEED, m_nFeedSpeedValue);
  // The feed speed must lie in 10 to 200, so 0 or an empty value fails validation.
  DDV_MinMaxInt(pDX, m_nFeedSpeedValue, 10, 200);
  DDX_CBIndexKeep(pDX, IDC_DRYTIME_MODE, m_nDryTimeMode);
  DDX_Text(pDX, IDC_DRYTIME, m_dDryTimeValue);
  // The dry time is a real number from 0.0 to 25.4, so a value such as 12.7 passes.
  DDV_MinMaxDouble(pDX, m_dDryTimeValue, 0.0, 25.4);
  DDX_CBIndexKeep(pDX, IDC_REFRESH, m_nRefreshLevel);
  DDX_CBIndexKeep(pDX, IDC_PRINT_HEATER_MODE, m_nPrintHeaterMode);
  DDX_Text(pDX, IDC_PRINT_HEATER_VALUE, m_nPrintHeaterValue);
  DDV_MinMaxInt(pDX, m_nPrintHeaterValue, 20, 60);
  DDX_CBIndexKeep(pDX, IDC_POST_HEATER_MODE, m_nPost1HeaterMode);
  DDX_Text(pDX, IDC_POST_HEATER_VALUE, m_nPost1HeaterValue);
  DDV_MinMaxInt(pDX, m_nPost1HeaterValue, 20, 60);
  DDX_CBIndexKeep(pDX, IDC_POST2_HEATER_MODE, m_nPost2HeaterMode);
  DDX_Text(pDX, IDC_POST2_HEATER_VALUE, m_nPost2HeaterValue);
  DDV_MinMaxInt(pDX, m_nPost2HeaterValue, 20, 70);
}

// The base initialisation fills the controls before UpdateControlStates reads the mode lists to
// set the enabling.
BOOL CPrPgStrObMimakiTS500::OnInitDialog() {
  CMimakiQPage::OnInitDialog();
  UpdateControlStates();
  return TRUE;
}

// This is called from OnInitDialog; the mode rules are the only enabling logic on this page.
void CPrPgStrObMimakiTS500::UpdateControlStates() { ApplyRules(kModeRules); }

void CPrPgStrObMimakiTS500::OnOK() {
  // Invalid input leaves the object and its journal untouched.
  if (!UpdateData(TRUE)) return;
  CStrObMimakiTS500& object = *m_pStrOb;

  // Each line compares the stored value with the edited one before the copy-back below overwrites
  // the stored value.
  kvx::ChangeJournal journal;
  journal.Number(L"%d m_nDotSize\n", object.m_nDotSize, m_nDotSize);
  journal.Number(L"%d m_nDirection\n", object.m_nDirection, m_nDirection);
  journal.Number(L"%d m_nMediaFeedMode\n", object.m_nMediaFeedMode, m_nMediaFeedMode);
  journal.Number(L"%d m_nMediaFeedValue\n", object.m_nMediaFeedValue, m_nMediaFeedValue);
  journal.Number(L"%d m_nInkLayers\n", object.m_nInkLayers, m_nInkLayers);
  journal.Number(L"%d m_nFeedSpeedMode\n", object.m_nFeedSpeedMode, m_nFeedSpeedMode);
  journal.Number(L"%d m_nFeedSpeedValue\n", object.m_nFeedSpeedValue, m_nFeedSpeedValue);
  journal.Number(L"%d m_nDryTimeMode\n", object.m_nDryTimeMode, m_nDryTimeMode);
  // The dry time is journaled with two decimals, so 2.5 appears as "2.50 m_dDryTimeValue".
  journal.Real(L"%1.2f m_dDryTimeValue\n", object.m_dDryTimeValue, m_dDryTimeValue);
  journal.Number(L"%d m_nRefreshLevel\n", object.m_nRefreshLevel, m_nRefreshLevel);
  // The heater modes are journaled before the heater values, while the copy-back pairs each mode
  // with its value; the two orders are independent.
  journal.Number(L"%d m_nPrintHeaterMode\n", object.m_nPrintHeaterMode, m_nPrintHeaterMode);
  journal.Number(L"%d m_nPost1HeaterMode\n", object.m_nPost1HeaterMode, m_nPost1HeaterMode);
  journal.Number(L"%d m_nPost2HeaterMode\n", object.m_nPost2HeaterMode, m_nPost2HeaterMode);
  journal.Number(L"%d m_nPrintHeaterValue\n", object.m_nPrintHeaterValue, m_nPrintHeaterValue);
  journal.Number(L"%d m_nPost1HeaterValue\n", object.m_nPost1HeaterValue, m_nPost1HeaterValue);
  journal.Number(L"%d m_nPost2HeaterValue\n", object.m_nPost2HeaterValue, m_nPost2HeaterValue);
  // The journal is committed before any field changes, so it still sees the old values.
  CommitJournal(journal, object.m_strJournal);

  object.m_nDotSize = m_nDotSize;
  object.m_nDirection = m_nDirection;
  object.m_nMediaFeedMode = m_nMediaFeedMode;
  object.m_nMediaFeedValue = m_nMediaFeedValue;
  object.m_nInkLayers = m_nInkLayers;
  object.m_nFeedSpeedMode = m_nFeedSpeedMode;
  object.m_nFeedSpeedValue = m_nFeedSpeedValue;
  object.m_nDryTimeMode = m_nDryTimeMode;
  object.m_dDryTimeValue = m_dDryTimeValue;
  object.m_nRefreshLevel = m_nRefreshLevel;
  object.m_nPrintHeaterMode = m_nPrintHeaterMode;
  object.m_nPrintHeaterValue = m_nPrintHeaterValue;
  object.m_nPost1HeaterMode = m_nPost1HeaterMode;
  object.m_nPost1HeaterValue = m_nPost1HeaterValue;
  object.m_nPost2HeaterMode = m_nPost2HeaterMode;
  object.m_nPost2HeaterValue = m_nPost2HeaterValue;

  // The base OnOK runs only after all sixteen fields are stored.
  CMimakiQPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiTS500, CStrObMimakiTS500, 0)
