// Pass-through object of Liyu printers driven by the maker's port manager: a
// parameter block of any length, for the maker's driver behind the universal
// port or as raw bytes on any other port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <vector>

class CStrObLiyuPortManager : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObLiyuPortManager)

 public:
  static constexpr int VERSION = 1;

  CStrObLiyuPortManager();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // Stored as its length (an int) and the bytes.
  std::vector<std::uint8_t> m_Bytes;

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Bytes; }
};
