// Parameter-block printer HiJet: a 280-byte job-parameter block for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObHiJet : public CFixedDeviceBlock<280> {
  DECLARE_SERIAL(CStrObHiJet)

 public:
  static constexpr int VERSION = 1;

  CStrObHiJet();
};
