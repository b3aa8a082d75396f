// Pass-through object of Lynx printers: a 44-byte parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObLynx : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObLynx)

 public:
  static constexpr int VERSION = 1;

  CStrObLynx();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 44> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
