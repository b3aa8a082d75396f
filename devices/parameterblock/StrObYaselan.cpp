// Yaselan printers: a copy of the block goes to the maker's driver.
#include <kvxspooldata/devices/parameterblock/StrObYaselan.h>

IMPLEMENT_SERIAL(CStrObYaselan, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObYaselan::VERSION, .deviceKind = 10, .resultBit0 = true};

}  // namespace

CStrObYaselan::CStrObYaselan() : CFixedDeviceBlock(kRow) {}
