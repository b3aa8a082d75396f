// Atexco printers behind the universal driver: the block goes to the maker's
// driver with the stored number as its text.
#include <kvxspooldata/devices/parameterblock/StrObAtexcoUniversal.h>

IMPLEMENT_SERIAL(CStrObAtexcoUniversal, CStrObDeviceBlock, 2)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObAtexcoUniversal::VERSION, .deviceKind = 10, .resultBit0 = true};

}  // namespace

CStrObAtexcoUniversal::CStrObAtexcoUniversal() : CStrObDeviceBlock(kRow) {}

void CStrObAtexcoUniversal::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nNumber", m_nNumber, 2);
  kvx::DescribeBlock(visitor, "m_Block", m_Block);
}

std::optional<int> CStrObAtexcoUniversal::Prepare(kvx::DevicePortBlock& out) {
  CStrObDeviceBlock::Prepare(out);
  CStringW text;
  text.Format(L"%d", m_nNumber);
  out.text = text;
  return std::nullopt;
}
