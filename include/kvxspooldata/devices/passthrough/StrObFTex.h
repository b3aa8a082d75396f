// Pass-through object of FTex printers: a 48-byte parameter block for the
// maker's driver behind the universal port, and a text kept with it.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObFTex : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObFTex)

 public:
  static constexpr int VERSION = 2;

  CStrObFTex();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 48> m_Block{};
  CStringW m_strText;  // stored from version 2; not sent

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
