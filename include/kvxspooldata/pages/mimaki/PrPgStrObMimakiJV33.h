// The "Device Options" page of the Mimaki JV33 (dialog 20753).
//
// Rules of the page:
// - Dot size: when the object's dot size is "variable" (0) as the page
//   opens, only "variable" is shown; otherwise only the three fixed sizes.
// - Each value field (ink layers and its spin, the drying times, the feed
//   correction) is enabled while its check box is on.
// - The heater check boxes (pre, print, after, stand-by, OFF time) are
//   enabled while "Heater" is on; each temperature or time field while
//   "Heater" and its own check box are on.
// - The vacuum level list is enabled while "Vacuum Fan" is on.
// - The white-ink controls are shown only for a printer with white ink
//   (m_nWhiteInk 1); their lists are enabled while "White Ink" is on.
//
// On OK the journal is replaced by this OK's lines. Dot sizes appear in it as
// "Variable", "Small", "Medium" and "Big". The cut flag has no control here
// (the job sets it), so it never appears. The page writes only the fields it
// edits; the RIP's fields (print-mode row, ink count, pass list,
// resolutions, pass flag, white-ink marker) and m_nQcByte stay as they are.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObMimakiJV33;

class CPrPgStrObMimakiJV33 : public COVUIPropertyPage {
 public:
  enum { IDD = 20753 };

  // The controls of dialog 20753.
  enum ControlId : int {
    IDC_DIRECTION_GROUP = 1000,
    IDC_BIDIRECTIONAL = 1001,
    IDC_UNIDIRECTIONAL = 1002,
    IDC_QUALITY_GROUP = 1003,
    IDC_QUALITY_LOW = 1004,
    IDC_QUALITY_MEDIUM = 1005,
    IDC_QUALITY_HIGH = 1006,
    IDC_DOTSIZE_GROUP = 1007,
    IDC_DOTSIZE_VARIABLE = 1008,
    IDC_DOTSIZE_SMALL = 1009,
    IDC_DOTSIZE_MEDIUM = 1010,
    IDC_DOTSIZE_LARGE = 1011,
    IDC_SEND_OVERPRINT = 1012,
    IDC_OVERPRINT = 1013,
    IDC_OVERPRINT_SPIN = 1014,
    IDC_OVERPRINT_RANGE = 1015,
    IDC_SEND_DRYTIME_SCAN = 1016,
    IDC_DRYTIME_SCAN = 1017,
    IDC_DRYTIME_SCAN_UNIT = 1018,
    IDC_DRYTIME_SCAN_RANGE = 1019,
    IDC_SEND_DRYTIME_END = 1020,
    IDC_DRYTIME_END = 1021,
    IDC_DRYTIME_END_UNIT = 1022,
    IDC_DRYTIME_END_RANGE = 1023,
    IDC_SEND_FEED_CORRECTION = 1024,
    IDC_FEED_CORRECTION = 1025,
    IDC_FEED_CORRECTION_RANGE = 1026,
    IDC_HEATER = 1027,
    IDC_PRE_HEATER = 1028,
    IDC_PRE_HEATER_TEMP = 1029,
    IDC_PRE_HEATER_UNIT = 1030,
    IDC_PRINT_HEATER = 1031,
    IDC_PRINT_HEATER_TEMP = 1032,
    IDC_PRINT_HEATER_UNIT = 1033,
    IDC_AFTER_HEATER = 1034,
    IDC_AFTER_HEATER_TEMP = 1035,
    IDC_AFTER_HEATER_UNIT = 1036,
    IDC_HEATER_TEMP_RANGE = 1037,
    IDC_STANDBY = 1038,
    IDC_STANDBY_TIME = 1039,
    IDC_STANDBY_UNIT = 1040,
    IDC_OFF_TIME = 1041,
    IDC_OFF_TIME_MINUTES = 1042,
    IDC_OFF_TIME_UNIT = 1043,
    IDC_HEATER_TIME_RANGE = 1044,
    IDC_VACUUM = 1045,
    IDC_VACUUM_LEVEL = 1046,
    IDC_WEAVE_LABEL = 1047,
    IDC_WEAVE = 1048,
    IDC_WHITE_INK = 1049,
    IDC_PRINT_ORDER_LABEL = 1050,
    IDC_PRINT_ORDER = 1051,
    IDC_LAYER_MODE_LABEL = 1052,
    IDC_LAYER_MODE = 1053,
  };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObMimakiJV33(CStrObMimakiJV33* object);

  // The journal (replacing form), then the members back into the object.
  void OnOK() override;

  // The edited values.
  int m_nDirection;
  int m_nQuality;
  int m_nDotSize;
  int m_bSendOverprint;
  int m_nOverprint;
  int m_bSendDryTimeScan;
  int m_nDryTimeScan;
  int m_bSendDryTimeEnd;
  int m_nDryTimeEnd;
  int m_bSendFeedCorrection;
  int m_nFeedCorrection;
  int m_bUseHeaterGlobal;
  int m_bUsePreHeater;
  int m_nPreHeaterTemp;
  int m_bUsePrintHeater;
  int m_nPrintHeaterTemp;
  int m_bUseAfterHeater;
  int m_nAfterHeaterTemp;
  int m_bUseStandByTime;
  int m_nStandByTime;
  int m_bUseOFFTime;
  int m_nOFFTime;
  int m_bUseAbsorbationFan;
  int m_nAbsorbationFanLevel;
  int m_nWaveIndex;
  int m_bUseWhiteInk;
  int m_nPrintOrder;
  int m_nLayerMode;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnControlChanged(int id) override;

 private:
  void UpdateControlStates();

  CStrObMimakiJV33* m_pStrOb;
};
