// Pass-through object of Liyu printers: a 48-byte parameter block for the
// maker's driver behind the universal port, and an int kept before it.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObLiyu : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObLiyu)

 public:
  static constexpr int VERSION = 1;

  CStrObLiyu();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nValue = 0;  // the maker's, stored before the block; not sent
  std::array<std::uint8_t, 48> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
