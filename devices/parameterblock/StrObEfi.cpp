// Efi printers: the block, scaled to the copies, written to the port.
#include <kvxspooldata/devices/parameterblock/StrObEfi.h>

IMPLEMENT_SERIAL(CStrObEfi, CStrObDeviceBlock, 1)

namespace {

// Among the rows shown, only this one sets sendOffset, here 8; the copy-scaled int sits at offset
// 52.
constexpr kvx::DeviceBlockRow kRow{.version = CStrObEfi::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .sendOffset = 8,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = 52,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true,
                                   .traced = true};

}  // namespace

// Everything this file configures is in kRow; the constructor adds no fields.
CStrObEfi::CStrObEfi() : CCopyScaledDeviceBlock(kRow) {}
