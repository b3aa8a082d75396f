// Liyu printers behind the maker's port manager: the bytes go to the maker's
// driver on the universal port and are written as they are to any other.
#include <kvxspooldata/devices/passthrough/StrObLiyuPortManager.h>

IMPLEMENT_SERIAL(CStrObLiyuPortManager, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{
    .version = CStrObLiyuPortManager::VERSION, .call = kvx::DeviceBlockRow::Call::kByPortClass, .deviceKind = 2};

}  // namespace

CStrObLiyuPortManager::CStrObLiyuPortManager() : CStrObDeviceBlock(kRow) {}

void CStrObLiyuPortManager::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.ByteCount("m_nLength", m_Bytes, kvx::kEveryVersion);
  visitor.ByteRun("m_Bytes", m_Bytes, static_cast<int>(m_Bytes.size()), kvx::kEveryVersion);
}
