/*
 * Edits one OKI device object's print direction, full-width media move, feed correction and three
 * heater temperatures. The constructor copies the object's values into page fields, and
 * DoDataExchange moves them between controls and fields, checking each number against its limits.
 * OnOK validates, records each changed setting in a change journal measured against the object's
 * old values, and only then writes the fields back. The page keeps the object pointer and
 * dereferences it in OnOK, so the object must outlive the page.
 */
#include <kvxspooldata/pages/okiseiko/PrPgStrObOKI.h>

#include <kvxspooldata/devices/okiseiko/StrObOKI.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/okiseiko/OkiSeikoPageSupport.h"

using kvx::okiseiko::DirectionIndex;
using kvx::okiseiko::DirectionName;
using kvx::okiseiko::StoreFlag;

// The direction is stored as a flag but shown as a radio index, so a stored flag of 2 starts the
// page on button 1.
CPrPgStrObOKI::CPrPgStrObOKI(CStrObOKI* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Replacing),
      m_nDirection(DirectionIndex(object->m_bBidirectional)),
      m_bMoveFullWidth(object->m_bMoveFullWidth),
      m_nFeedCorrection(object->m_nFeedCorrection),
      m_nPreHeaterTemp(object->m_nPreHeaterTemp),
      m_nPrintHeaterTemp(object->m_nPrintHeaterTemp),
      m_nAfterHeaterTemp(object->m_nAfterHeaterTemp),
      m_pStrOb(object) {}

void CPrPgStrObOKI::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_UNIDIRECTIONAL, m_nDirection);
  DDX_Check(pDX, IDC_MOVE_FULL_WIDTH, m_bMoveFullWidth);
  DDX_Text(pDX, IDC_FEED_CORRECTION, m_nFeedCorrection);
  // The same limits are given to the spin in OnInitDialog, so the arrows never offer a value this
  // check would reject.
  DDV_MinMaxInt(pDX, m_nFeedCorrection, kMinFeedCorrection, kMaxFeedCorrection);
  DDX_Text(pDX, IDC_PRE_HEATER, m_nPreHeaterTemp);
  DDV_MinMaxInt(pDX, m_nPreHeaterTemp, kMinHeaterTemp, kMaxHeaterTemp);
  DDX_Text(pDX, IDC_PRINT_HEATER, m_nPrintHeaterTemp);
  DDV_MinMaxInt(pDX, m_nPrintHeaterTemp, kMinHeaterTemp, kMaxHeaterTemp);
  DDX_Text(pDX, IDC_AFTER_HEATER, m_nAfterHeaterTemp);
  DDV_MinMaxInt(pDX, m_nAfterHeaterTemp, kMinHeaterTemp, kMaxHeaterTemp);
}

BOOL CPrPgStrObOKI::OnInitDialog() {
  COVUIPropertyPage::OnInitDialog();
  SetSpinRange(IDC_FEED_CORRECTION_SPIN, kMinFeedCorrection, kMaxFeedCorrection);
  for (int spin : {IDC_PRE_HEATER_SPIN, IDC_PRINT_HEATER_SPIN, IDC_AFTER_HEATER_SPIN}) {
    SetSpinRange(spin, kMinHeaterTemp, kMaxHeaterTemp);
  }
  return TRUE;
}

void CPrPgStrObOKI::OnOK() {
  // When validation fails the object is left untouched and the base OnOK is skipped.
  if (!UpdateData(TRUE)) return;
  CStrObOKI& object = *m_pStrOb;
  // Compared as radio indexes, so a stored flag of 2 with button 1 still chosen counts as no
  // change.
  const bool directionChanged = m_nDirection != DirectionIndex(object.m_bBidirectional);

  // Every journal line compares the object's old value with the page's value, so all of them must
  // be built before the write-back below.
  kvx::ChangeJournal journal;
  journal.Choice(L"Direction = %s\r\n", directionChanged, DirectionName(m_nDirection));
  journal.Flag(L"MoveMediaFullWidth = %s\r\n", object.m_bMoveFullWidth, m_bMoveFullWidth);
  journal.Choice(L"Send FeedAdjust = %s\r\n", m_nFeedCorrection != object.m_nFeedCorrection,
                 kvx::OnOff(m_nFeedCorrection));
  journal.Number(L"PreHeater temp= %d\r\n", object.m_nPreHeaterTemp, m_nPreHeaterTemp);
  journal.Choice(L"Print Heater = %s\r\n", m_nPrintHeaterTemp != object.m_nPrintHeaterTemp,
                 kvx::OnOff(m_nPrintHeaterTemp));
  // The after-heater's line reads "Print Heater temp=" as the printer's
  // service staff know it.
  journal.Number(L"Print Heater temp= %d\r\n", object.m_nAfterHeaterTemp, m_nAfterHeaterTemp);
  CommitJournal(journal, object.m_strJournal);

  // StoreFlag keeps a stored nonzero value such as 2 when the radio still reads 1, while the
  // numbers below are always assigned.
  StoreFlag(object.m_bBidirectional, m_nDirection);
  StoreFlag(object.m_bMoveFullWidth, m_bMoveFullWidth);
  object.m_nFeedCorrection = m_nFeedCorrection;
  object.m_nPreHeaterTemp = m_nPreHeaterTemp;
  object.m_nPrintHeaterTemp = m_nPrintHeaterTemp;
  object.m_nAfterHeaterTemp = m_nAfterHeaterTemp;
  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObOKI, CStrObOKI, 0)
