// Parameter-block printer DualDGI: a 32-byte job-parameter block and a text of
// the maker's, handed to the maker's driver behind the universal port as one
// 40-byte record.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObDualDGI : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObDualDGI)

 public:
  static constexpr int VERSION = 2;

  CStrObDualDGI();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 32> m_Block{};
  CStringW m_strText;  // from version 2; the record's slot for it holds zeros

 protected:
  // The record: the block, then the 8-byte slot of the text (zeros).
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
