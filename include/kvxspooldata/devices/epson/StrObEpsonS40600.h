// The Epson S40600: the EJL remote-mode prologue with the job's names, the
// media choice (panel or one of the printer's 30 media slots), the feed
// offset and drying time, the fixed finishing commands, white or silver ink,
// and the page setup with its own unit bases.
//
// Every parameter is its value's low eight bits (16 bits for times and
// bases); a NaN counts as 0 and numbers beyond the int range saturate
// before they are truncated.
#pragma once

#include <kvxspooldata/devices/epson/StrObEpsonLargeFormat.h>

#include <array>

class CStrObEpsonS40600 : public CStrObEpsonLargeFormat {
  DECLARE_SERIAL(CStrObEpsonS40600)

 public:
  // Version 1 added the drying time per page and the unit bases and
  // divisors of ESC ( U and ESC ( D, 2 the white and silver flags, 3 the
  // printer model code.
  static constexpr int VERSION = 3;
  static constexpr int kMediaSlots = 30;

  CStrObEpsonS40600() = default;

  // Writes the three parts of GenRawData to the port, in order, each whole.
  // Every part is tried; false when any failed or the job was aborted. A
  // null port writes nothing and succeeds.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;

  // GenRawData, and a copy of the raw data.
  using CStrObEpsonLargeFormat::GetStartString;
  // The escaped text of the prologue, the job texts, the media choice, SV,
  // SN 82, [DR 01] and the fixed AC 00 40, SN 00 08 00, EX ... 14 00.
  CStringA GetInitSettings() const;
  // The escaped text of PP and, for silver or white ink, IK (silver wins).
  CStringA GetInkAndPath() const;
  // The escaped text of the page setup with the stored bases and divisors.
  CStringA GetPageInfo() const;
  void SetWhiteAndSilver(bool white, bool silver);

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  // The record, in record order (version 0 holds all up to the presets).
  // m_nPrintDirection (base) first.
  int m_nMediaMode = 0;            // 0 panel settings, 2 predefined
  int m_nMediaSlot = 0;            // 0..29, the printer's slot 1..30 (sent + 1)
  int m_nPaperFeedOffsetMode = 0;  // 0 panel, 1 user
  double m_dPaperFeedOffset = 0.0; // percent, -0.7 .. 0.7
  int m_nInkLayers = 1;            // 1 .. 10, ESC ( E sends it - 1
  // ... geometry and texts (horizontal divisor first), then m_nDotSize ...
  CStringW m_strStoredText2;       // persisted, not used
  // The media presets of the printer's slots 1..30, as the RIP read them
  // (decoded with decodeMediaPreset for the page).
  std::array<CStringW, kMediaSlots> m_strMediaPresets;
  int m_nDryingTimePerPage = -1;   // since version 1: seconds, -1 not sent
  int m_nResolutionDivisorVertical = 10;    // since version 1: ESC ( D
  int m_nResolutionDivisorHorizontal = 10;  // since version 1: ESC ( D
  int m_nUnitBase = 2880;          // since version 1: ESC ( U
  int m_nResolutionBase = 14400;   // since version 1: ESC ( D
  int m_bWhiteInk = 0;             // since version 2
  int m_bSilverInk = 0;            // since version 2
  int m_nPrinterModel = 0;         // since version 3: passed to decodeMediaPreset

 protected:
  // Init settings, ink and path and the page info, each converted on its
  // own.
  std::vector<CStringA> CommandParts() const override;
  void AdjustPageSetup(kvx::epson::PageSetup& setup) const override;
};
