// YatFung printers: both blocks, back to back, and the parameter go to the
// maker's driver.
#include <kvxspooldata/devices/passthrough/StrObYatFung.h>

IMPLEMENT_SERIAL(CStrObYatFung, CStrObDeviceBlock, 2)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObYatFung::VERSION, .deviceKind = 35};

}  // namespace

CStrObYatFung::CStrObYatFung() : CStrObDeviceBlock(kRow) {}

void CStrObYatFung::DescribeFields(kvx::RecordVisitor& visitor) {
  kvx::DescribeBlock(visitor, "m_BlockA", m_BlockA);
  kvx::DescribeBlock(visitor, "m_BlockB", m_BlockB);
  visitor.Field("m_nParam", m_nParam, 2);
}

std::optional<int> CStrObYatFung::Prepare(kvx::DevicePortBlock& out) {
  out.bytes.assign(m_BlockA.begin(), m_BlockA.end());
  out.bytes.insert(out.bytes.end(), m_BlockB.begin(), m_BlockB.end());
  out.param = m_nParam;
  return std::nullopt;
}
