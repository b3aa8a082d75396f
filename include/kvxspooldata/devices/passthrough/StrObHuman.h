// Pass-through object of Human printers: six parameter blocks in the maker's
// layout, of which a selector picks the one to send, and an optional text for
// the maker's driver.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObHuman : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObHuman)

 public:
  static constexpr int VERSION = 3;

  CStrObHuman();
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

 protected:
  // The selected block, with the selector as the parameter and the text (null
  // when empty). An unknown selector fails without touching the port.
  std::optional<int> Prepare(kvx::DevicePortBlock& out) override;
};
