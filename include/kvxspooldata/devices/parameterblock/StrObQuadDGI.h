// Parameter-block printer QuadDGI: a 40-byte job-parameter block and two texts
// of the maker's, handed to the maker's driver behind the universal port as
// one 56-byte record.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObQuadDGI : public CFixedDeviceBlock<40> {
  DECLARE_SERIAL(CStrObQuadDGI)

 public:
  static constexpr int VERSION = 2;

  CStrObQuadDGI();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The record's slots for the texts (offsets 40 and 48) hold zeros.
  CStringW m_strText1;  // from version 1
  CStringW m_strText2;  // from version 2
};
