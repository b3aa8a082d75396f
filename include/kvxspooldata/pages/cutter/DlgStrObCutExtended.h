// The FlexCut cutter's settings dialog (modal, dialog 20775 "Settings"),
// opened by CStrObCut::ModalDialog for an object with m_bExtended set.
//
// Every value has a check box bound to its flag, and its field is enabled
// while the box is checked:
// - "Tool-down settings": velocity, pressure and acceleration (m_nSpeed,
//   m_nPressure, m_nAccel with m_bSpeedOn, m_bPressureOn, m_bAccelOn);
// - "Tool-up settings:": velocity and acceleration (m_nToolUpSpeed,
//   m_nToolUpAccel, each with the flag stored just before it);
// - "FlexCut Settings:": the FlexCUT length (control 4025, m_nPerfLength),
//   the half-cut length (4026, m_nHalfCutLength), both in millimetres (the
//   record's 0.025 mm units; see kvx::cutter::DDX_Millimetres), and the
//   half-cut pressure (m_nHalfCutForce), with the first three version-6
//   flags of the record in that order.
// Fields take any whole number. OK writes every value, flag and the path
// name back; Cancel changes nothing. No journal.
#pragma once

#include <kvxspooldata/pages/OVUIDialog.h>

class CStrObCut;

class CDlgStrObCutExtended : public COVUIDialog {
 public:
  enum { IDD = 20775 };

  enum ControlId : int {
    IDC_PERF_LENGTH = 4025,
    IDC_HALF_CUT_LENGTH = 4026,
    IDC_TOOL_DOWN_GROUP = 4100,
    IDC_SPEED = 4101,
    IDC_SPEED_VALUE = 4102,
    IDC_PRESSURE = 4103,
    IDC_PRESSURE_VALUE = 4104,
    IDC_ACCEL = 4105,
    IDC_ACCEL_VALUE = 4106,
    IDC_TOOL_UP_GROUP = 4110,
    IDC_TOOL_UP_SPEED = 4111,
    IDC_TOOL_UP_SPEED_VALUE = 4112,
    IDC_TOOL_UP_ACCEL = 4113,
    IDC_TOOL_UP_ACCEL_VALUE = 4114,
    IDC_FLEXCUT_GROUP = 4120,
    IDC_PERF_LENGTH_ON = 4121,
    IDC_PERF_LENGTH_UNIT = 4122,
    IDC_HALF_CUT_LENGTH_ON = 4123,
    IDC_HALF_CUT_LENGTH_UNIT = 4124,
    IDC_HALF_CUT_FORCE_ON = 4125,
    IDC_HALF_CUT_FORCE = 4126,
    IDC_PATH_NAME_LABEL = 1300,
    IDC_PATH_NAME = 1283,
  };

  // The switched values in the order of the dialog's rows.
  static constexpr int kRowCount = 8;

  // object must outlive the dialog.
  CDlgStrObCutExtended(CStrObCut* object, CWnd* parent);

  void OnOK() override;

  int m_bOn[kRowCount];
  int m_nValue[kRowCount];
  CStringW m_strPathName;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnControlChanged(int id) override;

 private:
  void UpdateControlStates();

  CStrObCut* m_pStrOb;
};
