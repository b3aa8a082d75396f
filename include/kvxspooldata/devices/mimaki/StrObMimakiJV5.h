// The Mimaki JV5: the JV33's settings without weave and white ink, a choice
// of pass table for eight inks, and port parameters. It sends its Q/P run
// through the port itself, once (CStrObMimakiOneShot).
//
// Pass tables: rows 0 to 7 of the JV33's tables, table A for 4 inks, table B
// for 6, and for 8 inks table A when m_bUseTableA is set, else table B. Any
// other ink count, or a row or quality outside the table, sends the pass
// byte 0xFF (the printer keeps its pass count) with a warning; likewise an
// unknown dot size. Other parameters go as their low eight bits.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiOneShot.h>

class CStrObMimakiJV5 : public CStrObMimakiOneShot {
  DECLARE_SERIAL(CStrObMimakiJV5)

 public:
  // Version 2 added m_nPassFlag, 3 m_bUseTableA, 4 the port parameters; 5
  // dropped the integer that followed m_nDotSize.
  static constexpr int VERSION = 5;

  CStrObMimakiJV5() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION; m_nQcByte and m_bGenerated
  // return to 0.
  void Load(CReadByteStream* stream) override;
  // From another CStrObMimakiJV5: every record field and m_nQcByte.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nDirection = 0;           // 0 bidirectional, 1 unidirectional
  int m_nQuality = 1;             // pass-table column: 0 low, 1 medium, 2 high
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
  int m_bUseAbsorbationFan = 0;
  int m_nAbsorbationFanLevel = 3;
  int m_nModeRow = 0;             // pass-table row, 0 to 7
  int m_nInkCount = 4;            // 4, 6 or 8
  CStringW m_strPassList;         // "low,medium,high" pass counts, for the journal
  int m_nResolution1 = 0;
  int m_nResolution2 = 0;
  CStringW m_strUserCommands;
  int m_nPassFlag = 0;            // since version 2
  int m_bUseTableA = 0;           // since version 3: with 8 inks, table A
  CStringW m_strPortParameter;    // since version 4
  int m_nPortParameter = 0;       // since version 4

  // Not persisted.
  int m_nQcByte = 0;              // set only by CopyData
  CStringW m_strJournal;

 protected:
  const SendTraits& Traits() const override;
  const CStringW* PortParameterText() const override { return &m_strPortParameter; }
  int PortParameterValue() const override { return m_nPortParameter; }
  void BuildCommandText(CStringA& text) override;
};
