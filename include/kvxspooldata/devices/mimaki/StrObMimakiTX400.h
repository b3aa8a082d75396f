// The Mimaki TX400: print mode, refresh level, ink layers, pre-feed, feed
// speed, drying, feed correction and a print definition, most of them as
// indexes of the page's lists. It builds its Q/P run anew at every
// GenRawData and keeps no journal.
//
// The pass byte is the entry of m_strPassList at m_nQuality when the list
// has exactly three entries, else 0xFF. An index outside its list, or a pass
// entry that is not a count from 0 to 255, sends 0xFF (the printer keeps its
// setting) with a warning; a print definition outside 0 to 7 sends no "PD".
// The resolutions are rounded to whole dots and clamped to 0 to 65535.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObMimakiTX400 : public CStrObString {
  DECLARE_SERIAL(CStrObMimakiTX400)

 public:
  static constexpr int VERSION = 1;

  CStrObMimakiTX400() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nDirection = 0;           // 0 panel, 1 unidirectional, 2 bidirectional
  int m_nQuality = 0;             // index into m_strPassList
  int m_nPrintDefinition = 0;     // 0 to 7, sent in "PD"
  int m_nRefreshLevel = 0;        // 0 panel, 1 to 4: level 0 to 3
  int m_nInkLayers = 0;           // 0 panel, 1 to 9
  int m_nPreFeedOperation = 0;    // 0 panel, 1 off, 2 on
  int m_nFeedSpeed = 0;           // 0 panel, 1 to 10: 10 % to 100 %
  int m_nDryTimeScan = 0;         // tenths of a second, 0 to 9
  int m_bHighSpeedTransfer = 0;
  int m_bSendFeedCorrection = 0;
  int m_nFeedCorrection = 0;      // -9999 to 9999
  CStringW m_strUserCommands;
  double m_dResolution2 = 0;      // dpi
  double m_dResolution1 = 0;      // dpi
  CStringW m_strPassList;         // "low,medium,high" pass counts
};
