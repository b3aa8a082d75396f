/*
 * Edits the cutting conditions for one cutter model: speed, force, tool, blade offset, and a
 * perforation block. Each half of the dialog is switched by its own check box. The constructor
 * copies the object into members, adjusting the tool item and a zero half-cut length. OnOK writes
 * the members back but leaves flags and the tool type alone when their meaning did not change.
 */
#include <kvxspooldata/pages/cutter/DlgStrObCutRoland.h>

#include <kvxspooldata/devices/cutter/StrObCut.h>
#include <kvxspooldata/pages/DialogFactory.h>

#include "pages/cutter/CutterDialogSupport.h"

namespace {

using Dialog = CDlgStrObCutRoland;
using kvx::cutter::DDX_Millimetres;

// Tool types 0 and 1 are combo items themselves; every other type shows as kToolWithOffset.
int ToolItem(int toolType) { return toolType == 0 || toolType == 1 ? toolType : Dialog::kToolWithOffset; }

}  // namespace

CDlgStrObCutRoland::CDlgStrObCutRoland(CStrObCut* object, CWnd* parent)
    : COVUIDialog(IDD, parent),
      m_bSendConditions(object->m_bSendConditions),
      m_bPerforate(object->m_bPerforate),
      m_nSpeed(object->m_nSpeed),
      m_nForce(object->m_nPressure),
      m_nTool(ToolItem(object->m_nToolType)),
      m_nBladeOffset(object->m_nBladeOffset),
      m_nPerfLength(object->m_nPerfLength),
      m_nPerfForce(object->m_nPerfForce),
      m_nHalfCutLength(object->m_nHalfCutLength == 0 ? kSmallestHalfCutLength : object->m_nHalfCutLength),
      m_nHalfCutForce(object->m_nHalfCutForce),
      m_strPathName(object->m_strPathName),
      m_pStrOb(object) {}

void CDlgStrObCutRoland::DoDataExchange(CDataExchange* pDX) {
  COVUIDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_SEND_CONDITIONS, m_bSendConditions);
  DDX_Text(pDX, IDC_SPEED, m_nSpeed);
  DDX_Text(pDX, IDC_FORCE, m_nForce);
  DDX_CBIndex(pDX, IDC_TOOL, m_nTool);
  // The blade offset is kept in micrometres; the perforation and half-cut lengths are kept in
  // 0.025 mm units.
  DDX_Millimetres(pDX, IDC_BLADE_OFFSET, m_nBladeOffset, kvx::cutter::kMicrometresPerMm);
  DDX_Check(pDX, IDC_PERFORATE, m_bPerforate);
  DDX_Millimetres(pDX, IDC_PERF_LENGTH, m_nPerfLength, kvx::cutter::kQuarterTenthsPerMm);
  DDX_Text(pDX, IDC_PERF_FORCE, m_nPerfForce);
  DDX_Millimetres(pDX, IDC_HALF_CUT_LENGTH, m_nHalfCutLength, kvx::cutter::kQuarterTenthsPerMm);
  DDX_Text(pDX, IDC_HALF_CUT_FORCE, m_nHalfCutForce);
  DDX_Text(pDX, IDC_PATH_NAME, m_strPathName);
}

BOOL CDlgStrObCutRoland::OnInitDialog() {
  COVUIDialog::OnInitDialog();
  UpdateControlStates();
  return TRUE;
}

void CDlgStrObCutRoland::OnControlChanged(int /*id*/) { UpdateControlStates(); }

void CDlgStrObCutRoland::UpdateControlStates() {
  EnableControls({IDC_SPEED, IDC_FORCE, IDC_TOOL, IDC_BLADE_OFFSET}, IsDlgButtonChecked(IDC_SEND_CONDITIONS));
  EnableControls({IDC_PERF_LENGTH, IDC_PERF_FORCE, IDC_HALF_CUT_LENGTH, IDC_HALF_CUT_FORCE},
                 IsDlgButtonChecked(IDC_PERFORATE));
}

void CDlgStrObCutRoland::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObCut& object = *m_pStrOb;
  // A flag is written only when its truth value changed, so a stored nonzero value other than 1
  // survives.
  if ((object.m_bSendConditions != 0) != (m_bSendConditions != 0)) object.m_bSendConditions = m_bSendConditions;
  if ((object.m_bPerforate != 0) != (m_bPerforate != 0)) object.m_bPerforate = m_bPerforate;
  object.m_nSpeed = m_nSpeed;
  object.m_nPressure = m_nForce;
  // The type is written only for a real selection that differs from the item the stored type maps
  // to. A stored type such as 5 therefore stays while kToolWithOffset remains selected.
  if (m_nTool >= 0 && m_nTool != ToolItem(object.m_nToolType)) object.m_nToolType = m_nTool;
  object.m_nBladeOffset = m_nBladeOffset;
  object.m_nPerfLength = m_nPerfLength;
  object.m_nPerfForce = m_nPerfForce;
  object.m_nHalfCutLength = m_nHalfCutLength;
  object.m_nHalfCutForce = m_nHalfCutForce;
  object.m_strPathName = m_strPathName;
  COVUIDialog::OnOK();
}

IMPLEMENT_DIALOG_FACTORY(CDlgStrObCutRoland, CStrObCut)
