// Liyu printers fed from a file: the block is the raw data.
#include <kvxspooldata/devices/passthrough/StrObLiyuFile.h>

IMPLEMENT_SERIAL(CStrObLiyuFile, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObLiyuFile::VERSION, .deviceKind = 3, .rawDataIsBlock = true};

}  // namespace

CStrObLiyuFile::CStrObLiyuFile() : CStrObDeviceBlock(kRow) {}

void CStrObLiyuFile::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nValue", m_nValue, kvx::kEveryVersion);
  kvx::DescribeBlock(visitor, "m_Block", m_Block);
}
