/*
 * One page class serves several M-command printers. An MCommandPageLayout passed in by each model
 * decides which control groups exist. Those are the autocut check boxes, the cut radios, the
 * heaters, dot sizes, the ink list and whether OnOK journals changes. The same layout flags gate
 * DoDataExchange, UpdateControlStates and OnOK, so a group that is off is never exchanged, enabled
 * or written back. OnControlChanged re-runs UpdateControlStates when a gating check box changes.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiMCommand.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiMCommand.h>

#include "pages/mimaki/MimakiQPageParts.h"

#include <array>

using namespace kvx::mimaki;

// The object must be non-null and must outlive the page. The page's dot size starts from the
// object's m_nColorMode, and OnOK writes it back there when dotSizes is set.
CPrPgStrObMimakiMCommand::CPrPgStrObMimakiMCommand(CStrObMimakiMCommand* object,
                                                   const kvx::mimaki::MCommandPageLayout& layout)
    : COVUIPropertyPage(layout.dialogId, kvx::JournalForm::Replacing),
      m_nDirection(object->m_nDirection),
      m_nQuality(object->m_nQuality),
      m_nAutocut(object->m_nAutocut),
      m_bSendAutocut(object->m_bSendAutocut),
      m_bUseHeaterGlobal(object->m_bUseHeaterGlobal),
      m_bUsePreHeater(object->m_bUsePreHeater),
      m_nPreHeaterTemp(object->m_nPreHeaterTemp),
      m_bUsePrintHeater(object->m_bUsePrintHeater),
      m_nPrintHeaterTemp(object->m_nPrintHeaterTemp),
      m_nDotSize(object->m_nColorMode),
      m_layout(layout),
      m_pStrOb(object) {
  CopyOverprint(*this, *object);
  CopyDrying(*this, *object);
  CopyFeedCorrection(*this, *object);
}

void CPrPgStrObMimakiMCommand::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  DDX_RadioKeep(pDX, IDC_BIDIRECTIONAL, m_nDirection);
  DDX_RadioKeep(pDX, IDC_QUALITY_LOW, m_nQuality);
  DDX_Check(pDX, IDC_SEND_OVERPRINT, m_bSendOverprint);
  DDX_Text(pDX, IDC_OVERPRINT, m_nOverprint);
  // Each DDV check runs only when reading from the controls. A value outside its fixed range, such
  // as overprint 0 or feed correction 300, makes UpdateData(TRUE) fail.
  DDV_MinMaxInt(pDX, m_nOverprint, 1, 9);
  DDX_Check(pDX, IDC_SEND_DRYTIME_SCAN, m_bSendDryTimeScan);
  DDX_Text(pDX, IDC_DRYTIME_SCAN, m_nDryTimeScan);
  DDV_MinMaxInt(pDX, m_nDryTimeScan, 0, 99);
  DDX_Check(pDX, IDC_SEND_DRYTIME_END, m_bSendDryTimeEnd);
  DDX_Text(pDX, IDC_DRYTIME_END, m_nDryTimeEnd);
  DDV_MinMaxInt(pDX, m_nDryTimeEnd, 0, 999);
  DDX_Check(pDX, IDC_SEND_FEED_CORRECTION, m_bSendFeedCorrection);
  DDX_Text(pDX, IDC_FEED_CORRECTION, m_nFeedCorrection);
  DDV_MinMaxInt(pDX, m_nFeedCorrection, -255, 255);
  if (m_layout.autocutChecks) {
    DDX_Check(pDX, IDC_SEND_AUTOCUT, m_bSendAutocut);
    DDX_Check(pDX, IDC_AUTOCUT, m_nAutocut);
  }
  // Cut radios reuse the autocut fields. IDC_CUT sets the send flag, and the radio group starting
  // at IDC_CUT_OFF stores 0 for off.
  if (m_layout.cutRadios) {
    DDX_Check(pDX, IDC_CUT, m_bSendAutocut);
    DDX_RadioKeep(pDX, IDC_CUT_OFF, m_nAutocut);
  }
  if (m_layout.heaters) {
    DDX_Check(pDX, IDC_HEATER, m_bUseHeaterGlobal);
    DDX_Check(pDX, IDC_PRE_HEATER, m_bUsePreHeater);
    DDX_Text(pDX, IDC_PRE_HEATER_TEMP, m_nPreHeaterTemp);
    // Both heater temperatures must stay within 20 to 60.
    DDV_MinMaxInt(pDX, m_nPreHeaterTemp, 20, 60);
    DDX_Check(pDX, IDC_PRINT_HEATER, m_bUsePrintHeater);
    DDX_Text(pDX, IDC_PRINT_HEATER_TEMP, m_nPrintHeaterTemp);
    DDV_MinMaxInt(pDX, m_nPrintHeaterTemp, 20, 60);
  }
  if (m_layout.dotSizes) DDX_RadioKeep(pDX, IDC_DOTSIZE_LARGE, m_nDotSize);
}

BOOL CPrPgStrObMimakiMCommand::OnInitDialog() {
  COVUIPropertyPage::OnInitDialog();
  SetSpinRange(IDC_OVERPRINT_SPIN, 1, 9);
  // Shown with its items, but it sets nothing.
  if (m_layout.inkList) EnableControl(IDC_INK_LIST, FALSE);
  UpdateControlStates();
  return TRUE;
}

// Only the check boxes that gate other controls trigger a refresh. Changes to other controls are
// ignored here.
void CPrPgStrObMimakiMCommand::OnControlChanged(int id) {
  switch (id) {
    case IDC_SEND_OVERPRINT:
    case IDC_SEND_DRYTIME_SCAN:
    case IDC_SEND_DRYTIME_END:
    case IDC_SEND_FEED_CORRECTION:
    case IDC_SEND_AUTOCUT:
    case IDC_CUT:
    case IDC_HEATER:
    case IDC_PRE_HEATER:
    case IDC_PRINT_HEATER:
      UpdateControlStates();
      break;
    default:
      break;
  }
}

// States are read from the live check boxes, not from the member fields, so the enabling follows
// the dialog before any UpdateData(TRUE).
void CPrPgStrObMimakiMCommand::UpdateControlStates() {
  const BOOL overprint = IsDlgButtonChecked(IDC_SEND_OVERPRINT);
  EnableControl(IDC_OVERPRINT, overprint);
  EnableControl(IDC_OVERPRINT_SPIN, overprint);
  EnableControl(IDC_DRYTIME_SCAN, IsDlgButtonChecked(IDC_SEND_DRYTIME_SCAN));
  EnableControl(IDC_DRYTIME_END, IsDlgButtonChecked(IDC_SEND_DRYTIME_END));
  EnableControl(IDC_FEED_CORRECTION, IsDlgButtonChecked(IDC_SEND_FEED_CORRECTION));
  if (m_layout.autocutChecks) EnableControl(IDC_AUTOCUT, IsDlgButtonChecked(IDC_SEND_AUTOCUT));
  if (m_layout.cutRadios) {
    const BOOL cut = IsDlgButtonChecked(IDC_CUT);
    EnableControl(IDC_CUT_OFF, cut);
    EnableControl(IDC_CUT_ON, cut);
  }
  if (m_layout.heaters) {
    const BOOL heater = IsDlgButtonChecked(IDC_HEATER);
    // Each row pairs a heater check box with its temperature field.
    const std::array<std::array<int, 2>, 2> heaterRows = {{
        {IDC_PRE_HEATER, IDC_PRE_HEATER_TEMP},
        {IDC_PRINT_HEATER, IDC_PRINT_HEATER_TEMP},
    }};
    for (const auto& [check, field] : heaterRows) {
      EnableControl(check, heater);
      // A temperature field is enabled only when both the global heater and its own check box are
      // checked. With the global heater on and the pre-heater off, the pre-heater check is enabled
      // but its temperature is not.
      EnableControl(field, heater && IsDlgButtonChecked(check));
    }
  }
}

void CPrPgStrObMimakiMCommand::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMimakiMCommand& object = *m_pStrOb;

  if (m_layout.journal) {
    kvx::ChangeJournal journal;
    // Any direction value of 1 is written as "Uni", and every other value as "Bi".
    journal.Choice(L"PrintDirection %s\n", m_nDirection != object.m_nDirection, m_nDirection == 1 ? L"Uni" : L"Bi");
    JournalPassListEntry(journal, object.m_strPassList, object.m_nQuality, m_nQuality);
    journal.Flag(L"Autocut %s\n", object.m_nAutocut, m_nAutocut);
    journal.Flag(L"Send Autocut %s\n", object.m_bSendAutocut, m_bSendAutocut);
    journal.Number(L"Overprint %d\n", object.m_nOverprint, m_nOverprint);
    journal.Flag(L"SendOverprint %s\n", object.m_bSendOverprint, m_bSendOverprint);
    journal.Number(L"DryTimeScan %d\n", object.m_nDryTimeScan, m_nDryTimeScan);
    journal.Flag(L"SendDryTimeScan %s\n", object.m_bSendDryTimeScan, m_bSendDryTimeScan);
    journal.Number(L"DryTimeEnd %d\n", object.m_nDryTimeEnd, m_nDryTimeEnd);
    journal.Flag(L"SendDryTimeEnd %s\n", object.m_bSendDryTimeEnd, m_bSendDryTimeEnd);
    journal.Number(L"FeedCorrection %d\n", object.m_nFeedCorrection, m_nFeedCorrection);
    journal.Flag(L"SendFeedCorrection %s\n", object.m_bSendFeedCorrection, m_bSendFeedCorrection);
    // Committed before the write-back, because every entry compares the object's old value with
    // the page's new one.
    CommitJournal(journal, object.m_strJournal);
  }

  object.m_nDirection = m_nDirection;
  object.m_nQuality = m_nQuality;
  CopyOverprint(object, *this);
  CopyDrying(object, *this);
  CopyFeedCorrection(object, *this);
  // Autocut is copied when either group exists. Otherwise the members were never exchanged, and
  // the object keeps its own values.
  if (m_layout.autocutChecks || m_layout.cutRadios) {
    object.m_bSendAutocut = m_bSendAutocut;
    object.m_nAutocut = m_nAutocut;
  }
  if (m_layout.heaters) {
    object.m_bUseHeaterGlobal = m_bUseHeaterGlobal;
    object.m_bUsePreHeater = m_bUsePreHeater;
    object.m_nPreHeaterTemp = m_nPreHeaterTemp;
    object.m_bUsePrintHeater = m_bUsePrintHeater;
    object.m_nPrintHeaterTemp = m_nPrintHeaterTemp;
  }
  // The dot-size radio value goes back into m_nColorMode, the same field it was read from.
  if (m_layout.dotSizes) object.m_nColorMode = m_nDotSize;

  COVUIPropertyPage::OnOK();
}
