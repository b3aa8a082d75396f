// Parameter-block printer DualDGI: a 32-byte job-parameter block and a text of
// the maker's, handed to the maker's driver behind the universal port as one
// 40-byte record.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObDualDGI : public CFixedDeviceBlock<32> {
  DECLARE_SERIAL(CStrObDualDGI)

 public:
  static constexpr int VERSION = 2;

  CStrObDualDGI();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  CStringW m_strText;  // from version 2; the record's slot for it holds zeros
};
