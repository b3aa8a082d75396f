// Parameter-block printer Yaselan: a 256-byte job-parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObYaselan : public CFixedDeviceBlock<256> {
  DECLARE_SERIAL(CStrObYaselan)

 public:
  static constexpr int VERSION = 1;

  CStrObYaselan();
};
