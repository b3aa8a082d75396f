// Parameter-block printer TableTop: a 152-byte job-parameter block with a
// trailing int, for the maker's driver behind the universal port under a
// stored kind and parameter, or as raw bytes on any other port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObTableTop : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObTableTop)

 public:
  static constexpr int VERSION = 1;

  CStrObTableTop();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nParam = 0;       // SendDeviceBlock's parameter; stored first
  int m_nDeviceKind = 0;  // SendDeviceBlock's kind
  std::array<std::uint8_t, 152> m_Block{};
  int m_nTrailer = 0;  // follows the block in what the universal port gets

 protected:
  // The universal port gets the block and the trailing int (156 bytes), any
  // other port the block alone.
  std::optional<int> Prepare(kvx::DevicePortBlock& out) override;
};
