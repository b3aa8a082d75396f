// The Mimaki SWJ320: print mode, drying, feed correction and feed speed, no
// heaters. It builds its Q/P run anew at every GenRawData.
//
// m_nQuality holds the pass count, 1000 and more the high-speed variant of
// m_nQuality - 1000 passes, as on the TS3; a pass count outside 0 to 255
// sends 0xFF with a warning, as does an unknown dot size.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObMimakiSWJ320 : public CStrObString {
  DECLARE_SERIAL(CStrObMimakiSWJ320)

 public:
  // Version 2 added m_nDirection.
  static constexpr int VERSION = 2;

  CStrObMimakiSWJ320() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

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
  int m_nInkCount = 4;
  CStringW m_strPassList;         // the pass values the page offers, comma separated
  int m_nResolution1 = 0;
  int m_nResolution2 = 0;
  CStringW m_strUserCommands;     // sent only with m_bAvoidGapBetweenJobs
  int m_nWaveIndex = 0;
  int m_bAvoidGapBetweenJobs = 0;
  int m_bSkipUserCommands = 0;    // set by the RIP
  int m_bSendFeedSpeed = 0;
  int m_nFeedSpeedValue = 0;      // the page takes 10 to 200
  int m_nDirection = 0;           // since version 2: 0 bidirectional, 1 unidirectional

  CStringW m_strJournal;          // not persisted
};
