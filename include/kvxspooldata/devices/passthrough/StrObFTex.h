// Pass-through object of FTex printers: a 48-byte parameter block for the
// maker's driver behind the universal port, and a text kept with it.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObFTex : public CFixedDeviceBlock<48> {
  DECLARE_SERIAL(CStrObFTex)

 public:
  static constexpr int VERSION = 2;

  CStrObFTex();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  CStringW m_strText;  // stored from version 2; not sent
};
