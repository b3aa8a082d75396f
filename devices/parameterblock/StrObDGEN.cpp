// DGEN printers: the block is written to the port after its length has grown
// by (copies - 1) copy steps.
#include <kvxspooldata/devices/parameterblock/StrObDGEN.h>
#include <kvxspooldata/services/LogReporter.h>

IMPLEMENT_SERIAL(CStrObDGEN, CStrObDeviceBlock, 2)

namespace {

constexpr kvx::DeviceBlockRow kRow{.version = CStrObDGEN::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = CStrObDGEN::kLengthOffset,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true,
                                   .tooNew = kvx::DeviceBlockRow::TooNew::kThrowLine};

}  // namespace

CStrObDGEN::CStrObDGEN() : CCopyScaledDeviceBlock(kRow) {}

void CStrObDGEN::DescribeFields(kvx::RecordVisitor& visitor) {
  CCopyScaledDeviceBlock::DescribeFields(visitor);
  visitor.Field("m_nCopyStep", m_nCopyStep, 2);
  visitor.Field("m_bRotation", m_bRotation, 2);
}

void CStrObDGEN::ApplyCopies(int copies) {
  if (copies < 2) return;
  const int length = kvx::BlockInt(m_Block, kLengthOffset);
  int step = m_nCopyStep;
  if (m_bRotation) {
    // With rotation each copy steps by the length itself: copies without a
    // gap are not implemented for rotated jobs, and the log says so.
    step = length;
    KvxLog(DebugLevels::Error, L"StrObDGEN", __LINE__,
           L"***%s: multiple copies without gap is not implemented with rotation",
           MethodName(L"DoPortCommunication").GetString());
  }
  kvx::SetBlockInt(m_Block, kLengthOffset, kvx::WrappingAdd(length, kvx::WrappingMultiply(copies - 1, step)));
}
