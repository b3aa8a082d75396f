// Parameter-block printer ATexUltraJet: a 88-byte job-parameter block written to
// the port, its count at offset 72 scaled to the job's copies.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObATexUltraJet : public CCopyScaledDeviceBlock<88> {
  DECLARE_SERIAL(CStrObATexUltraJet)

 public:
  static constexpr int VERSION = 1;

  CStrObATexUltraJet();
};
