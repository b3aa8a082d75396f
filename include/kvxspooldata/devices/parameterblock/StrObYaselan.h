// Parameter-block printer Yaselan: a 256-byte job-parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObYaselan : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObYaselan)

 public:
  static constexpr int VERSION = 1;

  CStrObYaselan();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 256> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
