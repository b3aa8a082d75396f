// Parameter-block printer DGEN: a 568-byte job-parameter block written to the
// port; for several copies its length at offset 16 grows by a copy step per
// further copy.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObDGEN : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObDGEN)

 public:
  static constexpr int VERSION = 2;
  static constexpr std::size_t kLengthOffset = 16;

  CStrObDGEN();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 568> m_Block{};
  int m_bCopies = 0;    // the job's copies add copy steps to the length
  int m_nCopyStep = 0;  // from version 2: added per further copy
  int m_bRotation = 0;  // from version 2: each further copy adds the length itself

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
  int CopyFlag() const override { return m_bCopies; }
  void ApplyCopies(int copies) override;
};
