// Parameter-block printer SuzhouXtronic: a 48-byte job-parameter block written to
// the port, its count at offset 16 scaled to the job's copies.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObSuzhouXtronic : public CCopyScaledDeviceBlock<48> {
  DECLARE_SERIAL(CStrObSuzhouXtronic)

 public:
  static constexpr int VERSION = 1;

  CStrObSuzhouXtronic();
};
