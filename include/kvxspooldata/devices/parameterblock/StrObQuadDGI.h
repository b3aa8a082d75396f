// Parameter-block printer QuadDGI: a 40-byte job-parameter block and two texts
// of the maker's, handed to the maker's driver behind the universal port as
// one 56-byte record.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObQuadDGI : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObQuadDGI)

 public:
  static constexpr int VERSION = 2;

  CStrObQuadDGI();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 40> m_Block{};
  CStringW m_strText1;  // from version 1
  CStringW m_strText2;  // from version 2

 protected:
  // The record: the block, then the two 8-byte slots of the texts (zeros).
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
