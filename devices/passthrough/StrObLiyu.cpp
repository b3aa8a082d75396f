// Liyu printers: the block goes to the maker's driver as it is stored.
#include <kvxspooldata/devices/passthrough/StrObLiyu.h>

IMPLEMENT_SERIAL(CStrObLiyu, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObLiyu::VERSION, .deviceKind = 3};

}  // namespace

CStrObLiyu::CStrObLiyu() : CStrObDeviceBlock(kRow) {}

void CStrObLiyu::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nValue", m_nValue, kvx::kEveryVersion);
  kvx::DescribeBlock(visitor, "m_Block", m_Block);
}
