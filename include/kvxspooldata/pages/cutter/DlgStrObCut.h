// The standard cutter's settings dialog (modal, dialog 20742 "Settings"),
// opened by CStrObCut::ModalDialog for an object that is neither FlexCut
// nor cutting plotter.
//
// Speed and contact pressure each have a check box, a slider and a value
// field. The slider is a spin that steps the value field: it runs over the
// group's range (min to max), or, when the group has a list of discrete
// values, over the list's indexes (0 to their number minus 1; the entry's
// value is shown beside). The slider takes part when the group's slider
// flag is set or it has a list; then the field must lie in that range, and
// a stored value outside it opens clamped into it. Without a slider the
// field takes any whole number. The spin steps by one: the slider's page
// size (m_nSpeedPage, m_nPressurePage) is kept for the host. Each check box opens set when its stored
// value is set (not CStrObCut::kNotSet), so an OK without changes keeps
// "not set"; the fields of a clear check box are disabled.
//
// Acceleration has a check box and a list of the levels 0 to 8; the level
// is the item's index, and the stored acceleration its index. A stored
// level outside the list shows none chosen and is kept unless the user
// chooses one.
//
// OK stores in the speed and pressure the field's value, or kNotSet when
// the check box is clear, and the check boxes in m_bSpeedOn and
// m_bPressureOn; the acceleration likewise with m_bAccelOn; and the path
// name. Cancel changes nothing. No journal.
#pragma once

#include <kvxspooldata/pages/OVUIDialog.h>

class CStrObCut;

class CDlgStrObCut : public COVUIDialog {
 public:
  enum { IDD = 20742 };

  enum ControlId : int {
    IDC_SPEED_SLIDER = 1280,
    IDC_SPEED_VALUE = 1281,
    IDC_PATH_NAME = 1283,
    IDC_PRESSURE_SLIDER = 1284,
    IDC_PRESSURE_VALUE = 1285,
    IDC_SPEED = 1286,
    IDC_PRESSURE = 1287,
    IDC_ACCEL = 4015,
    IDC_ACCEL_LIST = 4084,
    IDC_PATH_NAME_LABEL = 1300,
    IDC_SPEED_ENTRY = 1301,
    IDC_PRESSURE_ENTRY = 1302,
  };

  // Speed and pressure, in this order.
  static constexpr int kGroupCount = 2;
  static constexpr int kAccelLevels = 9;

  // object must outlive the dialog.
  CDlgStrObCut(CStrObCut* object, CWnd* parent);

  void OnOK() override;

  int m_bOn[kGroupCount];
  int m_nValue[kGroupCount];
  int m_bAccelOn;
  int m_nAccel;
  CStringW m_strPathName;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnControlChanged(int id) override;

 private:
  // A group's slider range and whether the slider takes part.
  struct SliderRange {
    bool active = false;
    int lower = 0;
    int upper = 0;
  };
  SliderRange Range(int group) const;
  void UpdateControlStates();

  CStrObCut* m_pStrOb;
};
