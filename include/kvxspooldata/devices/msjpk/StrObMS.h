// MS JPK textile printers, first generation: before the raster data the
// object authenticates to the printer (the handshake of the MS objects) and
// announces the job's identifier and length ("XS") and its print
// parameters ("XP"), each record with its own write. No raw data. One
// settings page, "Direction" (CPrPgStrObMsJpk), without a journal.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObMS : public CStrObString {
  DECLARE_SERIAL(CStrObMS)

 public:
  // Versions 0 and 1 hold no fields; 2 added the job identifier and length,
  // 3 the copy flag, 4 the XS format, 5 the filter table and the XP values,
  // 6 the gaps.
  static constexpr int VERSION = 6;

  CStrObMS() = default;

  void Save(CWriteByteStream* stream) override;
  // Fields the stored version lacks become 0 and empty.
  void Load(CReadByteStream* stream) override;
  // Copies every field of another CStrObMS except m_nMaxDirection, which
  // stays this printer's.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  int NeedsPortCommunication() override { return 1; }
  int NeedsStatusCommunication() override { return 0; }
  // The handshake; after a failed one nothing is sent and the result is 0.
  // Then "XS" (m_nXsFormat 1: 12 bytes with the time stamp, otherwise 8) and
  // "XP" (m_nXpMode; m_nDirection, or 1 when it exceeds m_nMaxDirection; 0;
  // 1 when m_nXpFlag is set), each value as its low byte or bytes. The
  // result is 1 when the handshake and both writes succeeded. 0 for a null
  // port or an aborted job.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  int m_nJobId = 0;
  int m_nLength = 0;                // job length per copy, in the printer's unit
  int m_bCopies = 0;                // multiply the length by the copy count
  int m_nXsFormat = 0;              // 1: XS with time stamp (12 bytes); otherwise 8 bytes
  CStringW m_strFilterTable;        // "name::p1,p2,...;name::...": the page's resolution filters
  CStringW m_strFilter;             // the chosen filter's name
  int m_nFilterReserved = 0;        // stored only
  int m_nXpMode = 0;
  int m_nXpFlag = 0;
  int m_nDirection = 0;             // 0 uni, 1 bi, 2 SmartBidi
  int m_nMaxDirection = 0;          // the highest direction the printer has
  int m_nGapA = 0;                  // subtracted once per further copy
  int m_nGapB = 0;                  // subtracted once per further copy
};
