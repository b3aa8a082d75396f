// Mutoh ValueJet printers: the job's device settings and the
// parameter-command prologue that carries them ahead of the raster data,
// introduced by the identification command of the printer model. One
// settings page, "Device Options", edits them.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObMutohValuejet : public CStrObString {
  DECLARE_SERIAL(CStrObMutohValuejet)

 public:
  // Version 2 added the air heater, 3 the list positions, 4 "*PA", 5 put a
  // weave at the front of the list (interlace values moved up by one), 6
  // "*SF" and "*PK".
  static constexpr int VERSION = 6;

  CStrObMutohValuejet() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob). Fields
  // the stored version lacks become 0; the interlace value of a version 0 to
  // 4 record is moved up by one (saturating at INT_MAX).
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  // Page 0 is the "Device Options" page; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  // Builds the prologue into the raw data (anew at every call).
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  // The weave names of the page, in interlace-value order.
  static constexpr wchar_t kWeaveList[] =
      L"None 1;None 2;Wave 1;Wave 2;Wave 3;Wave 4;Fine & Wave 1;Fine & Wave 2;Fine & Fuzz 1;Fine & WFuzz 2;"
      L"A.SuperFine & Wave;B.SuperFine & Wave;WOW 1;WOW 2;";

  // The record, in record order. Flags are 0 or non-zero.
  int m_nInterlace = 0;         // "*IP"; the weave list's index
  int m_bHeater1On = 0;
  int m_bHeater2On = 0;
  int m_bHeater3On = 0;
  int m_nHeater1Temp = 0;       // "*FH"
  int m_nHeater2Temp = 0;       // "*PH"
  int m_nHeater3Temp = 0;       // "*DH"
  int m_bSendHeaterValues = 0;  // send the heater commands at all
  int m_nQuality = 0;           // "*PQ"
  int m_nEFValue = 0;           // "*EF"
  int m_nHeadMovement = 0;      // "*SW"
  int m_bEF = 0;                // send "*EF"
  int m_bUseMoveHead = 0;       // send "*SW"
  double m_dDryTime = 0;        // seconds; "*PC" sends it x 5
  int m_nPrintCount = 0;        // first "*PC" value
  int m_nMediaNumber = 0;       // "*MS", as it is
  int m_bSendMedia = 0;
  int m_nModelCode = 0;         // selects the identification command
  int m_nReserved = 0;          // stored only
  int m_bAirHeaterOn = 0;       // since version 2
  int m_nAirHeaterTemp = 0;     // since version 2: "*AH"
  int m_bAirHeaterAllowed = 0;  // since version 2: the printer has an air heater
  int m_nListMode = 0;          // since version 3: 1 sends "*IS" and "*DE"
  int m_nISPosition = 0;        // since version 3: "*IS" sends it - 1 when above 0
  int m_nDEPosition = 0;        // since version 3: "*DE" sends it - 1 when above 0
  int m_nPAValue = 0;           // since version 4: "*PA"
  int m_bPA = 0;                // since version 4: send "*PA"
  int m_bSF = 0;                // since version 6: send "*SF"
  int m_nSFMode = 0;            // since version 6: 0 not sent, 1 sends 0, above 1 the value
  double m_dSFValue = 0;        // since version 6: "*SF" value
  int m_bPK = 0;                // since version 6: send "*PK"
  int m_nPKCount = 0;           // since version 6: "*PK" is sent when 1 or more
  int m_nPKValue = 0;           // since version 6: "*PK" value

  // Not persisted.
  CStringW m_strJournal;        // the change journal, written by the settings page
};
