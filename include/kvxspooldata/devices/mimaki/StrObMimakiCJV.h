// The Mimaki CJV150/300 and CJV300 Plus: one implementation for both models,
// which differ only as their model table says (record version, the heater
// timer, the "GR" command and the order of the commands). Each sends its Q/P
// run through the port itself, once (CStrObMimakiOneShot).
//
// m_nQuality holds the pass count; values above 1000 stand for the
// high-speed variant of m_nQuality - 1000 passes. A pass count outside 0 to
// 255 (1000 itself among them) sends 0xFF with a warning, as does an unknown
// dot size. Loading corrects a vacuum or top blower level above 3 to 3 with
// a warning; a white layering outside 0 to 3 is reset to 0 (with a warning)
// when the white-ink command is built.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiOneShot.h>

class CStrObMimakiCJV : public CStrObMimakiOneShot {
  DECLARE_DYNAMIC(CStrObMimakiCJV)

 public:
  // The models this class serves.
  enum class Model { CJV150300, CJV300Plus };

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above the model's; m_bGenerated returns to 0.
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }

  int RecordVersion() const override;
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nDirection = 0;           // 0 bidirectional, 1 unidirectional
  int m_nQuality = 1;             // pass count; above 1000: m_nQuality - 1000 passes, high speed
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
  int m_bUseAbsorbationFan = 0;
  int m_nAbsorbationFanLevel = 3; // vacuum: 0 off, 1 weak, 2 standard, 3 strong
  int m_nInkCount = 4;
  CStringW m_strPassList;         // the pass values the page offers, comma separated
  int m_nResolution1 = 0;
  int m_nResolution2 = 0;
  CStringW m_strUserCommands;     // after "QH"
  int m_nWaveIndex = 0;
  int m_bUseWhiteInk = 0;         // carried, not sent
  int m_nWhiteLayering = 0;       // 0 off, 1 white after colour, 2 colour after white, 3 colour white colour
  int m_nWhiteLevel = 0;          // 0 to 2: level 1 to 3
  int m_nWhiteInk = 0;            // non-zero when the printer has white ink
  CStringW m_strUserCommandsHead; // right after "Q@"
  int m_bSendFeedSpeed = 0;       // since version 2
  int m_nFeedSpeedValue = 0;      // since version 2; the page takes 10 to 200
  CStringW m_strReserved;         // since version 2, persisted, not used
  CStringW m_strPortParameter;    // since version 3
  int m_nPortParameter = 0;       // since version 3
  int m_bUseTopBlower = 0;        // since version 4
  int m_nTopBlowerLevel = 3;      // since version 4: 0 off, 1 weak, 2 standard
  int m_nQhValue = 3;             // since version 5: the "QH" parameter, 0xFE: no "QH"
  int m_nHeaterTimer = -1;        // CJV150300, since version 6: -1 not sent

  CStringW m_strJournal;          // not persisted

 protected:
  explicit CStrObMimakiCJV(Model model);

  const SendTraits& Traits() const override;
  const CStringW* PortParameterText() const override { return &m_strPortParameter; }
  int PortParameterValue() const override { return m_nPortParameter; }
  void BuildCommandText(CStringA& text) override;

 private:
  struct ModelTraits;
  static const ModelTraits& TraitsOf(Model model);

  const ModelTraits& m_model;
};
