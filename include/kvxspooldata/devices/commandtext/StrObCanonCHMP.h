// Canon CHMP printers: one stored command text whose placeholders
// "ORVELINDPAGEHEIGHT" and "ORVELINDPRINTHEIGHT" take the page and print
// heights, grown by a step per further copy, written to the port before the
// job. No raw data, no settings page.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObCanonCHMP : public CStrObString {
  DECLARE_SERIAL(CStrObCanonCHMP)

 public:
  // Versions 0 and 1 hold the same fields.
  static constexpr int VERSION = 1;

  CStrObCanonCHMP() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsPortCommunication() override { return 1; }
  // With two or more copies and m_bCopies set, each height becomes (copies -
  // 1) x m_dCopyStep + its stored value, rounded to a whole number; then the
  // placeholders in m_strCommand are replaced by the heights and the command
  // is written as it stands (no escapes). Both change the stored fields, so
  // a second call starts from the grown heights and the filled command.
  // Numbers are read and written with a decimal point whatever the locale.
  // The result is bit 0 of the write's result; 0 for a null port or an
  // aborted job.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  static constexpr char kPageHeightPlaceholder[] = "ORVELINDPAGEHEIGHT";
  static constexpr char kPrintHeightPlaceholder[] = "ORVELINDPRINTHEIGHT";

  CStringA m_strCommand;
  CStringA m_strPageHeight;   // a decimal number as text
  CStringA m_strPrintHeight;  // a decimal number as text
  double m_dCopyStep = 0;     // added per further copy, in the unit of the heights
  int m_bCopies = 0;          // apply the job's copy count
};
