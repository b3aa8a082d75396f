// Pass-through object of API printers: a 52-byte parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObAPI : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObAPI)

 public:
  static constexpr int VERSION = 1;

  CStrObAPI();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 52> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
