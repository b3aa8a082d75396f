/*
 * Edits the heater, weave, head-movement, drying, print-count and media-sending settings of a
 * CStrObMutohValuejet object. The constructor copies fifteen values. The air heater's controls are
 * shown and exchanged only when the object allows an air heater. The Send Heater Values switch
 * gates every heater switch, and each switch gates its temperature. OnOK keeps an unlisted weave
 * choice, journals the changes, and then writes all fifteen values back.
 */
#include <kvxspooldata/pages/mutoh/PrPgStrObMutohValuejet.h>

#include <kvxspooldata/devices/mutoh/StrObMutohValuejet.h>
#include <kvxspooldata/pages/PageFactory.h>
#include <kvxspooldata/services/StringServices.h>

#include "pages/mutoh/MutohPageSupport.h"

#include <array>
#include <climits>
#include <limits>
#include <vector>

using kvx::mutoh::ChosenOr;

namespace {

using Page = CPrPgStrObMutohValuejet;

// The heater switches with the temperatures they enable; the air heater last.
constexpr std::array<std::array<int, 2>, 4> kHeaterRows = {{
    {Page::IDC_HEATER1, Page::IDC_HEATER1_TEMP},
    {Page::IDC_HEATER2, Page::IDC_HEATER2_TEMP},
    {Page::IDC_HEATER3, Page::IDC_HEATER3_TEMP},
    {Page::IDC_AIR_HEATER, Page::IDC_AIR_HEATER_TEMP},
}};

// The weave names come from splitting CStrObMutohValuejet::kWeaveList on ";", one name per list
// entry, in order.
std::vector<CStringW> WeaveNames() {
  CStringList names;
  Split(CStrObMutohValuejet::kWeaveList, L";", &names, 0);
  return {names.begin(), names.end()};
}

}  // namespace

// Each member starts from the object's value, including the air heater values that a printer
// without one never exchanges.
CPrPgStrObMutohValuejet::CPrPgStrObMutohValuejet(CStrObMutohValuejet* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Accumulating),
      m_bSendHeaterValues(object->m_bSendHeaterValues),
      m_bHeater1On(object->m_bHeater1On),
      m_nHeater1Temp(object->m_nHeater1Temp),
      m_bHeater2On(object->m_bHeater2On),
      m_nHeater2Temp(object->m_nHeater2Temp),
      m_bHeater3On(object->m_bHeater3On),
      m_nHeater3Temp(object->m_nHeater3Temp),
      m_bAirHeaterOn(object->m_bAirHeaterOn),
      m_nAirHeaterTemp(object->m_nAirHeaterTemp),
      m_nInterlace(object->m_nInterlace),
      m_bUseMoveHead(object->m_bUseMoveHead),
      m_nHeadMovement(object->m_nHeadMovement),
      m_dDryTime(object->m_dDryTime),
      m_nPrintCount(object->m_nPrintCount),
      m_bSendMedia(object->m_bSendMedia),
      m_pStrOb(object) {}

void CPrPgStrObMutohValuejet::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_SEND_HEATER_VALUES, m_bSendHeaterValues);
  DDX_Check(pDX, IDC_HEATER1, m_bHeater1On);
  DDX_Text(pDX, IDC_HEATER1_TEMP, m_nHeater1Temp);
  DDV_MinMaxInt(pDX, m_nHeater1Temp, 0, INT_MAX);
  DDX_Check(pDX, IDC_HEATER2, m_bHeater2On);
  DDX_Text(pDX, IDC_HEATER2_TEMP, m_nHeater2Temp);
  DDV_MinMaxInt(pDX, m_nHeater2Temp, 0, INT_MAX);
  DDX_Check(pDX, IDC_HEATER3, m_bHeater3On);
  DDX_Text(pDX, IDC_HEATER3_TEMP, m_nHeater3Temp);
  DDV_MinMaxInt(pDX, m_nHeater3Temp, 0, INT_MAX);
  // A printer without an air heater has neither its controls nor its values.
  if (m_pStrOb->m_bAirHeaterAllowed) {
    // Without an air heater these members keep the object's values, so OnOK writes them back
    // unchanged and the journal records no change for them.
    DDX_Check(pDX, IDC_AIR_HEATER, m_bAirHeaterOn);
    DDX_Text(pDX, IDC_AIR_HEATER_TEMP, m_nAirHeaterTemp);
    DDV_MinMaxInt(pDX, m_nAirHeaterTemp, 0, INT_MAX);
  }
  DDX_CBIndex(pDX, IDC_WEAVE, m_nInterlace);
  DDX_Check(pDX, IDC_USE_MOVE_HEAD, m_bUseMoveHead);
  DDX_Text(pDX, IDC_HEAD_MOVEMENT, m_nHeadMovement);
  DDV_MinMaxInt(pDX, m_nHeadMovement, 0, INT_MAX);
  DDX_Text(pDX, IDC_DRYTIME, m_dDryTime);
  // The dry time may be any non-negative real number; the head movement, print count and
  // temperatures may be any non-negative whole number.
  DDV_MinMaxDouble(pDX, m_dDryTime, 0.0, std::numeric_limits<double>::max());
  DDX_Text(pDX, IDC_PRINT_COUNT, m_nPrintCount);
  DDV_MinMaxInt(pDX, m_nPrintCount, 0, INT_MAX);
  DDX_Check(pDX, IDC_SEND_MEDIA, m_bSendMedia);
}

BOOL CPrPgStrObMutohValuejet::OnInitDialog() {
  // The weave list is filled before the base initialisation runs, so it holds its entries when the
  // base initialisation runs.
  SetComboItems(IDC_WEAVE, WeaveNames());
  COVUIPropertyPage::OnInitDialog();
  const BOOL airHeater = m_pStrOb->m_bAirHeaterAllowed != 0;
  // The air heater's switch, temperature and unit label are hidden together when the object does
  // not allow one.
  for (int id : {IDC_AIR_HEATER, IDC_AIR_HEATER_TEMP, IDC_AIR_HEATER_UNIT}) ShowControl(id, airHeater);
  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMutohValuejet::OnControlChanged(int id) {
  // Any check box may be a master or a row switch, so each one triggers a full recompute.
  if (kvx::mutoh::IsCheckBox(*this, id)) UpdateControlStates();
}

void CPrPgStrObMutohValuejet::UpdateControlStates() {
  const BOOL heaters = IsDlgButtonChecked(IDC_SEND_HEATER_VALUES);
  // The air heater row is processed like the others even when its controls are hidden.
  for (const auto& [check, temperature] : kHeaterRows) {
    EnableControl(check, heaters);
    // A temperature is editable only while both the master switch and its own heater switch are
    // checked.
    EnableControl(temperature, heaters && IsDlgButtonChecked(check));
  }
  // The head-movement field depends only on its own switch, not on the heater master.
  EnableControl(IDC_HEAD_MOVEMENT, IsDlgButtonChecked(IDC_USE_MOVE_HEAD));
}

void CPrPgStrObMutohValuejet::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMutohValuejet& object = *m_pStrOb;
  // With no weave selected, the stored interlace is kept before the journal compares it.
  m_nInterlace = ChosenOr(m_nInterlace, object.m_nInterlace);

  kvx::ChangeJournal journal;
  journal.Flag(L"UseHeater1 %s\n", object.m_bHeater1On, m_bHeater1On);
  journal.Flag(L"UseHeater2 %s\n", object.m_bHeater2On, m_bHeater2On);
  journal.Flag(L"UseHeater3 %s\n", object.m_bHeater3On, m_bHeater3On);
  journal.Flag(L"AirHeater %s\n", object.m_bAirHeaterOn, m_bAirHeaterOn);
  journal.Number(L"UseHeater1 temp= %d\n", object.m_nHeater1Temp, m_nHeater1Temp);
  journal.Number(L"UseHeater2 temp= %d\n", object.m_nHeater2Temp, m_nHeater2Temp);
  journal.Number(L"UseHeater3 temp= %d\n", object.m_nHeater3Temp, m_nHeater3Temp);
  journal.Number(L"AirHeater temp= %d\n", object.m_nAirHeaterTemp, m_nAirHeaterTemp);
  // The master switch is logged after the heater lines, although it gates them on the page.
  journal.Flag(L"Send Heater Values =%s\n", object.m_bSendHeaterValues, m_bSendHeaterValues);
  journal.Choice(L"Weave %s\n", m_nInterlace != object.m_nInterlace, ChoiceText(IDC_WEAVE, m_nInterlace));
  // The head movement is logged as text through Choice, and only when it changed.
  journal.Choice(L"Head Movement%s\n", m_nHeadMovement != object.m_nHeadMovement, ToString(m_nHeadMovement));
  journal.Flag(L"Use Weave%s\n", object.m_bUseMoveHead, m_bUseMoveHead);
  // The dry time is shown as the number it is (2.5, not 2).
  journal.Choice(L"DryTime %s\n", m_dDryTime != object.m_dDryTime, ToString(m_dDryTime));
  // The print count and media switch are journaled with the same old-then-new argument order as
  // the other lines.
  journal.Number(L"PrintCount %d\n", object.m_nPrintCount, m_nPrintCount);
  journal.Flag(L"Send Media %s\n", object.m_bSendMedia, m_bSendMedia);
  // The commit comes before the copy-back, so the comparisons used the old values.
  CommitJournal(journal, object.m_strJournal);

  object.m_bSendHeaterValues = m_bSendHeaterValues;
  object.m_bHeater1On = m_bHeater1On;
  object.m_nHeater1Temp = m_nHeater1Temp;
  object.m_bHeater2On = m_bHeater2On;
  object.m_nHeater2Temp = m_nHeater2Temp;
  object.m_bHeater3On = m_bHeater3On;
  object.m_nHeater3Temp = m_nHeater3Temp;
  object.m_bAirHeaterOn = m_bAirHeaterOn;
  object.m_nAirHeaterTemp = m_nAirHeaterTemp;
  object.m_nInterlace = m_nInterlace;
  object.m_bUseMoveHead = m_bUseMoveHead;
  object.m_nHeadMovement = m_nHeadMovement;
  object.m_dDryTime = m_dDryTime;
  object.m_nPrintCount = m_nPrintCount;
  object.m_bSendMedia = m_bSendMedia;

  // The base OnOK runs after all fifteen fields are stored.
  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMutohValuejet, CStrObMutohValuejet, 0)
