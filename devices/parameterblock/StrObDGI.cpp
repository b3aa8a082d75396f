// DGI printers: the block goes to the maker's driver in a 40-byte record.
#include <kvxspooldata/devices/parameterblock/StrObDGI.h>

IMPLEMENT_SERIAL(CStrObDGI, CStrObDeviceBlock, 2)

namespace {

constexpr kvx::DeviceBlockRow kRow{
    .version = CStrObDGI::VERSION, .deviceKind = 0, .recordSize = 40, .resultBit0 = true};

}  // namespace

CStrObDGI::CStrObDGI() : CFixedDeviceBlock(kRow) {}

void CStrObDGI::DescribeFields(kvx::RecordVisitor& visitor) {
  CFixedDeviceBlock::DescribeFields(visitor);
  visitor.Field("m_strText", m_strText, 2);
}

void CStrObDGI::AfterLoad(int storedVersion) {
  if (storedVersion < 2) m_strText = kDefaultText;
}
