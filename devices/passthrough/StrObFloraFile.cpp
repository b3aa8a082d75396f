// Flora printers fed from a file: the block is the raw data.
#include <kvxspooldata/devices/passthrough/StrObFloraFile.h>

IMPLEMENT_SERIAL(CStrObFloraFile, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObFloraFile::VERSION, .deviceKind = 0, .rawDataIsBlock = true};

}  // namespace

CStrObFloraFile::CStrObFloraFile() : CFixedDeviceBlock(kRow) {}
