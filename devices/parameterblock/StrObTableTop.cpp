// TableTop printers: the block goes to the maker's driver, or to any other
// port as it is; an aborted job is sent all the same and then reported.
#include <kvxspooldata/devices/parameterblock/StrObTableTop.h>

IMPLEMENT_SERIAL(CStrObTableTop, CStrObDeviceBlock, 1)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObTableTop::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kByPortClass,
                                   .abort = kvx::DeviceBlockRow::Abort::kReportedAfter,
                                   .resultBit0 = true};

}  // namespace

CStrObTableTop::CStrObTableTop() : CStrObDeviceBlock(kRow) {}

void CStrObTableTop::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nParam", m_nParam, kvx::kEveryVersion);
  visitor.Field("m_nDeviceKind", m_nDeviceKind, kvx::kEveryVersion);
  kvx::DescribeBlock(visitor, "m_Block", m_Block);
  visitor.Field("m_nTrailer", m_nTrailer, kvx::kEveryVersion);
}

std::optional<int> CStrObTableTop::Prepare(kvx::DevicePortBlock& out) {
  out.bytes.assign(m_Block.begin(), m_Block.end());
  std::vector<std::uint8_t> record = out.bytes;
  record.resize(m_Block.size() + 4);
  kvx::SetBlockInt(record, m_Block.size(), m_nTrailer);
  out.record = std::move(record);
  out.deviceKind = m_nDeviceKind;
  out.param = m_nParam;
  return std::nullopt;
}
