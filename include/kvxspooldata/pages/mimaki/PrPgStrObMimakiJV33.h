// The "Device Options" page of the Mimaki JV33 (dialog 20753).
//
// Rules of the page:
// - Dot size: when the object's dot size is "variable" (0) as the page
//   opens, only "variable" is shown; otherwise only the three fixed sizes.
// - Each value field (ink layers and its spin, the drying times, the feed
//   correction) is enabled while its check box is on.
// - The heater check boxes (pre, print, after, stand-by, OFF time) are
//   enabled while "Heater" is on; each temperature or time field while
//   "Heater" and its own check box are on.
// - The vacuum level list is enabled while "Vacuum Fan" is on.
// - The white-ink controls are shown only for a printer with white ink
//   (m_nWhiteInk 1); their lists are enabled while "White Ink" is on.
//
// A list or radio group whose stored value has no item shows none selected
// and OK keeps the value (see CMimakiQPage). On OK the journal is replaced by
// this OK's lines. Dot sizes appear in it as "Variable", "Small", "Medium"
// and "Big". The cut flag has no control here (the job sets it), so it never
// appears. The page writes only the fields it
// edits; the RIP's fields (print-mode row, ink count, pass list,
// resolutions, pass flag, white-ink marker) and m_nQcByte stay as they are.
#pragma once

#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

class CStrObMimakiJV33;

class CPrPgStrObMimakiJV33 : public CMimakiQPage {
 public:
  enum { IDD = 20753 };

  // Copies the fields the page edits; object must outlive the page.
  explicit CPrPgStrObMimakiJV33(CStrObMimakiJV33* object);

  // The journal (replacing form), then the members back into the object.
  void OnOK() override;

  // The edited values.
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
  int m_nWaveIndex;
  int m_bUseWhiteInk;
  int m_nPrintOrder;
  int m_nLayerMode;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateControlStates() override;

 private:
  CStrObMimakiJV33* m_pStrOb;
};
