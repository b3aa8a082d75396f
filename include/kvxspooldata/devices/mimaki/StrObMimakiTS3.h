// The Mimaki TS3: the JV33's settings with the pass count itself as the
// quality, a colour pattern and high-speed processing, and switches the RIP
// sets to leave out the heater command or the user's command text. It builds
// its Q/P run anew at every GenRawData.
//
// m_nQuality holds the pass count; 1000 and more stand for the high-speed
// variant of m_nQuality - 1000 passes ("QP" flag 1). A pass count outside 0
// to 255 after that sends 0xFF (the printer keeps its pass count) with a
// warning; an unknown dot size likewise. Other parameters go as their low
// eight bits; flags sent as bytes go as stored.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObMimakiTS3 : public CStrObString {
  DECLARE_SERIAL(CStrObMimakiTS3)

 public:
  // Version 2 added m_bSkipHeaterCommand.
  static constexpr int VERSION = 2;

  CStrObMimakiTS3() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nDirection = 0;           // 0 bidirectional, 1 unidirectional
  int m_nQuality = 1;             // pass count; 1000 + n: n passes, high speed
  int m_nDotSize = 0;             // 0 variable, 1 small, 2 medium, 3 large
  int m_bSendOverprint = 0;
  int m_nOverprint = 1;
  int m_bSendDryTimeScan = 0;
  int m_nDryTimeScan = 0;
  int m_bSendDryTimeEnd = 0;
  int m_nDryTimeEnd = 0;
  int m_bSendFeedCorrection = 0;
  int m_nFeedCorrection = 0;
  int m_bCut = 0;
  int m_bUseHeaterGlobal = 0;
  int m_bUsePreHeater = 0;
  int m_nPreHeaterTemp = 45;
  int m_bUsePrintHeater = 0;
  int m_nPrintHeaterTemp = 45;
  int m_bUseAfterHeater = 0;
  int m_nAfterHeaterTemp = 45;
  int m_bUseStandByTime = 0;
  int m_nStandByTime = 0;
  int m_bUseOFFTime = 0;
  int m_nOFFTime = 0;
  int m_bColorPattern = 0;        // sent as the seventh "QC" byte
  int m_bUseAbsorbationFan = 0;
  int m_nAbsorbationFanLevel = 3;
  int m_nInkCount = 4;
  CStringW m_strPassList;         // the pass values the page offers, comma separated
  int m_nResolution1 = 0;
  int m_nResolution2 = 0;
  CStringW m_strUserCommands;     // sent only with m_bAvoidGapBetweenJobs
  int m_nWaveIndex = 0;
  int m_bHighSpeed = 0;           // high-speed processing, sent in "PB"
  int m_bUseWhiteInk = 0;
  int m_nPrintOrder = 0;
  int m_nLayerMode = 0;
  int m_nWhiteInk = 0;            // 1 when the printer has white ink
  int m_bAvoidGapBetweenJobs = 0;
  int m_bSkipUserCommands = 0;    // set by the RIP
  int m_bSkipHeaterCommand = 0;   // since version 2, set by the RIP

  CStringW m_strJournal;          // not persisted
};
