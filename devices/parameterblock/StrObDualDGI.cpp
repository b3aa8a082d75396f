// DualDGI printers: the block goes to the maker's driver in a 40-byte record.
#include <kvxspooldata/devices/parameterblock/StrObDualDGI.h>

IMPLEMENT_SERIAL(CStrObDualDGI, CStrObDeviceBlock, 2)

namespace {

constexpr kvx::DeviceBlockRow kRow{
    .version = CStrObDualDGI::VERSION, .deviceKind = 0, .recordSize = 40, .resultBit0 = true};

}  // namespace

CStrObDualDGI::CStrObDualDGI() : CStrObDeviceBlock(kRow) {}

void CStrObDualDGI::DescribeFields(kvx::RecordVisitor& visitor) {
  kvx::DescribeBlock(visitor, "m_Block", m_Block);
  visitor.Field("m_strText", m_strText, 2);
}
