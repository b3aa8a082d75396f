// Parameter-block printer Efi: a 544-byte job-parameter block written to the
// port without its first 8 bytes, its count at offset 52 scaled to the
// job's copies.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObEfi : public CCopyScaledDeviceBlock<544> {
  DECLARE_SERIAL(CStrObEfi)

 public:
  static constexpr int VERSION = 1;

  CStrObEfi();
};
