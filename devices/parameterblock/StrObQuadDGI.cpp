// QuadDGI printers: the block goes to the maker's driver in a 56-byte record.
#include <kvxspooldata/devices/parameterblock/StrObQuadDGI.h>

IMPLEMENT_SERIAL(CStrObQuadDGI, CStrObDeviceBlock, 2)

namespace {

constexpr kvx::DeviceBlockRow kRow{
    .version = CStrObQuadDGI::VERSION, .deviceKind = 0, .recordSize = 56, .resultBit0 = true};

}  // namespace

CStrObQuadDGI::CStrObQuadDGI() : CFixedDeviceBlock(kRow) {}

void CStrObQuadDGI::DescribeFields(kvx::RecordVisitor& visitor) {
  CFixedDeviceBlock::DescribeFields(visitor);
  visitor.Field("m_strText1", m_strText1, 1);
  visitor.Field("m_strText2", m_strText2, 2);
}
