// Parameter-block printer DGI: a 32-byte job-parameter block and a text of
// the maker's, handed to the maker's driver behind the universal port as one
// 40-byte record.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObDGI : public CFixedDeviceBlock<32> {
  DECLARE_SERIAL(CStrObDGI)

 public:
  static constexpr int VERSION = 2;
  // The text that records older than version 2 get.
  static constexpr wchar_t kDefaultText[] = L"DGI_ST1806linker";

  CStrObDGI();
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  CStringW m_strText;  // from version 2; the record's slot for it holds zeros
};
