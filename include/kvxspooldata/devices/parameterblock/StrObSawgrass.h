// Parameter-block printer Sawgrass: a 48-byte job-parameter block written to
// the port, its count at offset 16 scaled to the job's copies.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObSawgrass : public CCopyScaledDeviceBlock<48> {
  DECLARE_SERIAL(CStrObSawgrass)

 public:
  static constexpr int VERSION = 1;

  CStrObSawgrass();
};
