// The "Device options" page of the Mimaki SWJ320 (dialog 20770): quality
// from the pass list (the page stores the entry's pass value), dot size, ink
// layers 1 to 9, drying per scan 0 to 99 and before cutting 0 to 999, feed
// correction -255 to 255, feed speed 10 to 200, direction, weave and avoiding
// gaps between jobs. See CMimakiQPage for the rules every Q-command page
// follows. The feed speed is checked whether it is sent or not: a stored 0
// (the default) makes OK ask for a value in range. It has no journal line.
#pragma once

#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

class CStrObMimakiSWJ320;

class CPrPgStrObMimakiSWJ320 : public CMimakiQPage {
 public:
  enum { IDD = 20770 };

  explicit CPrPgStrObMimakiSWJ320(CStrObMimakiSWJ320* object);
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
  int m_bSendFeedSpeed;
  int m_nFeedSpeedValue;
  int m_nWaveIndex;
  int m_bAvoidGapBetweenJobs;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateControlStates() override;

 private:
  CStrObMimakiSWJ320* m_pStrOb;
};
