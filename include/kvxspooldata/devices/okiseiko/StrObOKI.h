// OKI large-format printers: the user's settings (print direction, moving
// the head over the full media width, feed correction, heaters) copied into
// the maker's 252-byte job-parameter block, which goes to the universal port
// (SendDeviceBlock, device kind 0) before the job. One settings page,
// "Device Options" (CPrPgStrObOKI), whose OK replaces the journal.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

#include <array>
#include <cstdint>

class CStrObOKI : public CStrObString {
  DECLARE_SERIAL(CStrObOKI)

 public:
  // Versions 0 and 1 hold the same fields.
  static constexpr int VERSION = 1;
  static constexpr int kBlockSize = 252;

  // Offsets in the block; the rest of it is the maker's.
  static constexpr int kLengthOffset = 12;         // int32, multiplied by the copies
  static constexpr int kDirectionOffset = 29;      // byte, 1 bidirectional
  static constexpr int kNotFullWidthOffset = 36;   // int16, 1 when the head does not move over the full width
  static constexpr int kFeedOffset = 44;           // int32
  static constexpr int kAfterHeaterOffset = 48;    // int32, degrees x 9
  static constexpr int kPrintHeaterOffset = 52;    // int32, degrees x 9
  static constexpr int kPreHeaterOffset = 56;      // int32, degrees x 9

  CStrObOKI() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int GetNumPropertyPage() override { return 1; }
  COVUIPropertyPage* CreatePropertyPage(int index) override;
  CStringW GetJournalString() override { return m_strJournal; }
  int NeedsPortCommunication() override { return 1; }
  // 0 for a null port, an aborted job, or m_bSkip (nothing is sent).
  // Otherwise writes the settings into the block (each field whole; the
  // temperatures x 9, wrapping in 32 bits), and sends it with the int32 at
  // offset 12 multiplied by the copy count when m_bCopies is set and there
  // are two or more copies; the stored block keeps the unmultiplied value,
  // so a second output does not multiply again. Returns SendDeviceBlock's
  // result.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_bBidirectional = 0;
  int m_bMoveFullWidth = 0;
  int m_nFeedCorrection = 10000;
  int m_nPreHeaterTemp = 15;    // degrees C
  int m_nPrintHeaterTemp = 15;  // degrees C
  int m_nAfterHeaterTemp = 15;  // degrees C
  int m_bSkip = 0;              // send nothing
  int m_bCopies = 0;            // multiply the block's length by the copy count
  std::array<std::uint8_t, kBlockSize> m_Block{};

  // Not persisted: the change log of the last OK on the settings page.
  CStringW m_strJournal;
};
