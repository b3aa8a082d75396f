// Pass-through object of DTS printers: a 304-byte parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObDTS : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObDTS)

 public:
  static constexpr int VERSION = 1;

  CStrObDTS();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 304> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
