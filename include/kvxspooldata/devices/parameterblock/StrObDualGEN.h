// Parameter-block printer DualGEN: a 48-byte job-parameter block written to
// the port, its count at offset 16 scaled to the job's copies.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObDualGEN : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObDualGEN)

 public:
  static constexpr int VERSION = 1;

  CStrObDualGEN();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 48> m_Block{};
  int m_bCopies = 0;  // the job's copies scale the block

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
  int CopyFlag() const override { return m_bCopies; }
};
