// EuroTech printers: the block goes to the maker's driver as it is stored.
#include <kvxspooldata/devices/passthrough/StrObEuroTech.h>

IMPLEMENT_SERIAL(CStrObEuroTech, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObEuroTech::VERSION, .deviceKind = 5};

}  // namespace

CStrObEuroTech::CStrObEuroTech() : CFixedDeviceBlock(kRow) {}
