// Flora printers fed from a file: the 280-byte parameter block is written in
// front of the job as raw data.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObFloraFile : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObFloraFile)

 public:
  static constexpr int VERSION = 1;

  CStrObFloraFile();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 280> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
