// The Mimaki TS500: print mode, media feed, feed speed, drying, refresh
// level and three heaters, each with a mode that says whether it is sent. It
// sends its Q/P run through the port itself, once (CStrObMimakiOneShot).
//
// Values that cannot be sent as they stand keep the printer's setting (0xFF,
// with a warning): a pass count above 100 whose low byte is below 100, a dot
// size or direction outside the lists, a drying time whose tenths do not fit
// a byte (or that is not a number).
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiOneShot.h>

class CStrObMimakiTS500 : public CStrObMimakiOneShot {
  DECLARE_SERIAL(CStrObMimakiTS500)

 public:
  // Version 1 replaced the last integer by m_strUserCommands; version 2
  // added the heaters.
  static constexpr int VERSION = 2;

  CStrObMimakiTS500() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION; m_bGenerated returns to 0. A
  // version 0 record's last integer is read into m_nQpLastByte.
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nPasses = 0;              // above 100: the high-speed variant of (low byte - 100) passes
  int m_nDotSize = 0;             // 0 variable, 1 fixed big, 2 fixed middle, 3 fixed small, 4 to 6 print definitions
  int m_nDirection = 2;           // 0 panel, 1 unidirectional, 2 bidirectional
  int m_nQpLastByte = 0;          // the last "QP" byte
  int m_nMediaFeedMode = 0;       // 1: send m_nMediaFeedValue
  int m_nMediaFeedValue = 0;      // -9999 to 9999
  int m_nInkLayers = 0;           // 0 panel, 1 to 9
  int m_nFeedSpeedMode = 0;       // 0 default, else send m_nFeedSpeedValue
  int m_nFeedSpeedValue = 100;    // 10 to 200
  int m_nDryTimeMode = 0;         // 1: send m_dDryTimeValue
  double m_dDryTimeValue = 0;     // seconds, sent in tenths
  CStringW m_strReserved1;        // persisted, not used
  CStringW m_strReserved2;        // persisted, not used
  int m_nRefreshLevel = 0;        // 0 panel, 1 to 4: level 0 to 3
  int m_nResolution1 = 0;
  int m_nResolution2 = 0;
  CStringW m_strUserCommands;     // since version 1
  int m_nPrintHeaterMode = 0;     // since version 2: 0 panel, else send the value
  int m_nPrintHeaterValue = 45;
  int m_nPost1HeaterMode = 0;
  int m_nPost1HeaterValue = 45;
  int m_nPost2HeaterMode = 0;
  int m_nPost2HeaterValue = 45;

  CStringW m_strJournal;          // not persisted

 protected:
  const SendTraits& Traits() const override;
  void BuildCommandText(CStringA& text) override;
};
