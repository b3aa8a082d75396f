// Pass-through object of EuroTech printers: a 668-byte parameter block for
// the maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObEuroTech : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObEuroTech)

 public:
  static constexpr int VERSION = 1;

  CStrObEuroTech();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 668> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
