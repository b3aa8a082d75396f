// The "Device Options" page of the Mimaki TS500 (dialog 20769): the lists
// direction ("Panel", "Unidirectional", "Bidirectional"), dot size
// ("Variable", "Fix Big", "Fix Middle", "Fix Small"), ink layers ("Panel",
// "1" to "9") and refresh level ("Panel settings", "Level 0" to "Level 3"),
// and mode lists that enable their value while "User" is chosen: media feed
// (-9999 to 9999), feed speed (10 to 200), drying time (0.0 to 25.4 s) and
// the print, post-1 and post-2 heaters (20 to 60, 20 to 60, 20 to 70 °C).
// The pass count is not on the page. See CMimakiQPage for the rules every
// Q-command page follows.
#pragma once

#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

class CStrObMimakiTS500;

class CPrPgStrObMimakiTS500 : public CMimakiQPage {
 public:
  enum { IDD = 20769 };

  explicit CPrPgStrObMimakiTS500(CStrObMimakiTS500* object);
  void OnOK() override;

  int m_nDotSize;
  int m_nDirection;
  int m_nMediaFeedMode;
  int m_nMediaFeedValue;
  int m_nInkLayers;
  int m_nFeedSpeedMode;
  int m_nFeedSpeedValue;
  int m_nDryTimeMode;
  double m_dDryTimeValue;
  int m_nRefreshLevel;
  int m_nPrintHeaterMode;
  int m_nPrintHeaterValue;
  int m_nPost1HeaterMode;
  int m_nPost1HeaterValue;
  int m_nPost2HeaterMode;
  int m_nPost2HeaterValue;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateControlStates() override;

 private:
  CStrObMimakiTS500* m_pStrOb;
};
