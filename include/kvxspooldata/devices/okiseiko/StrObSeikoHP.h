// Seiko large-format printers (six models, each with its own block layout):
// the user's settings (direction, heaters, feed correction, moving the head
// over the full media width) copied into the model's job-parameter block,
// which goes to the universal port (SendDeviceBlock) before the job. One
// settings page, "Device Options" (CPrPgStrObSeikoHP), whose OK replaces the
// journal.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

#include <array>
#include <cstdint>
#include <span>

class CStrObSeikoHP : public CStrObString {
  DECLARE_SERIAL(CStrObSeikoHP)

 public:
  // Version 1 added m_bSendFeedAdjust, 2 block 2, 3 the heaters' limits, 4
  // block 3, 5 block 4, 6 block 5.
  static constexpr int VERSION = 7;
  static constexpr int kModelCount = 6;

  CStrObSeikoHP() = default;

  void Save(CWriteByteStream* stream) override;
  // Fields the stored version lacks take their defaults.
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  int NeedsPortCommunication() override { return 1; }
  // Writes the settings into the model's block at the model's offsets, each
  // field whole: the direction byte, the flags (int16, only the computed
  // bits), the feed correction, the not-full-width field (1 when
  // m_bMoveFullWidth is 0) and the three temperatures (x 9 for a heater that
  // is on, else 0). Models 3 and 4 also keep a counter (int32 at offset 36):
  // flag bit 4 is set when it is nonzero and bit 5 is bit 0 of the byte at
  // offset 38, both read before the counter drops by one (wrapping at
  // INT_MIN); the block goes out with the decremented counter. Returns
  // SendDeviceBlock's result; 0, changing nothing, for a null port or a
  // model outside 0 to 5. The abort object is not consulted.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  // The block that model uses; empty for a model outside 0 to 5.
  std::span<std::uint8_t> ModelBlock(int model);

  int m_bBidirectional = 0;
  int m_nFrontHeaterTemp = 20;  // degrees C
  int m_bFrontHeater = 0;
  int m_nPrintHeaterTemp = 20;  // degrees C
  int m_bPrintHeater = 0;
  int m_nRearHeaterTemp = 20;   // degrees C
  int m_bRearHeater = 0;
  int m_nFeedCorrection = 10000;
  int m_bShowHeaters = 0;       // the page shows the heater controls
  std::array<std::uint8_t, 60> m_Block0{};
  std::array<std::uint8_t, 56> m_Block1{};
  int m_nModel = 0;             // 0 to 5
  int m_bMoveFullWidth = 0;
  int m_bShowFullWidth = 0;     // the page shows "Move head full media width"
  int m_bSendFeedAdjust = 1;    // since version 1
  std::array<std::uint8_t, 64> m_Block2{};   // since version 2
  int m_nFrontHeaterMin = 15;   // since version 3: the heaters' limits in degrees C
  int m_nFrontHeaterMax = 59;
  int m_nPrintHeaterMin = 15;
  int m_nPrintHeaterMax = 59;
  int m_nRearHeaterMin = 15;
  int m_nRearHeaterMax = 59;
  std::array<std::uint8_t, 64> m_Block3{};   // since version 4
  std::array<std::uint8_t, 88> m_Block4{};   // since version 5
  std::array<std::uint8_t, 188> m_Block5{};  // since version 6

  // Not persisted: the change log of the last OK on the settings page.
  CStringW m_strJournal;
};
