// ForniDigital printers: the block, scaled to the copies, written to the port.
#include <kvxspooldata/devices/parameterblock/StrObForniDigital.h>

IMPLEMENT_SERIAL(CStrObForniDigital, CStrObDeviceBlock, 1)

namespace {

// Identical to HTPrint's row apart from the version: the copy-scaled int is at offset 16, and the
// send is traced.
constexpr kvx::DeviceBlockRow kRow{.version = CStrObForniDigital::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = 16,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true,
                                   .traced = true};

}  // namespace

// The class is defined here by kRow alone, with no fields or overrides of its own.
CStrObForniDigital::CStrObForniDigital() : CCopyScaledDeviceBlock(kRow) {}
