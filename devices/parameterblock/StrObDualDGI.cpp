// DualDGI printers: the block goes to the maker's driver in a 40-byte record.
#include <kvxspooldata/devices/parameterblock/StrObDualDGI.h>

IMPLEMENT_SERIAL(CStrObDualDGI, CStrObDeviceBlock, 2)

namespace {

constexpr kvx::DeviceBlockRow kRow{
    .version = CStrObDualDGI::VERSION, .deviceKind = 0, .recordSize = 40, .resultBit0 = true};

}  // namespace

CStrObDualDGI::CStrObDualDGI() : CFixedDeviceBlock(kRow) {}

void CStrObDualDGI::DescribeFields(kvx::RecordVisitor& visitor) {
  CFixedDeviceBlock::DescribeFields(visitor);
  visitor.Field("m_strText", m_strText, 2);
}
