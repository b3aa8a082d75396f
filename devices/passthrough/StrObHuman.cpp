// Human printers take one of six parameter blocks through the maker's driver
// behind the universal port, or as raw bytes on any other port.
#include <kvxspooldata/devices/passthrough/StrObHuman.h>

#include <span>

IMPLEMENT_SERIAL(CStrObHuman, CStrObDeviceBlock, 3)

namespace {

constexpr kvx::DeviceBlockRow kRow{
    .version = CStrObHuman::VERSION, .call = kvx::DeviceBlockRow::Call::kByPortClass, .deviceKind = 2};

}  // namespace

CStrObHuman::CStrObHuman() : CStrObDeviceBlock(kRow) {}

void CStrObHuman::DescribeFields(kvx::RecordVisitor& visitor) {
  kvx::DescribeBlock(visitor, "m_BlockA", m_BlockA);
  kvx::DescribeBlock(visitor, "m_BlockB", m_BlockB);
  visitor.Field("m_nSelector", m_nSelector, kvx::kEveryVersion);
  kvx::DescribeBlock(visitor, "m_BlockC", m_BlockC, 2);
  kvx::DescribeBlock(visitor, "m_BlockD", m_BlockD, 2);
  kvx::DescribeBlock(visitor, "m_BlockE", m_BlockE, 2);
  kvx::DescribeBlock(visitor, "m_BlockF", m_BlockF, 2);
  visitor.Field("m_strText", m_strText, 3);
}

void CStrObHuman::AfterLoad(int storedVersion) {
  // Older records know only two blocks; the others are defined as zero, not
  // as whatever the object held before.
  if (storedVersion < 2) {
    m_BlockC.fill(0);
    m_BlockD.fill(0);
    m_BlockE.fill(0);
    m_BlockF.fill(0);
  }
  if (storedVersion < 3) m_strText.Empty();
}

std::optional<int> CStrObHuman::Prepare(kvx::DevicePortBlock& out) {
  std::span<const std::uint8_t> block;
  switch (m_nSelector) {
    case 1: block = m_BlockA; break;
    case 2: block = m_BlockB; break;
    case 3: block = m_BlockC; break;
    case 4: block = m_BlockD; break;
    case 5: block = m_BlockE; break;
    case 6: block = m_BlockF; break;
    default: return 0;
  }
  out.bytes.assign(block.begin(), block.end());
  out.param = m_nSelector;
  if (!m_strText.IsEmpty()) out.text = m_strText;
  return std::nullopt;
}
