// The "Device Options" page of the Epson F6000 (dialog 20765).
//
// Rules of the page: the media rules of CPrPgEpsonDeviceOptions, whose user
// media block ("User media settings") holds platen gap, paper feed, paper
// suction, paper tension and paper thickness. The suction spin stands at
// (suction + 2) / 2 and a step writes 2 x position - 2 into the field.
//
// On OK the journal grows by one line "<label> <value>" per changed setting
// (the accumulating form).
#pragma once

#include <kvxspooldata/pages/epson/PrPgEpsonDeviceOptions.h>

class CStrObEpsonF6000;

class CPrPgStrObEpsonF6000 : public CPrPgEpsonDeviceOptions {
 public:
  enum { IDD = 20765 };

  // The controls of dialog 20765 beyond the shared ones.
  enum ControlId : int {
    IDC_PAPER_TENSION = 1208,
    IDC_CUT_MODE = 1322,
  };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObEpsonF6000(CStrObEpsonF6000* object);

  // The edited values.
  int m_nPrintDirection;
  int m_nMediaMode;
  int m_nMediaNumber;
  int m_nPlatenGap;
  int m_nPaperFeedMode;
  double m_dPaperFeed;
  int m_nPaperSuctionMode;
  int m_nPaperSuction;
  int m_nPaperTension;
  int m_nPaperThicknessMode;
  double m_dPaperThickness;
  int m_nPaperFeedOffsetMode;
  double m_dPaperFeedOffset;
  int m_nDryingTimePerPage;
  int m_nCutMode;

 protected:
  void UpdateControlStates() override;
};
