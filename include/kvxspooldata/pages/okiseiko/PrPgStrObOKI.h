// The "Device Options" page of the OKI printers (dialog 20773).
//
// Print direction, moving the head over the full media width, the feed
// correction (9700 to 10600; the label beside it reads "9700 - 10300" as the
// printer's documentation has it) and the three heater temperatures (15 to
// 55 degrees C), each with its spin.
//
// On OK the journal is replaced by this OK's lines (an OK without changes
// keeps it), then the values go back into the object.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObOKI;

class CPrPgStrObOKI : public COVUIPropertyPage {
 public:
  enum { IDD = 20773 };

  static constexpr int kMinFeedCorrection = 9700;
  static constexpr int kMaxFeedCorrection = 10600;
  static constexpr int kMinHeaterTemp = 15;
  static constexpr int kMaxHeaterTemp = 55;

  // The controls of dialog 20773.
  enum ControlId : int {
    IDC_MOVE_FULL_WIDTH = 1011,
    IDC_PRINT_HEATER = 1060,
    IDC_AFTER_HEATER = 1061,
    IDC_AFTER_HEATER_SPIN = 1084,
    IDC_PRE_HEATER = 1108,
    IDC_PRE_HEATER_SPIN = 1120,
    IDC_UNIDIRECTIONAL = 1138,
    IDC_BIDIRECTIONAL = 1139,
    IDC_FEED_CORRECTION = 1194,
    IDC_FEED_CORRECTION_SPIN = 1223,
    IDC_PRINT_HEATER_SPIN = 1310,
    IDC_DIRECTION_GROUP = 1500,
    IDC_FEED_CORRECTION_LABEL = 1501,
    IDC_FEED_CORRECTION_RANGE = 1502,
    IDC_HEATER_GROUP = 1503,
    IDC_PRE_HEATER_LABEL = 1504,
    IDC_PRE_HEATER_UNIT = 1505,
    IDC_PRINT_HEATER_LABEL = 1506,
    IDC_PRINT_HEATER_UNIT = 1507,
    IDC_AFTER_HEATER_LABEL = 1508,
    IDC_AFTER_HEATER_UNIT = 1509,
    IDC_HEATER_RANGE = 1510,
  };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObOKI(CStrObOKI* object);

  void OnOK() override;

  // The edited values.
  int m_nDirection;  // 0 unidirectional, 1 bidirectional
  int m_bMoveFullWidth;
  int m_nFeedCorrection;
  int m_nPreHeaterTemp;
  int m_nPrintHeaterTemp;
  int m_nAfterHeaterTemp;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CStrObOKI* m_pStrOb;
};
