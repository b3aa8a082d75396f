// The Mimaki JV33: its job settings (passes, dot size, heaters, drying, feed
// correction, vacuum fan, weave, white ink) and the Q/P command run that
// carries them to the printer ahead of the raster data.
//
// Values the settings page cannot produce are still given a defined result,
// never an out-of-bounds read:
// - A pass-table lookup that falls outside the tables (an ink count other
//   than 4 to 8, a print-mode row beyond the chosen table, a quality outside
//   0 to 2) sends the pass byte 0xFF, so the printer keeps its own pass
//   count; a warning is logged.
// - A dot size outside 0 to 3 sends the dot-size byte 0xFF likewise.
// - Every other parameter is sent as its low eight bits (a 16-bit value as
//   its low two bytes, a signed value as sign byte and magnitude).
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObMimakiJV33 : public CStrObString {
  DECLARE_SERIAL(CStrObMimakiJV33)

 public:
  // Version 2 added m_nPassFlag, version 3 the white-ink fields.
  static constexpr int VERSION = 3;

  CStrObMimakiJV33() = default;

  void Save(CWriteByteStream* stream) override;
  // Reads the fields the stored version has; the others keep their defaults.
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob).
  // m_nQcByte returns to 0.
  void Load(CReadByteStream* stream) override;
  // From another CStrObMimakiJV33: every record field and m_nQcByte. From an
  // object of another class: nothing.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  // Page 0 is the "Device Options" page; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  // Builds the Q/P command run into the raw data (anew at every call).
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The record, in record order. Flags are 0 or non-zero; a "send" flag that
  // is off makes the command carry 0xFF (the printer's own value).
  int m_nDirection = 0;           // 0 bidirectional, 1 unidirectional
  int m_nQuality = 1;             // pass-table column: 0 low, 1 medium, 2 high
  int m_nDotSize = 0;             // 0 variable, 1 small, 2 medium, 3 large
  int m_nReserved = 0;            // persisted, not used
  int m_bSendOverprint = 0;
  int m_nOverprint = 1;           // ink layers, 1 to 9
  int m_bSendDryTimeScan = 0;
  int m_nDryTimeScan = 0;         // drying per scan, tenths of a second, 0 to 99
  int m_bSendDryTimeEnd = 0;
  int m_nDryTimeEnd = 0;          // drying before cutting, seconds, 0 to 999
  int m_bSendFeedCorrection = 0;
  int m_nFeedCorrection = 0;      // -255 to 255
  int m_bCut = 0;                 // set by the job
  int m_bUseHeaterGlobal = 0;     // send heater settings at all
  int m_bUsePreHeater = 0;
  int m_nPreHeaterTemp = 45;      // degrees Celsius, 20 to 50
  int m_bUsePrintHeater = 0;
  int m_nPrintHeaterTemp = 45;
  int m_bUseAfterHeater = 0;
  int m_nAfterHeaterTemp = 45;
  int m_bUseStandByTime = 0;
  int m_nStandByTime = 0;         // minutes, 0 to 90
  int m_bUseOFFTime = 0;
  int m_nOFFTime = 0;             // minutes, 0 to 90
  int m_bUseAbsorbationFan = 0;
  int m_nAbsorbationFanLevel = 3; // vacuum: 0 off, 1 25 %, 2 50 %, 3 75 %, 4 100 %
  int m_nModeRow = 0;             // pass-table row, set by the RIP's print mode
  int m_nInkCount = 4;            // 4: table A; 5 to 8: table B
  CStringW m_strPassList;         // "low,medium,high" pass counts, for the journal
  int m_nResolution1 = 0;         // dpi
  int m_nResolution2 = 0;         // dpi
  CStringW m_strUserCommands;     // free command text appended to the run
  int m_nWaveIndex = 0;           // weave pattern: 0 default, 1 to 8 WF1 to WF8
  int m_nPassFlag = 0;            // since version 2
  int m_bUseWhiteInk = 0;         // since version 3
  int m_nPrintOrder = 0;          // since version 3: 0 white first, 1 colour first
  int m_nLayerMode = 0;           // since version 3: 0 to 2, Level 1 to Level 3
  int m_nWhiteInk = 0;            // since version 3: 1 when the printer has white ink

  // Not persisted.
  int m_nQcByte = 0;              // set only by CopyData
  CStringW m_strJournal;          // the change journal, written by the settings page
};
