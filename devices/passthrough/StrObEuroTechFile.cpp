// EuroTech printers fed from a file: the block is the raw data.
#include <kvxspooldata/devices/passthrough/StrObEuroTechFile.h>

IMPLEMENT_SERIAL(CStrObEuroTechFile, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObEuroTechFile::VERSION, .deviceKind = 0, .rawDataIsBlock = true};

}  // namespace

CStrObEuroTechFile::CStrObEuroTechFile() : CFixedDeviceBlock(kRow) {}
