// The "Device Options" page of the Epson F6000 (dialog 20765).
//
// Rules of the page:
// - The predefined media number is enabled while the media is
//   "Predefined"; platen gap, paper feed, paper suction, paper tension and
//   paper thickness (the "User media settings" group) while it is "User".
// - Within the group, each value field and its spin is enabled while its
//   mode is "User".
// - The feed offset field is enabled while its mode is "User".
// - The suction spin stands at (suction + 2) / 2 and a step writes
//   2 x position - 2 into the field; the spins of the number fields step by
//   0.01, the drying time's by 1 second.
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
  BOOL OnInitDialog() override;
  void OnControlChanged(int id) override;

 private:
  void UpdateControlStates();
};
