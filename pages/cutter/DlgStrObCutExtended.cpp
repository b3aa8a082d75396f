/*
 * Edits eight switchable cutter values, each a check box with a value field, plus the path name.
 * kRows maps each row's object members and control ids. The constructor copies the raw values,
 * DoDataExchange exchanges them, and OnOK writes them back. The perforation and half-cut lengths
 * go through DDX_Millimetres in 0.025 mm units, and every other value is exchanged as a plain
 * integer.
 */
#include <kvxspooldata/pages/cutter/DlgStrObCutExtended.h>

#include <kvxspooldata/devices/cutter/StrObCut.h>
#include <kvxspooldata/pages/DialogFactory.h>

#include "pages/cutter/CutterDialogSupport.h"

namespace {

using Dialog = CDlgStrObCutExtended;

// A value with the check box that switches it. Lengths are shown in
// millimetres.
struct Row {
  int CStrObCut::*on;
  int CStrObCut::*value;
  int checkId;
  int valueId;
  bool millimetres;
};

constexpr Row kRows[Dialog::kRowCount] = {
    {&CStrObCut::m_bSpeedOn, &CStrObCut::m_nSpeed, Dialog::IDC_SPEED, Dialog::IDC_SPEED_VALUE, false},
    {&CStrObCut::m_bPressureOn, &CStrObCut::m_nPressure, Dialog::IDC_PRESSURE, Dialog::IDC_PRESSURE_VALUE, false},
    {&CStrObCut::m_bAccelOn, &CStrObCut::m_nAccel, Dialog::IDC_ACCEL, Dialog::IDC_ACCEL_VALUE, false},
    {&CStrObCut::m_bToolUpSpeedOn, &CStrObCut::m_nToolUpSpeed, Dialog::IDC_TOOL_UP_SPEED,
     Dialog::IDC_TOOL_UP_SPEED_VALUE, false},
    {&CStrObCut::m_bToolUpAccelOn, &CStrObCut::m_nToolUpAccel, Dialog::IDC_TOOL_UP_ACCEL,
     Dialog::IDC_TOOL_UP_ACCEL_VALUE, false},
    {&CStrObCut::m_bPerfLengthOn, &CStrObCut::m_nPerfLength, Dialog::IDC_PERF_LENGTH_ON, Dialog::IDC_PERF_LENGTH,
     true},
    {&CStrObCut::m_bHalfCutLengthOn, &CStrObCut::m_nHalfCutLength, Dialog::IDC_HALF_CUT_LENGTH_ON,
     Dialog::IDC_HALF_CUT_LENGTH, true},
    {&CStrObCut::m_bHalfCutForceOn, &CStrObCut::m_nHalfCutForce, Dialog::IDC_HALF_CUT_FORCE_ON,
     Dialog::IDC_HALF_CUT_FORCE, false},
};

}  // namespace

CDlgStrObCutExtended::CDlgStrObCutExtended(CStrObCut* object, CWnd* parent)
    : COVUIDialog(IDD, parent), m_strPathName(object->m_strPathName), m_pStrOb(object) {
  for (int i = 0; i < kRowCount; ++i) {
    // Flags are copied unchanged, so a value other than 0 or 1 is kept until OnOK decides whether
    // to write it.
    m_bOn[i] = object->*kRows[i].on;
    m_nValue[i] = object->*kRows[i].value;
  }
}

void CDlgStrObCutExtended::DoDataExchange(CDataExchange* pDX) {
  COVUIDialog::DoDataExchange(pDX);
  for (int i = 0; i < kRowCount; ++i) {
    DDX_Check(pDX, kRows[i].checkId, m_bOn[i]);
    if (kRows[i].millimetres) {
      kvx::cutter::DDX_Millimetres(pDX, kRows[i].valueId, m_nValue[i], kvx::cutter::kQuarterTenthsPerMm);
    } else {
      DDX_Text(pDX, kRows[i].valueId, m_nValue[i]);
    }
  }
  DDX_Text(pDX, IDC_PATH_NAME, m_strPathName);
}

BOOL CDlgStrObCutExtended::OnInitDialog() {
  COVUIDialog::OnInitDialog();
  UpdateControlStates();
  return TRUE;
}

void CDlgStrObCutExtended::OnControlChanged(int /*id*/) { UpdateControlStates(); }

void CDlgStrObCutExtended::UpdateControlStates() {
  // Each value field is enabled only while its own check box is checked.
  for (const Row& row : kRows) EnableControl(row.valueId, IsDlgButtonChecked(row.checkId));
}

void CDlgStrObCutExtended::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObCut& object = *m_pStrOb;
  for (int i = 0; i < kRowCount; ++i) {
    // A flag that was neither 0 nor 1 and whose box was not touched stays
    // as it was.
    if ((object.*kRows[i].on != 0) != (m_bOn[i] != 0)) object.*kRows[i].on = m_bOn[i];
    // The value is written whether or not its box is checked.
    object.*kRows[i].value = m_nValue[i];
  }
  object.m_strPathName = m_strPathName;
  COVUIDialog::OnOK();
}

IMPLEMENT_DIALOG_FACTORY(CDlgStrObCutExtended, CStrObCut)
