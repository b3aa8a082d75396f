// Parameter-block printer APrint: a 24-byte job-parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObAPrint : public CFixedDeviceBlock<24> {
  DECLARE_SERIAL(CStrObAPrint)

 public:
  static constexpr int VERSION = 1;

  CStrObAPrint();
};
