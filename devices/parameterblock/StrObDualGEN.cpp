// DualGEN printers: the block, scaled to the copies, written to the port.
#include <kvxspooldata/devices/parameterblock/StrObDualGEN.h>

IMPLEMENT_SERIAL(CStrObDualGEN, CStrObDeviceBlock, 1)

namespace {

// Matches ATexUltraJet's row except for copyOffset 16, tooNew set to kThrowLine, and no tracing.
constexpr kvx::DeviceBlockRow kRow{.version = CStrObDualGEN::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = 16,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true,
                                   .tooNew = kvx::DeviceBlockRow::TooNew::kThrowLine};

}  // namespace

// Built from kRow alone; this file adds no fields or overrides.
CStrObDualGEN::CStrObDualGEN() : CCopyScaledDeviceBlock(kRow) {}
