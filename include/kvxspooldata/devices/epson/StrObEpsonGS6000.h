// The Epson GS6000: the EJL remote-mode prologue with fixed job names, the
// device settings (feed, suction, heaters, head movement, drying) in one
// fixed command text, and the page setup with the MicroWeave selection.
//
// Every parameter is its value's low eight bits (16 bits for times); a NaN
// counts as 0 and numbers beyond the int range saturate before they are
// rounded or truncated.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObEpsonGS6000 : public CStrObString {
  DECLARE_SERIAL(CStrObEpsonGS6000)

 public:
  // Versions 0 and 1 hold the same fields.
  static constexpr int VERSION = 1;

  CStrObEpsonGS6000() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION ("CStrObEpsonGS6000::Load").
  void Load(CReadByteStream* stream) override;
  // Copies every record field, the journal included, from another GS6000.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  // Page 0 is the "Device Options" page; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  // The whole run as one escaped text, converted once.
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The record, in record order.
  int m_nPrintDirection = 0;          // 0 unidirectional, 1 bidirectional
  int m_nMicroWeave = 0;              // 0 default, 1..10 WF1..WF10 (ESC ( i)
  double m_dPaperFeed = 0.0;          // percent, -1.0 .. 1.53
  double m_dPaperFeedOffset = 0.0;    // percent, -0.7 .. 0.7; not sent
  int m_nPreHeaterMode = 0;           // 0 default, 1 off, 2 user
  int m_nPreHeaterTemp = 40;          // degrees Celsius, 20 .. 50
  int m_nPrintHeaterMode = 0;
  int m_nPrintHeaterTemp = 40;
  int m_nDryHeaterMode = 0;
  int m_nDryHeaterTemp = 40;
  int m_bMoveHeadFullWidth = 0;       // move the head over the full media width
  int m_nPaperSuction = 0;            // 0 default, 1 low, 2 high
  // Seconds x 100 as stored (250.0 is 2.5 s), 0 .. 1000.0; sent in ms.
  double m_dDryingTimePerScan = 0.0;
  int m_nDryingTimePerPage = 0;       // seconds, 0 .. 3600
  int m_nInkLayers = 1;               // 1 .. 8, ESC ( E sends it - 1
  int m_nDotSize = 3;                 // ESC ( e
  int m_nWeaveFirstByte = 1;          // ESC ( i
  CStringW m_strStoredText1;          // persisted, not used
  CStringW m_strStoredText2;
  int m_nUnitDivisorVertical = 2;     // ESC ( U: P and V; ESC ( D
  int m_nUnitDivisorHorizontal = 2;   // ESC ( U: H; ESC ( D
  int m_nPageFormatTop = 0;           // ESC ( c
  int m_nPageFormatBottom = 0;
  int m_nPaperWidth = 0;              // ESC ( S
  int m_nPaperLength = 0;
  CStringW m_strJournal;              // the change journal, written by the settings page
};
