// Parameter-block printer HiJet: a 280-byte job-parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObHiJet : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObHiJet)

 public:
  static constexpr int VERSION = 1;

  CStrObHiJet();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 280> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
