// HTPrint printers: the block, scaled to the copies, written to the port.
#include <kvxspooldata/devices/parameterblock/StrObHTPrint.h>

IMPLEMENT_SERIAL(CStrObHTPrint, CStrObDeviceBlock, 1)

namespace {

// Same settings as ForniDigital's row; only VERSION differs.
constexpr kvx::DeviceBlockRow kRow{.version = CStrObHTPrint::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = 16,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true,
                                   .traced = true};

}  // namespace

// Nothing beyond kRow is configured here; copies scale the int at offset 16.
CStrObHTPrint::CStrObHTPrint() : CCopyScaledDeviceBlock(kRow) {}
