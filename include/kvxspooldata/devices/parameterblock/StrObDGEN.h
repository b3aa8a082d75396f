// Parameter-block printer DGEN: a 568-byte job-parameter block written to the
// port; for several copies its length at offset 16 grows by a copy step per
// further copy.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObDGEN : public CCopyScaledDeviceBlock<568> {
  DECLARE_SERIAL(CStrObDGEN)

 public:
  static constexpr int VERSION = 2;
  static constexpr std::size_t kLengthOffset = 16;

  CStrObDGEN();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_nCopyStep = 0;  // from version 2: added per further copy
  int m_bRotation = 0;  // from version 2: each further copy adds the length itself

 protected:
  void ApplyCopies(int copies) override;
};
