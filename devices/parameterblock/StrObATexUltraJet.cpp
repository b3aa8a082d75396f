// ATexUltraJet printers: the block, scaled to the copies, written to the port.
#include <kvxspooldata/devices/parameterblock/StrObATexUltraJet.h>

IMPLEMENT_SERIAL(CStrObATexUltraJet, CStrObDeviceBlock, 1)

namespace {

// Copy scaling acts on the int at offset 72; no deviceKind is given, unlike the rows that hand the
// block to the maker's driver.
constexpr kvx::DeviceBlockRow kRow{.version = CStrObATexUltraJet::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = 72,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true,
                                   .traced = true};

}  // namespace

// The row passed here is all that this file sets for the class; it adds no fields.
CStrObATexUltraJet::CStrObATexUltraJet() : CCopyScaledDeviceBlock(kRow) {}
