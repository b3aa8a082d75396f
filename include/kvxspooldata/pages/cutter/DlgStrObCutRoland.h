// The cutting plotter's settings dialog (modal, dialog 20776 "Settings"),
// opened by CStrObCut::ModalDialog for an object with m_bRoland set (and
// m_bExtended clear).
//
// - "Cutting Condition Settings" (m_bSendConditions) enables the cutting
//   speed (cm/sec, m_nSpeed), the cutting force (gf, m_nPressure), the tool
//   and the blade offset (mm, stored in micrometres, m_nBladeOffset).
// - "Perforated Cutting Condition Settings:" (m_bPerforate) enables the
//   perforation length (mm, stored in 0.025 mm, m_nPerfLength), the
//   perforation force (gf, m_nPerfForce), the half-cut length (mm, 0.025 mm,
//   m_nHalfCutLength; a stored 0 opens as 0.1 mm, the printer's smallest)
//   and the half-cut force (gf, m_nHalfCutForce).
// - The tool list has "Tool 0", "Tool 1" and "Tool 1 with blade offset":
//   the tool types 0, 1 and any other (which sends the blade offset). A
//   stored type other than 0 or 1 shows the third item and is kept unless
//   the user chooses another.
// Lengths are shown with three decimals and read with '.' or ',' as decimal
// point (kvx::cutter::DDX_Millimetres). OK writes the values and the path
// name back; Cancel changes nothing. No journal.
#pragma once

#include <kvxspooldata/pages/OVUIDialog.h>

class CStrObCut;

class CDlgStrObCutRoland : public COVUIDialog {
 public:
  enum { IDD = 20776 };

  enum ControlId : int {
    IDC_PATH_NAME = 1283,
    IDC_FORCE = 1285,
    IDC_PATH_NAME_LABEL = 1300,
    IDC_SPEED = 4003,
    IDC_PERF_LENGTH = 4004,
    IDC_PERF_FORCE = 4007,
    IDC_TOOL = 4084,
    IDC_SEND_CONDITIONS = 4235,
    IDC_PERFORATE = 4236,
    IDC_BLADE_OFFSET = 4237,
    IDC_HALF_CUT_LENGTH = 4239,
    IDC_HALF_CUT_FORCE = 4241,
    IDC_SPEED_LABEL = 4300,
    IDC_SPEED_UNIT = 4301,
    IDC_FORCE_LABEL = 4302,
    IDC_FORCE_UNIT = 4303,
    IDC_TOOL_LABEL = 4304,
    IDC_BLADE_OFFSET_LABEL = 4305,
    IDC_BLADE_OFFSET_UNIT = 4306,
    IDC_PERF_LENGTH_LABEL = 4307,
    IDC_PERF_LENGTH_UNIT = 4308,
    IDC_PERF_FORCE_LABEL = 4309,
    IDC_PERF_FORCE_UNIT = 4310,
    IDC_HALF_CUT_LENGTH_LABEL = 4311,
    IDC_HALF_CUT_LENGTH_UNIT = 4312,
    IDC_HALF_CUT_FORCE_LABEL = 4313,
    IDC_HALF_CUT_FORCE_UNIT = 4314,
  };

  // The tool list's item for the types other than 0 and 1.
  static constexpr int kToolWithOffset = 2;
  // A stored half-cut length of 0 opens as this (0.1 mm).
  static constexpr int kSmallestHalfCutLength = 4;

  // object must outlive the dialog.
  CDlgStrObCutRoland(CStrObCut* object, CWnd* parent);

  void OnOK() override;

  int m_bSendConditions;
  int m_bPerforate;
  int m_nSpeed;
  int m_nForce;
  int m_nTool;  // list item
  int m_nBladeOffset;
  int m_nPerfLength;
  int m_nPerfForce;
  int m_nHalfCutLength;
  int m_nHalfCutForce;
  CStringW m_strPathName;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnControlChanged(int id) override;

 private:
  void UpdateControlStates();

  CStrObCut* m_pStrOb;
};
