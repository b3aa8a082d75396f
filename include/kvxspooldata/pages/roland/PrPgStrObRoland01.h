// The "Device Options" page of the Roland printers (dialog 20737).
//
// Rules of the page:
// - The pass radios are relabelled as the page opens with "%d Pass" (string
//   20747 in the page's language) and the pass count each would give in the
//   mode descriptor for the object's Y resolution and pass factor.
// - Head speed, feed speed and calibration fields (and their spins) are
//   enabled while their check boxes are on. The head-speed spin steps 5 to
//   20 in units of 50 (250 to 1000); the final-feed spin steps 0 to 22 in
//   units of 5 mm. The calibration is shown as "%5.2f", accepted from minus
//   to plus the object's limit, and its spin steps by the object's step.
// - The suction value is enabled while the suction mode is "User", the
//   cleaning interval while the cleaning mode is not "Panel".
// - The "Roland IPC" group is shown, and exchanged, only when the printer
//   offers intelligent pass control (m_bIPCAvailable); its pattern and
//   overlap fields are enabled while its check box is on and take any whole
//   number.
// - Ink layers default to 0, outside 1 to 3: the value stays until OK,
//   which then asks for one in range.
//
// On OK the journal is replaced by this OK's lines (ending in "\r\n"). The
// page writes only the fields it edits; the template, pass factor,
// resolutions, dot mode, calibration limit and step, the IPC marker and the
// compatible mode stay as they are.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObRoland01;

class CPrPgStrObRoland01 : public COVUIPropertyPage {
 public:
  enum { IDD = 20737 };

  enum ControlId : int {
    IDC_PASSES_GROUP = 1000,
    IDC_PASSES_1 = 1001,
    IDC_PASSES_2 = 1002,
    IDC_PASSES_3 = 1003,
    IDC_PASSES_4 = 1004,
    IDC_PASSES_6 = 1005,
    IDC_PASSES_8 = 1006,
    IDC_DIRECTION_GROUP = 1007,
    IDC_UNIDIRECTIONAL = 1008,
    IDC_BIDIRECTIONAL = 1009,
    IDC_SEND_SCAN_SPEED = 1010,
    IDC_SCAN_SPEED = 1011,
    IDC_SCAN_SPEED_SPIN = 1012,
    IDC_SCAN_SPEED_RANGE = 1013,
    IDC_SEND_FEED_SPEED = 1014,
    IDC_FEED_SPEED = 1015,
    IDC_FEED_SPEED_RANGE = 1016,
    IDC_SEND_CALIBRATION = 1017,
    IDC_CALIBRATION = 1018,
    IDC_CALIBRATION_SPIN = 1019,
    IDC_CALIBRATION_UNIT = 1020,
    IDC_CALIBRATION_RANGE = 1021,
    IDC_OVERPRINT_LABEL = 1022,
    IDC_OVERPRINT = 1023,
    IDC_OVERPRINT_RANGE = 1024,
    IDC_SCAN_INTERVAL_LABEL = 1025,
    IDC_SCAN_INTERVAL = 1026,
    IDC_SCAN_INTERVAL_UNIT = 1027,
    IDC_SCAN_INTERVAL_RANGE = 1028,
    IDC_FINAL_DRY_TIME_LABEL = 1029,
    IDC_FINAL_DRY_TIME = 1030,
    IDC_FINAL_DRY_TIME_UNIT = 1031,
    IDC_FINAL_DRY_TIME_RANGE = 1032,
    IDC_FINAL_FEED_LABEL = 1033,
    IDC_FINAL_FEED = 1034,
    IDC_FINAL_FEED_SPIN = 1035,
    IDC_FINAL_FEED_UNIT = 1036,
    IDC_FINAL_FEED_RANGE = 1037,
    IDC_SUCTION_LABEL = 1038,
    IDC_SUCTION_MODE = 1039,
    IDC_SUCTION_VALUE_LABEL = 1040,
    IDC_SUCTION_VALUE = 1041,
    IDC_SUCTION_VALUE_UNIT = 1042,
    IDC_SUCTION_VALUE_RANGE = 1043,
    IDC_CLEANING_LABEL = 1044,
    IDC_CLEANING_MODE = 1045,
    IDC_CLEANING_INTERVAL_LABEL = 1046,
    IDC_CLEANING_INTERVAL = 1047,
    IDC_CLEANING_INTERVAL_UNIT = 1048,
    IDC_CLEANING_INTERVAL_RANGE = 1049,
    IDC_IPC_GROUP = 1050,
    IDC_USE_IPC = 1051,
    IDC_IPC_PATTERN_LABEL = 1052,
    IDC_IPC_PATTERN = 1053,
    IDC_IPC_OVERLAP_LABEL = 1054,
    IDC_IPC_OVERLAP = 1055,
  };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObRoland01(CStrObRoland01* object);

  // The journal (replacing form), then the members back into the object.
  void OnOK() override;

  // The edited values.
  int m_nPassIndex;
  int m_bBidirectional;
  int m_bSendScanSpeed;
  int m_nScanSpeed;
  int m_bSendFeedSpeed;
  int m_nFeedSpeed;
  int m_bSendCalibration;
  double m_dCalibration;
  int m_nOverprint;
  int m_nScanInterval;
  int m_nFinalDryTime;
  int m_nFinalFeed;
  int m_nSuctionMode;
  int m_nSuctionValue;
  int m_nCleaningMode;
  int m_nCleaningInterval;
  int m_bUseIPC;
  int m_nIPCPattern;
  int m_nIPCOverlap;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnControlChanged(int id) override;
  CStringW SpinText(int spinId, int position) const override;

 private:
  void UpdateControlStates();

  CStrObRoland01* m_pStrOb;
};
