// Liyu printers fed from a file: the 48-byte parameter block is written in
// front of the job as raw data; an int is kept before it.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObLiyuFile : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObLiyuFile)

 public:
  static constexpr int VERSION = 1;

  CStrObLiyuFile();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nValue = 0;  // the maker's, stored before the block; not sent
  std::array<std::uint8_t, 48> m_Block{};

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
