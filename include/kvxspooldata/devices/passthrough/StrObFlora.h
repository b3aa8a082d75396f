// Pass-through object of Flora printers: a 796-byte parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObFlora : public CFixedDeviceBlock<796> {
  DECLARE_SERIAL(CStrObFlora)

 public:
  static constexpr int VERSION = 1;

  CStrObFlora();
};
