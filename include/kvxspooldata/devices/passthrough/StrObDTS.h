// Pass-through object of DTS printers: a 304-byte parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObDTS : public CFixedDeviceBlock<304> {
  DECLARE_SERIAL(CStrObDTS)

 public:
  static constexpr int VERSION = 1;

  CStrObDTS();
};
