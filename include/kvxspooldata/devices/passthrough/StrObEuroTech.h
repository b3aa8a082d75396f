// Pass-through object of EuroTech printers: a 668-byte parameter block for
// the maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObEuroTech : public CFixedDeviceBlock<668> {
  DECLARE_SERIAL(CStrObEuroTech)

 public:
  static constexpr int VERSION = 1;

  CStrObEuroTech();
};
