// The "Device Options" page of the Seiko printers (dialog 20751).
//
// Rules of the page:
// - The heater controls (group, check boxes, temperatures, spins, units) are
//   shown only when the object's m_bShowHeaters is set; each temperature
//   must lie between that heater's stored minimum and maximum, which are
//   also its spin's range, and is checked only while shown.
// - "Move head full media width" is shown only when m_bShowFullWidth is set.
// - Model 2 calls its heaters "Pre-heater", "Print Heater" and
//   "After-heater" (string table 20741, 20743, 20744, in the page's
//   language).
// - The feed correction takes 9700 to 10300, as its label says.
// - "Feeding Correction:" opens with the object's m_bSendFeedAdjust.
//
// On OK the journal is replaced by this OK's lines (an OK without changes
// keeps it), then the values go back into the object.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObSeikoHP;

class CPrPgStrObSeikoHP : public COVUIPropertyPage {
 public:
  enum { IDD = 20751 };

  static constexpr int kMinFeedCorrection = 9700;
  static constexpr int kMaxFeedCorrection = 10300;
  // The model whose heaters have their own names.
  static constexpr int kPreAndAfterHeaterModel = 2;

  // The controls of dialog 20751.
  enum ControlId : int {
    IDC_FEED_CORRECTION = 1002,
    IDC_FRONT_HEATER_TEMP = 1004,
    IDC_PRINT_HEATER_TEMP = 1006,
    IDC_REAR_HEATER_TEMP = 1008,
    IDC_FRONT_HEATER = 1021,
    IDC_PRINT_HEATER = 1024,
    IDC_REAR_HEATER = 1027,
    IDC_MOVE_FULL_WIDTH = 1029,
    IDC_SEND_FEED_ADJUST = 1032,
    IDC_FEED_CORRECTION_SPIN = 1069,
    IDC_FRONT_HEATER_SPIN = 1071,
    IDC_PRINT_HEATER_SPIN = 1074,
    IDC_REAR_HEATER_SPIN = 1075,
    IDC_BIDIRECTIONAL = 1290,
    IDC_UNIDIRECTIONAL = 1292,
    IDC_HEATER_GROUP = 1324,
    IDC_FRONT_HEATER_UNIT = 1520,
    IDC_PRINT_HEATER_UNIT = 1521,
    IDC_REAR_HEATER_UNIT = 1522,
    IDC_DIRECTION_GROUP = 1523,
    IDC_FEED_CORRECTION_RANGE = 1524,
  };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObSeikoHP(CStrObSeikoHP* object);

  void OnOK() override;

  // The edited values.
  int m_nDirection;  // 0 unidirectional, 1 bidirectional
  int m_bFrontHeater;
  int m_nFrontHeaterTemp;
  int m_bPrintHeater;
  int m_nPrintHeaterTemp;
  int m_bRearHeater;
  int m_nRearHeaterTemp;
  int m_nFeedCorrection;
  int m_bSendFeedAdjust;
  int m_bMoveFullWidth;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CStrObSeikoHP* m_pStrOb;
};
