// Parameter-block printer Efi: a 544-byte job-parameter block written to the
// port without its first 8 bytes, its count at offset 52 scaled to the
// job's copies.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObEfi : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObEfi)

 public:
  static constexpr int VERSION = 1;

  CStrObEfi();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 544> m_Block{};
  int m_bCopies = 0;  // the job's copies scale the block

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
  int CopyFlag() const override { return m_bCopies; }
};
