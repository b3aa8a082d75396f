// The "Device options" page of the Mimaki SWJ320EA (dialog 20774): quality
// from the pass list (the page stores the entry's pass value), dot size, ink
// layers, the lists direction ("Panel", "Unidirectional", "Bidirectional",
// the index being the direction byte), feed correction mode ("Panel",
// "User") with a value of -9999 to 9999, a mode list ("Panel", "Off", "User")
// per heater with a temperature limited by the record's lower and upper
// limit, weave, avoiding gaps, vacuum ("Panel", "Off", "Weak", "Standard",
// "Strong" for -1 to 3), refresh level ("Level 0" to "Level 3") and the band
// adjustment (-255 to 255). See CMimakiQPage for the rules every Q-command
// page follows.
#pragma once

#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

class CStrObMimakiSWJ320EA;

class CPrPgStrObMimakiSWJ320EA : public CMimakiQPage {
 public:
  enum { IDD = 20774 };

  explicit CPrPgStrObMimakiSWJ320EA(CStrObMimakiSWJ320EA* object);
  void OnOK() override;

  int m_nQuality;
  int m_nDotSize;
  int m_bSendOverprint;
  int m_nOverprint;
  int m_nDirection;
  int m_bSendFeedCorrection;
  int m_nFeedCorrection;
  int m_nPreHeaterMode;
  int m_nPreHeater;
  int m_nPrintHeaterMode;
  int m_nPrintHeater;
  int m_nPostHeaterMode;
  int m_nPostHeater;
  int m_nWaveIndex;
  int m_bAvoidGapBetweenJobs;
  int m_nVacuum;
  int m_nRefreshLevel;
  int m_nBandAdjust;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateControlStates() override;

 private:
  CStrObMimakiSWJ320EA* m_pStrOb;
};
