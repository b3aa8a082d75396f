// APrint printers: the block goes to the maker's driver as it is stored.
#include <kvxspooldata/devices/parameterblock/StrObAPrint.h>

IMPLEMENT_SERIAL(CStrObAPrint, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObAPrint::VERSION, .deviceKind = 34, .resultBit0 = true};

}  // namespace

CStrObAPrint::CStrObAPrint() : CFixedDeviceBlock(kRow) {}
