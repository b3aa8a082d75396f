// EuroTech printers fed from a file: the 152-byte parameter block is written
// in front of the job as raw data.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObEuroTechFile : public CFixedDeviceBlock<152> {
  DECLARE_SERIAL(CStrObEuroTechFile)

 public:
  static constexpr int VERSION = 1;

  CStrObEuroTechFile();
};
