// What the Epson F6000, S30600 and S40600 objects have in common: the texts
// that name the job on the printer, the page geometry that the job writer
// fills in, the change journal of their settings page, and how they are
// saved, loaded and copied. Each printer lists its record in its own order
// and builds its own command run.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

#include <vector>

namespace kvx::epson {
struct PageSetup;
}

class CStrObEpsonLargeFormat : public CStrObString {
  DECLARE_DYNAMIC(CStrObEpsonLargeFormat)

 public:
  void Save(CWriteByteStream* stream) override;
  // Reads the fields the stored version has; the others keep their defaults.
  // Rejects a stored version above the class's ("<class>::Load").
  void Load(CReadByteStream* stream) override;
  // Copies every record field from an object of the same class; nothing
  // from another class. The journal is not part of the record.
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  // Page 0 is the "Device Options" page; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  // The command parts as bytes, joined in order.
  void GenRawData() override;

  int m_nPrintDirection = 0;  // 0 bidirectional, 1 unidirectional (ESC U)

  // Texts that name the job on the printer's panel. Wide texts are sent as
  // UTF-8, each cut at a character boundary: the job name to 63 bytes, the
  // user name to 62, the host name to 32. The header texts are sent as
  // exactly 40 and 10 bytes, cut or padded with spaces.
  CStringW m_strJobName;
  CStringW m_strUserName;
  CStringA m_strHeaderText1;
  CStringA m_strHeaderText2;
  CStringW m_strStoredText;  // persisted, not sent
  CStringW m_strHostName;

  // Page geometry, filled in by the job writer.
  int m_nWeaveCode = 0;  // ESC ( i sends it + 240
  int m_nPageFormatTop = 0;
  int m_nPageFormatBottom = 0;
  int m_nPaperWidth = 0;
  int m_nPaperLength = 0;
  int m_nReserved1 = 0;  // persisted, not used
  int m_nReserved2 = 0;
  int m_nUnitDivisorVertical = 2;    // ESC ( U: P and V; ESC ( D
  int m_nUnitDivisorHorizontal = 2;  // ESC ( U: H; ESC ( D
  int m_nDotSize = 17;               // ESC ( e

  // Not persisted: written by the settings page.
  CStringW m_strJournal;

 protected:
  CStrObEpsonLargeFormat() = default;

  // The fields from the weave code to the host name, which all three
  // records hold in this order; the unit divisors come horizontal first in
  // the S30600 and S40600 records, vertical first in the F6000's. since is
  // the first layout version that holds them.
  void DescribeGeometryAndTexts(kvx::RecordVisitor& visitor, bool horizontalDivisorFirst, int since);
  // The command run as bytes, in the parts that are converted from escaped
  // text and sent separately.
  virtual std::vector<CStringA> CommandParts() const = 0;
  // Writes the parts to the port (see DoPortCommunication of the S30600).
  int WriteCommandParts(IPort* port, CAbortable* abort, const wchar_t* function) const;

  // GenRawData, and a copy of the raw data.
  CStringA GetStartString();

  // JS, JH, JU and the two HD commands.
  void AppendJobTexts(CStringA& text) const;
  // The escaped text of the page setup: the print direction and the
  // geometry, unit bases 2880, as AdjustPageSetup changes them.
  CStringA PageSetupText() const;
  virtual void AdjustPageSetup(kvx::epson::PageSetup& setup) const;
};
