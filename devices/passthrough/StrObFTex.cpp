// FTex printers: the block goes to the maker's driver as it is stored.
#include <kvxspooldata/devices/passthrough/StrObFTex.h>

IMPLEMENT_SERIAL(CStrObFTex, CStrObDeviceBlock, 2)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObFTex::VERSION, .deviceKind = 8};

}  // namespace

CStrObFTex::CStrObFTex() : CFixedDeviceBlock(kRow) {}

void CStrObFTex::DescribeFields(kvx::RecordVisitor& visitor) {
  CFixedDeviceBlock::DescribeFields(visitor);
  visitor.Field("m_strText", m_strText, 2);
}
