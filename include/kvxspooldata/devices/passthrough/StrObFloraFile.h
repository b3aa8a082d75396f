// Flora printers fed from a file: the 280-byte parameter block is written in
// front of the job as raw data.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObFloraFile : public CFixedDeviceBlock<280> {
  DECLARE_SERIAL(CStrObFloraFile)

 public:
  static constexpr int VERSION = 1;

  CStrObFloraFile();
};
