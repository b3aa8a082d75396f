// HiJet printers: the block goes to the maker's driver as it is stored.
#include <kvxspooldata/devices/parameterblock/StrObHiJet.h>

IMPLEMENT_SERIAL(CStrObHiJet, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObHiJet::VERSION, .deviceKind = 33, .resultBit0 = true};

}  // namespace

CStrObHiJet::CStrObHiJet() : CFixedDeviceBlock(kRow) {}
