// The "Device Options" page of the Mimaki TX400 (dialog 20758): lists whose
// index is the stored value, "Panel" first where the printer's own setting
// can be kept: print direction, quality (one item per pass-list entry),
// refresh level, ink layers, drying per scan (0.0 to 0.9 s), pre-feed
// operation and feed speed; checks for high-speed transfer and for the feed
// correction ("Compensation", -9999 to 9999). The TX400 keeps no journal.
// See CMimakiQPage for the rules every Q-command page follows.
#pragma once

#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

class CStrObMimakiTX400;

class CPrPgStrObMimakiTX400 : public CMimakiQPage {
 public:
  enum { IDD = 20758 };

  explicit CPrPgStrObMimakiTX400(CStrObMimakiTX400* object);
  void OnOK() override;

  int m_nDirection;
  int m_nQuality;
  int m_nRefreshLevel;
  int m_nInkLayers;
  int m_nPreFeedOperation;
  int m_nFeedSpeed;
  int m_nDryTimeScan;
  int m_bHighSpeedTransfer;
  int m_bSendFeedCorrection;
  int m_nFeedCorrection;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateControlStates() override;

 private:
  CStrObMimakiTX400* m_pStrOb;
};
