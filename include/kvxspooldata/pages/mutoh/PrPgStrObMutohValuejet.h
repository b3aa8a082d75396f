// The "Device Options" page of the Mutoh ValueJet printers (dialog 20747).
//
// Rules of the page:
// - "Send Heater Values" enables the heater switches; each heater's
//   temperature is enabled while "Send Heater Values" and its own switch are
//   on. The air heater is shown only for a printer that has one.
// - "Head Movement" enables its value.
// - The weave list is the printer's weave names (CStrObMutohValuejet::
//   kWeaveList); an interlace value outside it shows nothing chosen and is
//   kept unless the user picks a weave.
// - Values without a stated range (temperatures, head movement, print count,
//   dry time) take a number from 0 up; the dry time may have a fraction.
//
// On OK the journal grows by this OK's lines (header once), then the members
// go back into the object.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObMutohValuejet;

class CPrPgStrObMutohValuejet : public COVUIPropertyPage {
 public:
  enum { IDD = 20747 };

  // The controls of dialog 20747.
  enum ControlId : int {
    IDC_SEND_HEATER_VALUES = 1200,
    IDC_HEATER1 = 1201,
    IDC_HEATER1_TEMP = 1202,
    IDC_HEATER1_UNIT = 1203,
    IDC_HEATER2 = 1204,
    IDC_HEATER2_TEMP = 1205,
    IDC_HEATER2_UNIT = 1206,
    IDC_HEATER3 = 1207,
    IDC_HEATER3_TEMP = 1208,
    IDC_HEATER3_UNIT = 1209,
    IDC_AIR_HEATER = 1210,
    IDC_AIR_HEATER_TEMP = 1211,
    IDC_AIR_HEATER_UNIT = 1212,
    IDC_WEAVE_LABEL = 1213,
    IDC_WEAVE = 1214,
    IDC_USE_MOVE_HEAD = 1215,
    IDC_HEAD_MOVEMENT = 1216,
    IDC_DRYTIME_LABEL = 1217,
    IDC_DRYTIME = 1218,
    IDC_DRYTIME_UNIT = 1219,
    IDC_PRINT_COUNT_LABEL = 1220,
    IDC_PRINT_COUNT = 1221,
    IDC_SEND_MEDIA = 1222,
  };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObMutohValuejet(CStrObMutohValuejet* object);

  void OnOK() override;

  // The edited values.
  int m_bSendHeaterValues;
  int m_bHeater1On;
  int m_nHeater1Temp;
  int m_bHeater2On;
  int m_nHeater2Temp;
  int m_bHeater3On;
  int m_nHeater3Temp;
  int m_bAirHeaterOn;
  int m_nAirHeaterTemp;
  int m_nInterlace;
  int m_bUseMoveHead;
  int m_nHeadMovement;
  double m_dDryTime;
  int m_nPrintCount;
  int m_bSendMedia;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnControlChanged(int id) override;

 private:
  void UpdateControlStates();

  CStrObMutohValuejet* m_pStrOb;
};
