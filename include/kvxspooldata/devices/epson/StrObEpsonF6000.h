// The Epson F6000: the EJL remote-mode prologue with the job's names, the
// cut mode, the media settings (panel, a predefined media number, or user
// media values), the feed offset and the drying time, then the page setup.
//
// Values the settings page cannot produce still give defined bytes: every
// parameter is its value's low eight bits (16 bits for the drying time); an
// unknown cut mode leaves cutting to the panel (0x80); a NaN counts as 0 and
// numbers beyond the int range saturate before they are truncated.
#pragma once

#include <kvxspooldata/devices/epson/StrObEpsonLargeFormat.h>

class CStrObEpsonF6000 : public CStrObEpsonLargeFormat {
  DECLARE_SERIAL(CStrObEpsonF6000)

 public:
  // Version 2 added the cut mode, version 3 the dot size, version 4 the
  // SN A7 value.
  static constexpr int VERSION = 4;

  CStrObEpsonF6000() = default;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  // The record, in record order (the geometry and the texts follow the
  // drying time, see CStrObEpsonLargeFormat).
  // m_nPrintDirection (base) first.
  int m_nMediaMode = 0;            // 0 panel, 1 user, 2 predefined
  int m_nMediaNumber = 0;          // predefined media 0..9 (sent + 1)
  int m_nPlatenGap = 0;            // 0 panel, 1 large, 2 medium, 3 small, 4 minimum
  int m_nPaperFeedMode = 0;        // 0 panel, 1 user
  double m_dPaperFeed = 0.0;       // percent, -1.0 .. 1.53
  int m_nPaperSuctionMode = 0;     // 0 panel, 1 off, 2 user
  int m_nPaperSuction = 0;         // percent, 0 .. 168
  int m_nPaperTension = 0;         // 0 panel, 1 standard, 2 high, 3 higher
  int m_nPaperThicknessMode = 0;   // 0 panel, 1 user
  double m_dPaperThickness = 0.0;  // mm, 0.0 .. 0.5
  int m_nPaperFeedOffsetMode = 0;  // 0 panel, 1 user
  double m_dPaperFeedOffset = 0.0; // percent, -0.7 .. 0.7
  int m_nReserved = 0;             // persisted, not used
  int m_nDryingTimePerPage = 0;    // seconds, 0 .. 3600
  // ... geometry and texts ...
  int m_nCutMode = 0;              // since version 2: 0 panel, 1 on, 2 off
  // Since version 2 the record holds an int written as 2 and ignored on
  // reading; it has no member.
  // m_nDotSize (base) since version 3.
  int m_nSnA7 = -1;                // since version 4: SN A7 value, -1 not sent

 protected:
  // The whole run as one escaped text, converted once: prologue, job texts,
  // AC, [EX], [user media block], [SN A7], SV, SN 82, DR, PP, page setup.
  std::vector<CStringA> CommandParts() const override;
};
