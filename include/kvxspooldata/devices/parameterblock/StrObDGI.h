// Parameter-block printer DGI: a 32-byte job-parameter block and a text of
// the maker's, handed to the maker's driver behind the universal port as one
// 40-byte record.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObDGI : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObDGI)

 public:
  static constexpr int VERSION = 2;
  // The text that records older than version 2 get.
  static constexpr wchar_t kDefaultText[] = L"DGI_ST1806linker";

  CStrObDGI();
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  std::array<std::uint8_t, 32> m_Block{};
  CStringW m_strText;  // from version 2; the record's slot for it holds zeros

 protected:
  // The record: the block, then the 8-byte slot of the text (zeros).
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};
