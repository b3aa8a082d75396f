// API printers: the block goes to the maker's driver as it is stored.
#include <kvxspooldata/devices/passthrough/StrObAPI.h>

IMPLEMENT_SERIAL(CStrObAPI, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObAPI::VERSION, .deviceKind = 16};

}  // namespace

CStrObAPI::CStrObAPI() : CStrObDeviceBlock(kRow) {}

void CStrObAPI::DescribeFields(kvx::RecordVisitor& visitor) { kvx::DescribeBlock(visitor, "m_Block", m_Block); }
