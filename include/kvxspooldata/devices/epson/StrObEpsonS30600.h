// The Epson S30600: the EJL remote-mode prologue with the job's names, the
// media settings (panel, a predefined media number, or user media values
// with heaters, tensions and paper handling), the ink set, an optional media
// file from the installation and the page setup.
//
// A setting stored as -1 is not sent (heaters, dryer, reel tension, blank
// data feed speed, ink set code, SN A7). Every other parameter is its
// value's low eight bits (16 bits for times); a NaN counts as 0 and numbers
// beyond the int range saturate before they are truncated.
#pragma once

#include <kvxspooldata/devices/epson/StrObEpsonLargeFormat.h>

class CStrObEpsonS30600 : public CStrObEpsonLargeFormat {
  DECLARE_SERIAL(CStrObEpsonS30600)

 public:
  // Version 2 added the paper thickness, 3 the dot size, 4 the ink set code,
  // 5 the media file, 6 the reel tension and blank data feed speed, 7 the
  // SN A7 value.
  static constexpr int VERSION = 7;
  // The largest media file that fits the 16-bit length of its "EX" command.
  static constexpr unsigned kMaxPMRFileSize = 65535 - 6;

  CStrObEpsonS30600() = default;

  // Writes the four parts of GenRawData to the port, in order, each whole.
  // Every part is tried; false when any failed or the job was aborted. A
  // null port writes nothing and succeeds.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;

  // GenRawData, and a copy of the raw data.
  using CStrObEpsonLargeFormat::GetStartString;
  // The escaped text of the prologue, the job texts and the settings.
  CStringA GetInitSettings() const;
  // The escaped text of IK (when the ink set code is not negative) and PP.
  CStringA GetInkAndPath() const;
  // The escaped text of the page setup.
  CStringA GetPageInfo() const;
  // The bytes of "EX" 00 00 00 00 37 00 followed by the media file, or
  // nothing: no file named, a name refused outside the installation, a
  // file that is missing, not a regular file, larger than kMaxPMRFileSize
  // or not read whole (an error is logged; the job goes on without it).
  CStringA GetPMRCommand() const;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  // The record, in record order: 21 ints, 3 doubles, 2 ints, then the
  // geometry and texts (see CStrObEpsonLargeFormat, horizontal divisor
  // first), then the versioned tail.
  // m_nPrintDirection (base) first.
  int m_nMediaMode = 0;           // 0 panel, 1 user, 2 predefined
  int m_nPreHeaterMode = 0;       // 0 panel, 1 off, 2 on; -1 not sent
  int m_nPlatenHeaterMode = 0;
  int m_nAfterHeaterMode = 0;
  int m_nDryer = 0;               // 0 panel, 1 off, 2 on; -1 not sent
  int m_nPlatenGap = 0;           // 0 panel, 1 large, 2 medium, 3 maximum (sent 0, 1, 2, 5)
  int m_nPaperFeedMode = 0;       // 0 panel, 1 user
  int m_nPaperSuctionMode = 0;    // 0 panel, 1 off, 2 user
  int m_nPaperTensionMode = 0;    // 0 panel, 1 off, 2 user
  int m_nPaperTensionCheck = 0;   // 0 panel, 1 on, 2 off, 3 on every page
  int m_nPaperFeedAfterPrint = 0; // 0 panel, 1 off, 2 on (no backfeed), 3 on (backfeed)
  int m_nPaperFeedSpeed = 0;      // 0 panel, 1 standard, 2 low
  int m_nScanWidth = 0;           // 0 panel, 1 image width, 2 printer width
  int m_nPaperFeedOffsetMode = 0; // 0 panel, 1 user
  int m_nMediaNumber = 0;         // predefined media 0..29 (sent + 1)
  int m_nPreHeaterTemp = 40;      // degrees Celsius, 30 .. 50
  int m_nPlatenHeaterTemp = 40;   // 30 .. 50
  int m_nAfterHeaterTemp = 40;    // 30 .. 55
  int m_nPaperTension = 20;       // 1 .. 40
  int m_nPaperSuction = 0;        // percent, 0 .. 168
  double m_dPaperFeed = 0.0;          // percent, -1.0 .. 1.53
  double m_dDryingTimePerScan = 0.0;  // seconds, 0.0 .. 10.0 (sent in ms)
  double m_dPaperFeedOffset = 0.0;    // percent, -0.7 .. 0.7
  int m_nDryingTimePerPage = 0;   // seconds, 0 .. 3600
  int m_nInkLayers = 1;           // 1 .. 10, ESC ( E sends it - 1
  // ... geometry and texts ...
  double m_dPaperThickness = 0.0; // since version 2: mm, 0.0 .. 1.0
  int m_nPaperThicknessMode = 0;  // since version 2: 0 panel, 1 user
  // m_nDotSize (base) since version 3.
  int m_nInkSetCode = 49;         // since version 4; negative: no IK
  CStringW m_strPMRFile;          // since version 5: media file below the installation; empty: none
  int m_nReelTensionMode = -1;    // since version 6: 0 panel, 1 off, 2 user, 3 auto-adjust; -1 not sent
  int m_nReelTension = -1;        // since version 6: 1 .. 4; -1 not sent
  int m_nBlankDataFeedSpeed = -1; // since version 6: 0 panel, 1 fast, 2 normal, 3 slow; -1 not sent
  int m_nSnA7 = -1;               // since version 7: SN A7 value, -1 not sent

 protected:
  // Init settings, ink and path, the media file command (already bytes) and
  // the page info, each converted on its own.
  std::vector<CStringA> CommandParts() const override;
  void AdjustPageSetup(kvx::epson::PageSetup& setup) const override;
};
