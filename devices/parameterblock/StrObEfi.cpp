// Efi printers: the block, scaled to the copies, written to the port.
#include <kvxspooldata/devices/parameterblock/StrObEfi.h>

IMPLEMENT_SERIAL(CStrObEfi, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObEfi::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .sendOffset = 8,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = 52,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true,
                                   .traced = true};

}  // namespace

CStrObEfi::CStrObEfi() : CStrObDeviceBlock(kRow) {}

void CStrObEfi::DescribeFields(kvx::RecordVisitor& visitor) {
  kvx::DescribeBlock(visitor, "m_Block", m_Block);
  visitor.Field("m_bCopies", m_bCopies, kvx::kEveryVersion);
}
