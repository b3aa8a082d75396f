// Pass-through object of Human printers: six parameter blocks in the maker's
// layout, of which a selector picks the one to send, and an optional text for
// the maker's driver.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

#include <array>
#include <cstdint>

class CStrObHuman : public CStrObString {
  DECLARE_SERIAL(CStrObHuman)

 public:
  static constexpr int VERSION = 3;
  static constexpr int kDeviceKind = 2;

  CStrObHuman() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsPortCommunication() override { return 1; }
  // Sends the selected block: to the universal port with the selector and
  // the text, to any other port as raw bytes. An unknown selector fails
  // without touching the port.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  void GenRawData() override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  // Blocks are opaque here; a new object starts with zero bytes.
  std::array<std::uint8_t, 84> m_BlockA{};
  std::array<std::uint8_t, 84> m_BlockB{};
  int m_nSelector = 0;  // 1 to 6: A, B, C, D, E, F
  std::array<std::uint8_t, 84> m_BlockC{};
  std::array<std::uint8_t, 84> m_BlockD{};
  std::array<std::uint8_t, 64> m_BlockE{};
  std::array<std::uint8_t, 84> m_BlockF{};
  CStringW m_strText;
};
