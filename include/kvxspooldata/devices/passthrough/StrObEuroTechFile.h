// EuroTech printers fed from a file: the 152-byte parameter block is written
// in front of the job as raw data.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObEuroTechFile : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObEuroTechFile)

 public:
  static constexpr int VERSION = 1;

  CStrObEuroTechFile();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  std::array<std::uint8_t, 152> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
