/*
 * Edits a Seiko device object's front, print and rear heaters, print direction, feed correction
 * and the flags for sending the feed adjustment and moving media full width. The object decides
 * what the page shows: its model may relabel the heaters, its show flags hide the heater group or
 * the full-width box, and its per-heater minimum and maximum set both the spins and the
 * validation. The constructor copies values into fields, DoDataExchange exchanges and checks them,
 * OnInitDialog adjusts labels, visibility and spins, and OnOK journals each change against the old
 * values before writing the fields back.
 */
#include <kvxspooldata/pages/okiseiko/PrPgStrObSeikoHP.h>

#include <kvxspooldata/devices/okiseiko/StrObSeikoHP.h>
#include <kvxspooldata/pages/PageFactory.h>
#include <kvxspooldata/platform/StringTable.h>

#include "pages/okiseiko/OkiSeikoPageSupport.h"

using kvx::okiseiko::DirectionIndex;
using kvx::okiseiko::DirectionName;
using kvx::okiseiko::StoreFlag;

namespace {

using Page = CPrPgStrObSeikoHP;

// The string table's names of model 2's heaters: pre, print, after.
constexpr int kPreHeaterName = 20741;
constexpr int kPrintHeaterName = 20743;
constexpr int kAfterHeaterName = 20744;

// Each control here is shown or hidden together by the object's heater show flag in OnInitDialog.
constexpr int kHeaterControls[] = {
    Page::IDC_HEATER_GROUP,      Page::IDC_FRONT_HEATER,      Page::IDC_FRONT_HEATER_TEMP,
    Page::IDC_FRONT_HEATER_SPIN, Page::IDC_FRONT_HEATER_UNIT, Page::IDC_PRINT_HEATER,
    Page::IDC_PRINT_HEATER_TEMP, Page::IDC_PRINT_HEATER_SPIN, Page::IDC_PRINT_HEATER_UNIT,
    Page::IDC_REAR_HEATER,       Page::IDC_REAR_HEATER_TEMP,  Page::IDC_REAR_HEATER_SPIN,
    Page::IDC_REAR_HEATER_UNIT,
};

}  // namespace

CPrPgStrObSeikoHP::CPrPgStrObSeikoHP(CStrObSeikoHP* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Replacing),
      m_nDirection(DirectionIndex(object->m_bBidirectional)),
      m_bFrontHeater(object->m_bFrontHeater),
      m_nFrontHeaterTemp(object->m_nFrontHeaterTemp),
      m_bPrintHeater(object->m_bPrintHeater),
      m_nPrintHeaterTemp(object->m_nPrintHeaterTemp),
      m_bRearHeater(object->m_bRearHeater),
      m_nRearHeaterTemp(object->m_nRearHeaterTemp),
      m_nFeedCorrection(object->m_nFeedCorrection),
      m_bSendFeedAdjust(object->m_bSendFeedAdjust),
      m_bMoveFullWidth(object->m_bMoveFullWidth),
      m_pStrOb(object) {}

void CPrPgStrObSeikoHP::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  // The heater limits come from the object rather than from constants, so they can differ per
  // device.
  const CStrObSeikoHP& object = *m_pStrOb;
  // Hidden heaters keep their values unchecked.
  const bool heatersShown = object.m_bShowHeaters != 0;
  DDX_Check(pDX, IDC_FRONT_HEATER, m_bFrontHeater);
  DDX_Text(pDX, IDC_FRONT_HEATER_TEMP, m_nFrontHeaterTemp);
  // A hidden field cannot be seen or corrected, so checking it would block OK with no way out; its
  // value is still exchanged and stored.
  if (heatersShown) DDV_MinMaxInt(pDX, m_nFrontHeaterTemp, object.m_nFrontHeaterMin, object.m_nFrontHeaterMax);
  DDX_Check(pDX, IDC_PRINT_HEATER, m_bPrintHeater);
  DDX_Text(pDX, IDC_PRINT_HEATER_TEMP, m_nPrintHeaterTemp);
  if (heatersShown) DDV_MinMaxInt(pDX, m_nPrintHeaterTemp, object.m_nPrintHeaterMin, object.m_nPrintHeaterMax);
  DDX_Check(pDX, IDC_REAR_HEATER, m_bRearHeater);
  DDX_Text(pDX, IDC_REAR_HEATER_TEMP, m_nRearHeaterTemp);
  if (heatersShown) DDV_MinMaxInt(pDX, m_nRearHeaterTemp, object.m_nRearHeaterMin, object.m_nRearHeaterMax);
  // The direction is exchanged as the radio index built from the stored flag in the constructor.
  DDX_Radio(pDX, IDC_UNIDIRECTIONAL, m_nDirection);
  DDX_Text(pDX, IDC_FEED_CORRECTION, m_nFeedCorrection);
  DDV_MinMaxInt(pDX, m_nFeedCorrection, kMinFeedCorrection, kMaxFeedCorrection);
  DDX_Check(pDX, IDC_MOVE_FULL_WIDTH, m_bMoveFullWidth);
  DDX_Check(pDX, IDC_SEND_FEED_ADJUST, m_bSendFeedAdjust);
}

BOOL CPrPgStrObSeikoHP::OnInitDialog() {
  COVUIPropertyPage::OnInitDialog();
  const CStrObSeikoHP& object = *m_pStrOb;
  // Only this model gets the pre, print and after names from the string table; other models keep
  // the dialog's own heater labels.
  if (object.m_nModel == kPreAndAfterHeaterModel) {
    SetControlText(IDC_FRONT_HEATER, kvx::LoadString(kPreHeaterName, GetLanguage()));
    SetControlText(IDC_PRINT_HEATER, kvx::LoadString(kPrintHeaterName, GetLanguage()));
    SetControlText(IDC_REAR_HEATER, kvx::LoadString(kAfterHeaterName, GetLanguage()));
  }
  // Hiding happens after relabelling, so a hidden group still carries the right names if it is
  // shown again.
  for (int id : kHeaterControls) ShowControl(id, object.m_bShowHeaters != 0);
  // Hiding the full-width box does not stop its value from being exchanged, journalled and stored.
  ShowControl(IDC_MOVE_FULL_WIDTH, object.m_bShowFullWidth != 0);
  SetSpinRange(IDC_FEED_CORRECTION_SPIN, kMinFeedCorrection, kMaxFeedCorrection);
  // The spins get the object's ranges even while hidden, matching the checks made when the heaters
  // are shown.
  SetSpinRange(IDC_FRONT_HEATER_SPIN, object.m_nFrontHeaterMin, object.m_nFrontHeaterMax);
  SetSpinRange(IDC_PRINT_HEATER_SPIN, object.m_nPrintHeaterMin, object.m_nPrintHeaterMax);
  SetSpinRange(IDC_REAR_HEATER_SPIN, object.m_nRearHeaterMin, object.m_nRearHeaterMax);
  return TRUE;
}

void CPrPgStrObSeikoHP::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObSeikoHP& object = *m_pStrOb;

  kvx::ChangeJournal journal;
  // Compared as radio indexes, as in the constructor, so a stored flag of 2 with button 1 chosen
  // logs nothing.
  journal.Choice(L"Direction = %s\r\n", m_nDirection != DirectionIndex(object.m_bBidirectional),
                 DirectionName(m_nDirection));
  // Each temperature and its on/off flag get separate lines, and every line compares against the
  // object's old value, so the journal is committed before any write-back.
  journal.Number(L"Front Heater temp= %d\r\n", object.m_nFrontHeaterTemp, m_nFrontHeaterTemp);
  journal.Flag(L"Front Heater = %s\r\n", object.m_bFrontHeater, m_bFrontHeater);
  journal.Number(L"Print Heater temp= %d\r\n", object.m_nPrintHeaterTemp, m_nPrintHeaterTemp);
  journal.Flag(L"Print Heater = %s\r\n", object.m_bPrintHeater, m_bPrintHeater);
  journal.Number(L"Rear Heater temp= %d\r\n", object.m_nRearHeaterTemp, m_nRearHeaterTemp);
  journal.Flag(L"Rear Heater = %s\r\n", object.m_bRearHeater, m_bRearHeater);
  journal.Number(L"FeedAdjust = %d\r\n", object.m_nFeedCorrection, m_nFeedCorrection);
  journal.Flag(L"Send FeedAdjust = %s\r\n", object.m_bSendFeedAdjust, m_bSendFeedAdjust);
  journal.Flag(L"MoveMediaFullWidth = %s\r\n", object.m_bMoveFullWidth, m_bMoveFullWidth);
  CommitJournal(journal, object.m_strJournal);

  // Flags go through StoreFlag so an unchanged nonzero value is kept as stored, while the numbers
  // are assigned outright.
  StoreFlag(object.m_bBidirectional, m_nDirection);
  object.m_nFrontHeaterTemp = m_nFrontHeaterTemp;
  StoreFlag(object.m_bFrontHeater, m_bFrontHeater);
  object.m_nPrintHeaterTemp = m_nPrintHeaterTemp;
  StoreFlag(object.m_bPrintHeater, m_bPrintHeater);
  object.m_nRearHeaterTemp = m_nRearHeaterTemp;
  StoreFlag(object.m_bRearHeater, m_bRearHeater);
  object.m_nFeedCorrection = m_nFeedCorrection;
  StoreFlag(object.m_bSendFeedAdjust, m_bSendFeedAdjust);
  StoreFlag(object.m_bMoveFullWidth, m_bMoveFullWidth);
  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObSeikoHP, CStrObSeikoHP, 0)
