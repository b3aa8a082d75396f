// The "Device Options" page of the Mimaki TS3 (dialog 20768): the JV33's
// controls and ranges with the quality chosen from the pass list (the page
// stores the entry's pass value), checks for the colour pattern, high-speed
// processing and avoiding gaps between jobs, weave and the white-ink
// controls (shown only for a printer with white ink, m_nWhiteInk 1). See
// CMimakiQPage for the rules every Q-command page follows.
#pragma once

#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

class CStrObMimakiTS3;

class CPrPgStrObMimakiTS3 : public CMimakiQPage {
 public:
  enum { IDD = 20768 };

  explicit CPrPgStrObMimakiTS3(CStrObMimakiTS3* object);
  void OnOK() override;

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
  int m_bColorPattern;
  int m_bHighSpeed;
  int m_bUseAbsorbationFan;
  int m_nAbsorbationFanLevel;
  int m_nWaveIndex;
  int m_bAvoidGapBetweenJobs;
  int m_bUseWhiteInk;
  int m_nPrintOrder;
  int m_nLayerMode;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateControlStates() override;

 private:
  CStrObMimakiTS3* m_pStrOb;
};
