// Parameter-block printer Amica2: a 400-byte parameter record in the maker's
// layout (a 256-byte block, ints, a byte buffer and two texts), for the
// maker's driver behind the universal port.
#pragma once

#include <kvxspooldata/devices/parameterblock/StrObParameterRecord.h>

class CStrObAmica2 : public CStrObParameterRecord {
  DECLARE_SERIAL(CStrObAmica2)

 public:
  static constexpr int VERSION = 1;
  static constexpr std::size_t kRecordSize = 400;

  CStrObAmica2();
};
