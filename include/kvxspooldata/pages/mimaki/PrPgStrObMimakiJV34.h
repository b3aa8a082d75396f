// The "Device Options" page of the Mimaki JV34 (dialog 20759): the JV33's
// controls and ranges with the quality chosen from a list that follows the
// mode list (the page stores the entry's index) and ink layers; no weave or
// white ink (see CMimakiQPage for the rules every Q-command page follows).
// Journal: the new mode-list entry, dot size, drying, feed correction,
// heaters, heater times, vacuum, direction, ink layers.
#pragma once

#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

class CStrObMimakiJV34;

class CPrPgStrObMimakiJV34 : public CMimakiQPage {
 public:
  enum { IDD = 20759 };

  explicit CPrPgStrObMimakiJV34(CStrObMimakiJV34* object);
  void OnOK() override;

  int m_nDirection;
  int m_nQuality;
  int m_nDotSize;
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
  int m_bSendOverprint;
  int m_nOverprint;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateControlStates() override;

 private:
  CStrObMimakiJV34* m_pStrOb;
};
