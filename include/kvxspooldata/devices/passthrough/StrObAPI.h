// Pass-through object of API printers: a 52-byte parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObAPI : public CFixedDeviceBlock<52> {
  DECLARE_SERIAL(CStrObAPI)

 public:
  static constexpr int VERSION = 1;

  CStrObAPI();
};
