// Lynx printers: the block goes to the maker's driver as it is stored.
#include <kvxspooldata/devices/passthrough/StrObLynx.h>

IMPLEMENT_SERIAL(CStrObLynx, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObLynx::VERSION, .deviceKind = 4};

}  // namespace

CStrObLynx::CStrObLynx() : CFixedDeviceBlock(kRow) {}
