// Flora printers: the block goes to the maker's driver as it is stored.
#include <kvxspooldata/devices/passthrough/StrObFlora.h>

IMPLEMENT_SERIAL(CStrObFlora, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObFlora::VERSION, .deviceKind = 32};

}  // namespace

CStrObFlora::CStrObFlora() : CFixedDeviceBlock(kRow) {}
