// Micolor printers: the port's copy count is asked (and not used), then the
// block and the ints go to the maker's driver as one record.
#include <kvxspooldata/devices/passthrough/StrObMicolor.h>

#include <algorithm>

IMPLEMENT_SERIAL(CStrObMicolor, CStrObDeviceBlock, 4)

namespace {

constexpr kvx::DeviceBlockRow kRow{
    .version = CStrObMicolor::VERSION, .deviceKind = 6, .copies = kvx::DeviceBlockRow::Copies::kAsked};

constexpr std::size_t kParam3Offset = 96;
constexpr std::size_t kParam4Offset = 100;

}  // namespace

CStrObMicolor::CStrObMicolor() : CStrObDeviceBlock(kRow) {}

void CStrObMicolor::DescribeFields(kvx::RecordVisitor& visitor) {
  kvx::DescribeBlock(visitor, "m_Block", m_Block);
  visitor.Field("m_nParam2", m_nParam2, 2);
  visitor.Field("m_nParam3", m_nParam3, 3);
  visitor.Field("m_strDriverPath", m_strDriverPath, 3);
  visitor.Field("m_nParam4", m_nParam4, 4);
}

void CStrObMicolor::AfterLoad(int storedVersion) {
  // Whatever an older record holds here, its driver is the default one.
  if (storedVersion < 4) {
    m_nParam3 = 0;
    m_strDriverPath = kDefaultDriverPath;
    m_nParam4 = 0;
  }
}

std::optional<int> CStrObMicolor::Prepare(kvx::DevicePortBlock& out) {
  out.bytes.assign(kRecordSize, 0);
  std::copy(m_Block.begin(), m_Block.end(), out.bytes.begin());
  kvx::SetBlockInt(out.bytes, kParam3Offset, m_nParam3);
  kvx::SetBlockInt(out.bytes, kParam4Offset, m_nParam4);
  return std::nullopt;
}
