// Mutoh printers of the first generation: the job's device and media
// settings and the parameter-command prologue that carries them ahead of
// the raster data. Two settings pages edit them: "Device Options" (page 0)
// and "Media Settings" (page 1).
//
// The weave, head-set and overlap lists come with the job as comma-separated
// texts. Their entries are trimmed; an empty text is a list without entries.
// The weaving mode indexes both the weave names and the overlap values; a
// weaving mode outside the overlap values makes GenRawData throw
// CInvalidArgException naming the index and the list (the job cannot say
// which overlap the printer should use). The "*FW" text is sent as its UTF-8
// bytes; a text holding ';' or a control character is not sent (logged).
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

#include <vector>

class CStrObMutoh01 : public CStrObString {
  DECLARE_SERIAL(CStrObMutoh01)

 public:
  // Version 2 added m_nHeadSetValue.
  static constexpr int VERSION = 2;
  // m_nHeadSetValue when the job names no head set.
  static constexpr int kNoHeadSet = -1;

  CStrObMutoh01() = default;

  void Save(CWriteByteStream* stream) override;
  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob). A
  // version 1 record has no head-set value: it becomes kNoHeadSet.
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 2; }
  // 0: "Device Options", 1: "Media Settings"; any other index gives null.
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  // Builds the prologue into the raw data (anew at every call).
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  // The pass count of a passes choice: 0 gives 1, 1 gives 2, any other 4.
  static int PassCount(int passes);
  // The entries of a comma-separated list, trimmed; none for an empty text.
  static std::vector<CStringW> ListEntries(const CStringW& list);
  // The weave names that have an overlap value (the first as many names as
  // there are overlap values): what the weaving mode can choose from.
  std::vector<CStringW> WeavingChoices() const;

  // The record, in record order. Flags are 0 or non-zero.
  int m_nPasses = 0;              // 0, 1, 2: 1, 2, 4 passes
  int m_nDotSize = 0;             // 0 large, 1 medium, 2 small, 3 variable
  int m_bBidirectional = 0;
  int m_bCutMedia = 0;
  int m_nDryTime = 0;             // seconds, 0 to 300
  double m_dDryTimePerLayer = 0;  // seconds, 0.0 to 50.0
  int m_nLayers = 1;              // 1 to 99
  int m_nHeadMovementWidth = 0;   // 0 media, 1 image, 2 printer width
  int m_nWeavingMode = 0;         // index into the weave names and overlap values
  int m_bHeadMovement = 0;        // send "*SW"
  int m_bWeaving = 0;             // send "*OL"
  int m_nSheetValue = 0;          // fifth "*SC" value
  int m_nPRValue = 0;             // "*PR"
  int m_nRMValue2 = 0;            // second "*RM" value
  int m_nRMValue3 = 0;            // third "*RM" value
  int m_nHeadSet = 0;             // index into the head-set lists (head-set mode 1)
  int m_nHeadSetMode = 0;         // 1: the head set comes from the lists
  int m_nPageFlag1 = 0;
  int m_nPageFlag2 = 0;
  int m_bMediaSettings = 0;       // the media settings are sent at all
  int m_bUseMedia = 0;
  int m_nMediaNumber = 0;         // "*MS" sends it + 128
  int m_bUseThickness = 0;
  int m_bUseFeeding = 0;
  int m_nThickness = 0;           // second "*PK" value; 0 or less sends 13
  CStringW m_strText1;            // stored only
  int m_nHeadHeight = 0;          // first "*PK" value
  int m_nStiffness = 0;           // "*PS": 0 week, 1 normal
  double m_dFeeding = 0;          // "*SA" sends it x 100
  int m_bUseHeaterA = 0;
  int m_bUseHeaterB = 0;
  int m_bUseHeaterC = 0;
  int m_bUseHeaterD = 0;
  int m_nHeaterATemp = 0;         // "*PH"
  int m_nHeaterBTemp = 0;         // "*FH"
  int m_nHeaterCTemp = 0;         // "*PF"
  int m_nHeaterDTemp = 0;         // "*DH"
  int m_nFWSelector = 0;          // 0: no "*FW"; otherwise "*FW" sends it - 1
  CStringW m_strText2;            // stored only
  CStringW m_strText3;            // stored only
  int m_nReserved[8] = {};        // stored only
  CStringW m_strFWText;           // "*FW" text
  int m_nRMValue1 = 0;            // first "*RM" value
  CStringW m_strHeadSetNames;     // comma-separated, shown on the page
  CStringW m_strHeadSetValues;    // comma-separated, "*HS" in head-set mode 1
  CStringW m_strWeaveNames;       // comma-separated, shown on the page
  CStringW m_strOverlapValues;    // comma-separated, "*OL"
  int m_nHeadSetValue = kNoHeadSet;  // since version 2: "*HS" outside head-set mode 1

  // Not persisted.
  CStringW m_strJournal;          // the change journal, written by the settings pages
};
