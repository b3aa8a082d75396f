// The Mimaki JV34: print modes chosen from a list, heaters, drying, feed
// correction, vacuum and ink layers. It sends its Q/P run through the port
// itself, once (CStrObMimakiOneShot).
//
// The print mode M is the entry of m_strModeList ("low,medium,high" mode
// numbers) at m_nQuality; modes above 64 are the high-speed variants of
// M - 64 passes (pass flag 1). A negative quality is logged and set to 0. A
// quality without an entry, or an entry that is not a number, gives no mode
// (M = -1): the pass byte is then 0xFF (the printer keeps its pass count)
// with a warning, as for any pass count outside 0 to 255.
//
// Load traces each field it reads ("tracepoint <line>") and its end.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiOneShot.h>

class CStrObMimakiJV34 : public CStrObMimakiOneShot {
  DECLARE_SERIAL(CStrObMimakiJV34)

 public:
  // Version 2 added the ink layers, 3 the port parameters; 4 has the
  // layout of 3.
  static constexpr int VERSION = 4;

  CStrObMimakiJV34() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION; m_nQcByte and m_bGenerated
  // return to 0.
  void Load(CReadByteStream* stream) override;
  // From another CStrObMimakiJV34: every record field and m_nQcByte.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  int m_nDirection = 0;           // 0 bidirectional, 1 unidirectional
  int m_nQuality = 1;             // index into m_strModeList
  int m_nDotSize = 0;             // 0 variable, 1 small, 2 medium, 3 large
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
  int m_bUseAbsorbationFan = 0;
  int m_nAbsorbationFanLevel = 3;
  int m_nReserved1 = 0;           // persisted, not used
  int m_nReserved2 = 4;           // persisted, not used
  int m_nResolution1 = 0;
  int m_nResolution2 = 0;
  CStringW m_strUserCommands;
  CStringW m_strReserved;         // persisted, not used
  CStringW m_strModeList;         // "low,medium,high" print-mode numbers
  int m_nOverprint = 1;           // since version 2
  int m_bSendOverprint = 0;       // since version 2
  CStringW m_strPortParameter;    // since version 3
  int m_nPortParameter = 0;       // since version 3

  // Not persisted.
  int m_nQcByte = 0;              // set only by CopyData
  CStringW m_strJournal;

 protected:
  const SendTraits& Traits() const override;
  const CStringW* PortParameterText() const override { return &m_strPortParameter; }
  int PortParameterValue() const override { return m_nPortParameter; }
  void BuildCommandText(CStringA& text) override;
};
