// Parameter-block printer Atexco (universal driver): a 236-byte job-parameter
// block for the maker's driver behind the universal port, with a number that
// the driver gets as decimal text.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObAtexcoUniversal : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObAtexcoUniversal)

 public:
  static constexpr int VERSION = 2;

  CStrObAtexcoUniversal();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nNumber = 0;  // from version 2, stored before the block
  std::array<std::uint8_t, 236> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
  std::optional<int> Prepare(kvx::DevicePortBlock& out) override;
};
