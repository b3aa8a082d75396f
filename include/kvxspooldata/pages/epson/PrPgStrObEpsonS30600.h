// The "Device Options" page of the Epson S30600 (dialog 20760).
//
// Rules of the page:
// - A setting stored as -1 (not sent: a heater, the dryer, the reel tension,
//   the blank data feed speed) has its controls hidden; they are neither
//   exchanged nor range-checked, so the value stays -1.
// - The media rules of CPrPgEpsonDeviceOptions; the user media block is
//   everything the user media commands send (platen gap, feed, suction,
//   tension, thickness, tension check, feed after print, feed speed, scan
//   width, reel tension, blank data feed speed, heaters, dryer, drying time
//   per scan).
// - Within the block, the tension and the reel tension are enabled while
//   their modes are "User", a heater's temperature while the heater is "On".
//
// On OK the journal grows by one line "<label> <value>" per changed setting
// (the accumulating form).
#pragma once

#include <kvxspooldata/pages/epson/PrPgEpsonDeviceOptions.h>

class CStrObEpsonS30600;

class CPrPgStrObEpsonS30600 : public CPrPgEpsonDeviceOptions {
 public:
  enum { IDD = 20760 };

  // The controls of dialog 20760 beyond the shared ones.
  enum ControlId : int {
    IDC_DRYER = 1306,
    IDC_PAPER_TENSION_MODE = 1307,
    IDC_PAPER_TENSION = 1308,
    IDC_TENSION_CHECK = 1309,
    IDC_FEED_AFTER_PRINT = 1310,
    IDC_FEED_SPEED = 1311,
    IDC_SCAN_WIDTH = 1312,
    IDC_REEL_TENSION_MODE = 1314,
    IDC_REEL_TENSION = 1315,
    IDC_BLANK_FEED_SPEED = 1316,
    // Texts that are hidden with their settings.
    IDC_REEL_TENSION_LABEL = 2027,
    IDC_REEL_TENSION_LEVEL_LABEL = 2028,
    IDC_REEL_TENSION_RANGE = 2029,
    IDC_BLANK_FEED_SPEED_LABEL = 2030,
    IDC_PRE_HEATER_LABEL = 2031,
    IDC_PRE_HEATER_TEMP_LABEL = 2032,
    IDC_PRE_HEATER_RANGE = 2033,
    IDC_PLATEN_HEATER_LABEL = 2034,
    IDC_PLATEN_HEATER_TEMP_LABEL = 2035,
    IDC_PLATEN_HEATER_RANGE = 2036,
    IDC_AFTER_HEATER_LABEL = 2037,
    IDC_AFTER_HEATER_TEMP_LABEL = 2038,
    IDC_AFTER_HEATER_RANGE = 2039,
    IDC_DRYER_LABEL = 2040,
  };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObEpsonS30600(CStrObEpsonS30600* object);

  // The edited values.
  int m_nPrintDirection;
  int m_nMediaMode;
  int m_nMediaNumber;
  int m_nPlatenGap;
  int m_nPaperFeedMode;
  double m_dPaperFeed;
  int m_nPaperSuctionMode;
  int m_nPaperSuction;
  int m_nPaperTensionMode;
  int m_nPaperTension;
  int m_nPaperThicknessMode;
  double m_dPaperThickness;
  int m_nPaperTensionCheck;
  int m_nPaperFeedAfterPrint;
  int m_nPaperFeedSpeed;
  int m_nScanWidth;
  int m_nReelTensionMode;
  int m_nReelTension;
  int m_nBlankDataFeedSpeed;
  int m_nPreHeaterMode;
  int m_nPreHeaterTemp;
  int m_nPlatenHeaterMode;
  int m_nPlatenHeaterTemp;
  int m_nAfterHeaterMode;
  int m_nAfterHeaterTemp;
  int m_nDryer;
  double m_dDryingTimePerScan;
  int m_nPaperFeedOffsetMode;
  double m_dPaperFeedOffset;
  int m_nDryingTimePerPage;

 protected:
  // Hides the settings that are not sent.
  void PrepareControls() override;
  void UpdateControlStates() override;

 private:

  CStrObEpsonS30600* m_pStrOb;
};
