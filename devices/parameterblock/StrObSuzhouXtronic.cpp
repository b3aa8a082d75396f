// SuzhouXtronic printers: the block, scaled to the copies, written to the port.
#include <kvxspooldata/devices/parameterblock/StrObSuzhouXtronic.h>

IMPLEMENT_SERIAL(CStrObSuzhouXtronic, CStrObDeviceBlock, 1)

namespace {

// This row is the Sawgrass row without tracing. The copy count is written into the int at offset
// 16, the block goes out through port.Write, and an abort stops the job before anything is sent.
// Only bit 0 of the result is kept.
constexpr kvx::DeviceBlockRow kRow{.version = CStrObSuzhouXtronic::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = 16,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true};

}  // namespace

// Everything this printer does comes from kRow.
CStrObSuzhouXtronic::CStrObSuzhouXtronic() : CCopyScaledDeviceBlock(kRow) {}
