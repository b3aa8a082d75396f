// The "Device Options" page of the Epson GS6000 (dialog 20756).
//
// Rules of the page:
// - Each heater's temperature is enabled while its mode is "User".
// - The drying time per scan is shown in seconds; the object stores it
//   multiplied by 100 and keeps its stored bits unless it is changed.
//
// On OK the journal is replaced by this OK's lines "<label> <value>" when
// something changed (the replacing form); the GS6000 keeps it in its record.
#pragma once

#include <kvxspooldata/pages/epson/PrPgEpsonDeviceOptions.h>

class CStrObEpsonGS6000;

class CPrPgStrObEpsonGS6000 : public CPrPgEpsonDeviceOptions {
 public:
  enum { IDD = 20756 };

  // The controls of dialog 20756 beyond the shared ones.
  enum ControlId : int {
    IDC_UNIDIRECTIONAL = 1001,  // the print direction group's first button
    IDC_BIDIRECTIONAL = 1002,
    IDC_MICRO_WEAVE = 1003,
    IDC_MOVE_HEAD_FULL_WIDTH = 1317,
    IDC_PAPER_SUCTION_LEVEL = 1318,
  };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObEpsonGS6000(CStrObEpsonGS6000* object);

  // The edited values.
  int m_nPrintDirection;
  int m_nMicroWeave;
  double m_dPaperFeed;
  double m_dPaperFeedOffset;
  int m_nPreHeaterMode;
  int m_nPreHeaterTemp;
  int m_nPrintHeaterMode;
  int m_nPrintHeaterTemp;
  int m_nDryHeaterMode;
  int m_nDryHeaterTemp;
  int m_bMoveHeadFullWidth;
  int m_nPaperSuction;
  double m_dDryingTimePerScan;  // seconds
  int m_nDryingTimePerPage;

 protected:
  void UpdateControlStates() override;
};
