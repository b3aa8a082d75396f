// The "Media Settings" page of the Mutoh first-generation printers (dialog
// 20744), page 1 of CStrObMutoh01.
//
// Rules of the page: "Media Settings" enables the rest of the page; within
// it each switch ("Use Media", "Use Thickness", "Use Feeding", each heater)
// enables its values. Values without a stated range (media number, head
// height, thickness, temperatures) take a whole number from 0 up; the
// feeding any number.
//
// On OK the journal grows by this OK's lines (header once), then the members
// go back into the object.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObMutoh01;

class CPrPgStrObMutohMedia : public COVUIPropertyPage {
 public:
  enum { IDD = 20744 };

  // The controls of dialog 20744.
  enum ControlId : int {
    IDC_MEDIA_SETTINGS = 1100,
    IDC_USE_MEDIA = 1101,
    IDC_MEDIA_NUMBER = 1102,
    IDC_USE_THICKNESS = 1103,
    IDC_HEAD_HEIGHT_LABEL = 1104,
    IDC_HEAD_HEIGHT = 1105,
    IDC_THICKNESS_LABEL = 1106,
    IDC_THICKNESS = 1107,
    IDC_STIFFNESS_LABEL = 1108,
    IDC_STIFFNESS = 1109,
    IDC_USE_FEEDING = 1110,
    IDC_FEEDING = 1111,
    IDC_HEATER_A = 1112,
    IDC_HEATER_A_TEMP = 1113,
    IDC_HEATER_A_UNIT = 1114,
    IDC_HEATER_B = 1115,
    IDC_HEATER_B_TEMP = 1116,
    IDC_HEATER_B_UNIT = 1117,
    IDC_HEATER_C = 1118,
    IDC_HEATER_C_TEMP = 1119,
    IDC_HEATER_C_UNIT = 1120,
    IDC_HEATER_D = 1121,
    IDC_HEATER_D_TEMP = 1122,
    IDC_HEATER_D_UNIT = 1123,
  };

  static constexpr int kHeaterCount = 4;  // A to D

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObMutohMedia(CStrObMutoh01* object);

  void OnOK() override;

  // The edited values.
  int m_bMediaSettings;
  int m_bUseMedia;
  int m_nMediaNumber;
  int m_bUseThickness;
  int m_nHeadHeight;
  int m_nThickness;
  int m_nStiffness;
  int m_bUseFeeding;
  double m_dFeeding;
  int m_bUseHeater[kHeaterCount];
  int m_nHeaterTemp[kHeaterCount];

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnControlChanged(int id) override;

 private:
  void UpdateControlStates();

  CStrObMutoh01* m_pStrOb;
};
