// Parameter-block printer APrint: a 24-byte job-parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObAPrint : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObAPrint)

 public:
  static constexpr int VERSION = 1;

  CStrObAPrint();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 24> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
