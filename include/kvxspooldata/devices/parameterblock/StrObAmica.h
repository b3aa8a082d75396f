// Parameter-block printer Amica: a 136-byte parameter record in the maker's
// layout (ints, a byte buffer and a text), for the maker's driver behind the
// universal port.
#pragma once

#include <kvxspooldata/devices/parameterblock/StrObParameterRecord.h>

class CStrObAmica : public CStrObParameterRecord {
  DECLARE_SERIAL(CStrObAmica)

 public:
  static constexpr int VERSION = 2;
  static constexpr std::size_t kRecordSize = 136;

  CStrObAmica();
};
