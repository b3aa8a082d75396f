// The Mimaki SWJ320EA: print mode, heaters by mode, refresh level, vacuum
// and feed correction. It builds its Q/P run anew at every GenRawData.
//
// m_nQuality holds the pass count, 1000 and more the high-speed variant of
// m_nQuality - 1000 passes; a pass count outside 0 to 255 sends 0xFF with a
// warning, as does an unknown dot size. A heater is sent by its mode: 0 not
// sent (0xFF), 1 off (0), any other on at its temperature. m_nBandAdjust is
// edited on the page and kept in the journal, never sent.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObMimakiSWJ320EA : public CStrObString {
  DECLARE_SERIAL(CStrObMimakiSWJ320EA)

 public:
  static constexpr int VERSION = 1;

  CStrObMimakiSWJ320EA() = default;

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
  int m_nPreHeaterMode = 0;       // 0 not sent, 1 off, 2 on
  int m_nPreHeater = 50;          // degrees Celsius
  int m_nPrintHeaterMode = 0;
  int m_nPrintHeater = 50;
  int m_nPostHeaterMode = 0;
  int m_nPostHeater = 50;
  int m_nRefreshLevel = 0;        // 0 to 3
  int m_bSendFeedCorrection = 0;
  int m_nFeedCorrection = 0;      // the page takes -9999 to 9999
  int m_nInkCount = 4;
  CStringW m_strPassList;         // the pass values the page offers, comma separated
  int m_nResolution1 = 0;
  int m_nResolution2 = 0;
  CStringW m_strUserCommands;     // sent only with m_bAvoidGapBetweenJobs
  int m_nWaveIndex = 0;
  int m_bAvoidGapBetweenJobs = 0;
  int m_bSkipUserCommands = 0;    // set by the RIP
  int m_nDirection = 0;           // 0 panel, 1 unidirectional, 2 bidirectional; sent as it is
  CStringW m_strReserved;         // persisted, not used
  // The temperature range the page allows for each heater.
  int m_nPreHeaterLowerLimit = 20;
  int m_nPreHeaterUpperLimit = 60;
  int m_nPrintHeaterLowerLimit = 20;
  int m_nPrintHeaterUpperLimit = 60;
  int m_nPostHeaterLowerLimit = 20;
  int m_nPostHeaterUpperLimit = 70;
  int m_nBandAdjust = 0;          // -255 to 255, not sent
  int m_nVacuum = -1;             // -1 panel, 0 off, 1 weak, 2 standard, 3 strong
  int m_nReserved1 = 0;           // persisted, not used
  int m_nReserved2 = 0;           // persisted; its low byte is sent in "QP"

  CStringW m_strJournal;          // not persisted
};
