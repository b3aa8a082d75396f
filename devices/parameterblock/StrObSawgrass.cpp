// Sawgrass printers: the block, scaled to the copies, written to the port.
#include <kvxspooldata/devices/parameterblock/StrObSawgrass.h>

IMPLEMENT_SERIAL(CStrObSawgrass, CStrObDeviceBlock, 1)

namespace {

// The row sets the shared dialogue's path. The block is written with port.Write. When the port's
// copy count is 0, or CopyFlag is off, 1 is used instead, and the int at offset 16 is multiplied
// by it. An aborted job returns 0 before anything is sent. Only bit 0 of the result is kept. Save,
// Load and DoPortCommunication log Start and End lines.
constexpr kvx::DeviceBlockRow kRow{.version = CStrObSawgrass::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = 16,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true,
                                   .traced = true};

}  // namespace

// The row is the only thing that sets this printer's behaviour; the class adds no fields or
// overrides of its own.
CStrObSawgrass::CStrObSawgrass() : CCopyScaledDeviceBlock(kRow) {}
