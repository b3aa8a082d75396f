// DTS printers: the block goes to the maker's driver as it is stored.
#include <kvxspooldata/devices/passthrough/StrObDTS.h>

IMPLEMENT_SERIAL(CStrObDTS, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObDTS::VERSION, .deviceKind = 9};

}  // namespace

CStrObDTS::CStrObDTS() : CFixedDeviceBlock(kRow) {}
