// The "Device Options" page of the Mimaki JV5 (dialog 20745): the JV33's
// controls and ranges without weave and white ink (see CMimakiQPage for the
// rules every Q-command page follows). Journal: the pass count of the new
// quality (from the pass list), dot size, ink layers, drying, feed
// correction, heaters, heater times, vacuum, direction.
#pragma once

#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

class CStrObMimakiJV5;

class CPrPgStrObMimakiJV5 : public CMimakiQPage {
 public:
  enum { IDD = 20745 };

  explicit CPrPgStrObMimakiJV5(CStrObMimakiJV5* object);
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
  int m_bUseAbsorbationFan;
  int m_nAbsorbationFanLevel;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateControlStates() override;

 private:
  CStrObMimakiJV5* m_pStrOb;
};
