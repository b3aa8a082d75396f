// The older Mimaki models (JV3, JV22, JV4): their job settings and the
// M-command run that carries them to the printer ahead of the raster data.
//
// The run opens with ESC "@" and fixed-length commands follow:
//   MD  the two resolutions, 16 bits each
//   MP  passes (with the variable-dot bit 0x80), direction, ink layers,
//       autocut, drying per scan and before cutting (16 bits each), FF
//   MC  the colour mode (JV3: always 0)
//   ME  eject mode: the passes when it is 2, 1 when it is 1   (JV3, JV4)
//   MB  the variable-dot bit                                   (JV22, JV4)
//   MK  pre- and print-heater temperatures, heater group on    (JV3)
//   MY  the MY value, when sent                                (JV4)
//   MA  FF FF, sign and magnitude of the feed correction, when sent
//   MF  FF                                                     (JV22, JV4)
// A send switch that is off puts 0xFF (the printer's own value) in place of
// its setting. Every parameter is the low eight bits of its value.
//
// The three models share one generator; which commands a model sends and
// which variable-dot rule it follows are the model's data. This class holds
// the settings of all three; each model's record lists only its own fields,
// the others keep their defaults and its commands never read them.
//
// Values the settings pages cannot produce still give a defined run:
// - A quality with no whole number in the pass list (negative, beyond the
//   list, or an item that is not a whole number) sends 0xFF, the printer's
//   own pass count, wherever the passes are sent, with no variable-dot bit;
//   a warning is logged.
// - A quality outside low/medium/high, or a JV3 resolution row outside 0 to
//   7, allows no variable-dot bit.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

namespace kvx::mimaki {
struct MCommandModel;
}

class CStrObMimakiMCommand : public CStrObString {
  DECLARE_DYNAMIC(CStrObMimakiMCommand)

 public:
  static constexpr int VERSION = 1;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob).
  void Load(CReadByteStream* stream) override;
  // From an object of the same class: every record field. Otherwise nothing.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  // Page 0 is the "Device Options" page; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  // Builds the M-command run into the raw data (anew at every call).
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }

  // What the model sends and how it decides the variable-dot bit.
  virtual const kvx::mimaki::MCommandModel& Model() const = 0;

  // The settings. Flags are 0 or non-zero; a "send" flag that is off makes
  // the command carry 0xFF.
  int m_nDirection = 0;           // 0 bidirectional, 1 unidirectional
  int m_nQuality = 0;             // index into m_strPassList: 0 low, 1 medium, 2 high
  CStringW m_strPassList = L"1,2,4";  // comma list of pass counts
  int m_nColorMode = 0;           // MC (JV22, JV4); 0x10 or 0x11 choose variable-dot table B
                                  // (JV3 page: its dot-size index, 0 large, 1 medium, 2 small)
  int m_nAutocut = 0;
  int m_bSendAutocut = 0;
  int m_nOverprint = 0;           // ink layers, 1 to 9
  int m_bSendOverprint = 0;
  int m_nDryTimeScan = 0;         // tenths of a second, 0 to 99 (16 bits on the wire)
  int m_bSendDryTimeScan = 0;
  int m_nDryTimeEnd = 0;          // seconds, 0 to 999 (16 bits on the wire)
  int m_bSendDryTimeEnd = 0;
  int m_nMyValue = 0;             // JV4: MY
  int m_bSendMy = 0;              // JV4
  int m_nFeedCorrection = 0;      // -255 to 255
  int m_bSendFeedCorrection = 0;
  int m_bUseHeaterGlobal = 0;     // JV3: send MK at all
  int m_bUsePreHeater = 0;        // JV3
  int m_bUsePrintHeater = 0;      // JV3
  int m_nPreHeaterTemp = 20;      // JV3: degrees Celsius, 20 to 60
  int m_nPrintHeaterTemp = 20;    // JV3
  int m_nResolutionRow = 0;       // JV3: row of the variable-dot tables, 0 to 7
  int m_nResolution1 = 720;       // dpi
  int m_nResolution2 = 720;       // dpi
  int m_bVariableDot = 0;         // the variable-dot bit may be set
  int m_nEjectMode = 0;           // JV3, JV4: 0, 1 or 2

  // Not persisted: the change journal, written by the settings page.
  CStringW m_strJournal;

 protected:
  CStrObMimakiMCommand() = default;

  // The fields that every model's record begins with, in record order:
  // direction, quality, pass list, colour mode, autocut and its switch, ink
  // layers, drying per scan and before cutting, each value before its switch.
  void DescribeLeadingFields(kvx::RecordVisitor& visitor);
};
