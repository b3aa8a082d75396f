// Pass-through object of Flora printers: a 796-byte parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObFlora : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObFlora)

 public:
  static constexpr int VERSION = 1;

  CStrObFlora();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 796> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
