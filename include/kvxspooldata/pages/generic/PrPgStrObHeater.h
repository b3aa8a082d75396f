// The "Heater" page of CStrObHeater (dialog 20740): "Use Heater" and, per
// heater, a check box with a temperature field, its spin and "°C".
//
// Rules of the page:
// - A heater's check box is shown when its switch is not -1 (the printer
//   has the heater); its temperature field, spin and unit when also its
//   minimum is not -1. "Use Heater" is shown when its value is not -1.
// - Each spin runs from the heater's minimum to its maximum; a temperature
//   outside them keeps the page open with the platform's range message.
// - Entry i of the object's name list names heater i: an entry above 0
//   whose string resource exists (in the page's language) replaces the
//   caption "Heater i"; one that is 0 or less, missing or unknown keeps it.
//   Entries beyond the fourth are ignored.
// - Only shown controls are exchanged: a hidden one keeps its value, so a
//   -1 (no such switch or heater) stays -1 through OK.
// On OK the values go back into the object. The page keeps no journal.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObHeater;

class CPrPgStrObHeater : public COVUIPropertyPage {
 public:
  enum { IDD = 20740 };
  static constexpr int kHeaterCount = 4;

  enum ControlId : int {
    IDC_USE_HEATER = 1261,
    IDC_HEATER1 = 1262,
    IDC_HEATER2 = 1263,
    IDC_HEATER3 = 1264,
    IDC_HEATER4 = 1265,
    IDC_HEATER1_TEMP = 1266,
    IDC_HEATER1_SPIN = 1267,
    IDC_HEATER2_TEMP = 1268,
    IDC_HEATER2_SPIN = 1269,
    IDC_HEATER3_TEMP = 1270,
    IDC_HEATER3_SPIN = 1272,
    IDC_HEATER4_TEMP = 1274,
    IDC_HEATER4_SPIN = 1275,
    IDC_HEATER1_UNIT = 1276,
    IDC_HEATER2_UNIT = 1277,
    IDC_HEATER3_UNIT = 1278,
    IDC_HEATER4_UNIT = 1279,
  };

  // Copies the command, the name list and the 18 values; object must
  // outlive the page.
  explicit CPrPgStrObHeater(CStrObHeater* object);

  void OnOK() override;

  CStringA m_strCommand;
  CStringA m_strNameIds;
  int m_bUseHeaters;
  int m_bHeaterOn[kHeaterCount];
  int m_nTemperature[kHeaterCount];
  int m_nMinimum[kHeaterCount];
  int m_nMaximum[kHeaterCount];
  int m_nVariant;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  bool HasCheck(int heater) const;
  bool HasTemperature(int heater) const;

  CStrObHeater* m_pStrOb;
};
