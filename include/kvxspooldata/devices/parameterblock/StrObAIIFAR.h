// Parameter-block printer AIIFAR: a 52-byte job-parameter block for the
// maker's driver behind the universal port, its count at offset 16 scaled to
// the job's copies; a variant flag picks the driver's family.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

class CStrObAIIFAR : public CCopyScaledDeviceBlock<52> {
  DECLARE_SERIAL(CStrObAIIFAR)

 public:
  static constexpr int VERSION = 2;
  static constexpr int kDeviceKind = 7;
  static constexpr int kVariantDeviceKind = 38;

  CStrObAIIFAR();
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  int m_bVariant = 0;  // from version 2: the variant's device kind

 protected:
  std::optional<int> Prepare(kvx::DevicePortBlock& out) override;
};
