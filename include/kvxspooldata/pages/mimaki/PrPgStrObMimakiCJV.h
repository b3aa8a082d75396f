// The "Device Options" page of the Mimaki CJV150/300 and CJV300 Plus (one
// page on dialog 20771 for both models): the JV33's ranges, quality from the
// pass list (the page stores the entry's pass value), vacuum ("Off", "Weak",
// "Standard", "Strong") and top blower ("Off", "Weak", "Standard") lists
// with their switches, feed speed 10 to 200, the head command text, weave,
// and the white-ink controls (shown for a printer with white ink,
// m_nWhiteInk non-zero). See CMimakiQPage for the rules every Q-command page
// follows. The feed speed is checked whether it is sent or not: a stored 0
// (the default) makes OK ask for a value in range.
#pragma once

#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

class CStrObMimakiCJV;
class CStrObMimakiCJV150300;
class CStrObMimaki_C_JV300PLUS;

class CPrPgStrObMimakiCJV : public CMimakiQPage {
 public:
  enum { IDD = 20771 };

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
  int m_bUseAbsorbationFan;
  int m_nAbsorbationFanLevel;
  int m_bUseTopBlower;
  int m_nTopBlowerLevel;
  int m_bSendFeedSpeed;
  int m_nFeedSpeedValue;
  CStringW m_strUserCommandsHead;
  int m_nWaveIndex;
  int m_bUseWhiteInk;
  int m_nWhiteLayering;
  int m_nWhiteLevel;

 protected:
  explicit CPrPgStrObMimakiCJV(CStrObMimakiCJV* object);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateControlStates() override;

 private:
  CStrObMimakiCJV* m_pStrOb;
};

class CPrPgStrObMimakiCJV150300 : public CPrPgStrObMimakiCJV {
 public:
  explicit CPrPgStrObMimakiCJV150300(CStrObMimakiCJV150300* object);
};

class CPrPgStrObMimakiCJV300PLUS : public CPrPgStrObMimakiCJV {
 public:
  explicit CPrPgStrObMimakiCJV300PLUS(CStrObMimaki_C_JV300PLUS* object);
};
