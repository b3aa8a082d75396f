// Pass-through object of Lynx printers: a 44-byte parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObLynx : public CFixedDeviceBlock<44> {
  DECLARE_SERIAL(CStrObLynx)

 public:
  static constexpr int VERSION = 1;

  CStrObLynx();
};
