// AIIFAR printers: the block, scaled to the copies, goes to the maker's
// driver under the kind of the stored variant.
#include <kvxspooldata/devices/parameterblock/StrObAIIFAR.h>

IMPLEMENT_SERIAL(CStrObAIIFAR, CStrObDeviceBlock, 2)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObAIIFAR::VERSION,
                                   .deviceKind = CStrObAIIFAR::kDeviceKind,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = 16,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true,
                                   .traced = true};

}  // namespace

CStrObAIIFAR::CStrObAIIFAR() : CCopyScaledDeviceBlock(kRow) {}

void CStrObAIIFAR::DescribeFields(kvx::RecordVisitor& visitor) {
  CCopyScaledDeviceBlock::DescribeFields(visitor);
  visitor.Field("m_bVariant", m_bVariant, 2);
}

std::optional<int> CStrObAIIFAR::Prepare(kvx::DevicePortBlock& out) {
  CStrObDeviceBlock::Prepare(out);
  out.deviceKind = m_bVariant ? kVariantDeviceKind : kDeviceKind;
  return std::nullopt;
}
