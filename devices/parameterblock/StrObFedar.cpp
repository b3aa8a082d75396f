// Fedar printers: the block of the stored mode is written to the port after
// (copies - 1) gaps were added to its int at offset 12.
#include <kvxspooldata/devices/parameterblock/StrObFedar.h>

IMPLEMENT_SERIAL(CStrObFedar, CStrObDeviceBlock, 3)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObFedar::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = CStrObFedar::kGapOffset,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true};

}  // namespace

CStrObFedar::CStrObFedar() : CStrObDeviceBlock(kRow) {}

void CStrObFedar::DescribeFields(kvx::RecordVisitor& visitor) {
  kvx::DescribeBlock(visitor, "m_BlockA", m_BlockA);
  visitor.Field("m_bCopies", m_bCopies, kvx::kEveryVersion);
  visitor.Field("m_nMode", m_nMode, 1);
  kvx::DescribeBlock(visitor, "m_BlockB", m_BlockB, 1);
  visitor.Field("m_nGap", m_nGap, 2);
}

void CStrObFedar::AfterLoad(int storedVersion) {
  // Mode 0 would send nothing; the only block such a record has is A.
  if (storedVersion < 1) m_nMode = 1;
}

std::span<std::uint8_t> CStrObFedar::ModeBlock() {
  if (m_nMode == 1) return m_BlockA;
  if (m_nMode == 2) return m_BlockB;
  return {};
}

void CStrObFedar::ApplyCopies(int copies) {
  const std::span<std::uint8_t> block = ModeBlock();
  if (block.empty()) return;
  const int gaps = kvx::WrappingMultiply(kvx::WrappingSubtract(copies, 1), m_nGap);
  kvx::SetBlockInt(block, kGapOffset, kvx::WrappingAdd(kvx::BlockInt(block, kGapOffset), gaps));
}

std::optional<int> CStrObFedar::Prepare(kvx::DevicePortBlock& out) {
  const std::span<std::uint8_t> block = ModeBlock();
  if (block.empty()) return 1;
  out.bytes.assign(block.begin(), block.end());
  return std::nullopt;
}
