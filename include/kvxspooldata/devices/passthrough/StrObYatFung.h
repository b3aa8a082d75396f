// Pass-through object of YatFung printers: a 52-byte and a 4164-byte
// parameter block, handed back to back to the maker's driver behind the
// universal port together with a parameter.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObYatFung : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObYatFung)

 public:
  static constexpr int VERSION = 2;

  CStrObYatFung();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 52> m_BlockA{};
  std::array<std::uint8_t, 4164> m_BlockB{};
  int m_nParam = 0;  // from version 2; SendDeviceBlock's parameter

 protected:
  std::optional<int> Prepare(kvx::DevicePortBlock& out) override;
};
