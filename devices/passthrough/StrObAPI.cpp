// API printers: the block goes to the maker's driver as it is stored.
#include <kvxspooldata/devices/passthrough/StrObAPI.h>

IMPLEMENT_SERIAL(CStrObAPI, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObAPI::VERSION, .deviceKind = 16};

}  // namespace

CStrObAPI::CStrObAPI() : CFixedDeviceBlock(kRow) {}
