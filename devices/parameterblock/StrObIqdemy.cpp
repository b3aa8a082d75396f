// Iqdemy printers: the block, scaled to the copies, and the extra buffer that
// it announces, written to the port.
#include <kvxspooldata/devices/parameterblock/StrObIqdemy.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/devices/AbortableWait.h>

#include <algorithm>

IMPLEMENT_SERIAL(CStrObIqdemy, CStrObDeviceBlock, 2)

namespace {

// The row covers only the block; Transmit sends the extra buffer the block announces afterwards.
constexpr kvx::DeviceBlockRow kRow{.version = CStrObIqdemy::VERSION,
                                   .call = kvx::DeviceBlockRow::Call::kWrite,
                                   .recordSize = CStrObIqdemy::kWriteSize,
                                   .copies = kvx::DeviceBlockRow::Copies::kScaled,
                                   .copyOffset = 16,
                                   .abort = kvx::DeviceBlockRow::Abort::kStopsFirst,
                                   .resultBit0 = true};

}  // namespace

CStrObIqdemy::CStrObIqdemy() : CStrObDeviceBlock(kRow) {}

// True only when the flag int is 1 and the length int is nonzero; DescribeFields uses this to
// decide how many buffer bytes the record holds.
bool CStrObIqdemy::HasExtraBuffer() const {
  return kvx::BlockInt(m_Block, kBufferFlagOffset) == 1 && kvx::BlockInt(m_Block, kBufferLengthOffset) != 0;
}

void CStrObIqdemy::DescribeFields(kvx::RecordVisitor& visitor) {
  kvx::DescribeBlock(visitor, "m_Block", m_Block);
  visitor.Zeros(kAddressSlotSize, kvx::kEveryVersion);
  visitor.Field("m_bCopies", m_bCopies, kvx::kEveryVersion);
  // The block is described first, so on load the length comes from the block just read; records
  // before version 2 hold no buffer.
  const int length = HasExtraBuffer() ? kvx::BlockInt(m_Block, kBufferLengthOffset) : 0;
  visitor.ByteRun("m_ExtraBuffer", m_ExtraBuffer, length, 2);
}

void CStrObIqdemy::Save(CWriteByteStream* stream) {
  // The length the block announces is the buffer that follows it.
  if (kvx::BlockInt(m_Block, kBufferFlagOffset) == 1) {
    // Without this sync a load would read a stale length: a 500-byte buffer sets the int to 500,
    // and an empty one sets 0, so no buffer is stored.
    kvx::SetBlockInt(m_Block, kBufferLengthOffset, static_cast<int>(m_ExtraBuffer.size()));
  }
  CStrObDeviceBlock::Save(stream);
}

void CStrObIqdemy::AfterLoad(int storedVersion) {
  if (storedVersion < 2) m_ExtraBuffer.clear();
}

int CStrObIqdemy::Transmit(IPort& port, CAbortable* abort, const kvx::DevicePortBlock& block) {
  bool complete = false;
  int result = WriteToPort(port, block.bytes.data(), block.bytes.size(), &complete);
  if (!complete) return 0;
  // A failed or incomplete block write never sends the buffer. The pieces' results are ANDed, so
  // bit 0 survives only if every write set it; for example, 2500 bytes in pieces of 1000 go as
  // 1000, 1000, 500.
  if (!(result & 1) || kvx::BlockInt(m_Block, kBufferFlagOffset) != 1) return result;
  for (std::size_t done = 0; done < m_ExtraBuffer.size();) {
    if (kvx::Aborted(abort)) return 0;
    const std::size_t piece = std::min(kPieceSize, m_ExtraBuffer.size() - done);
    result &= WriteToPort(port, m_ExtraBuffer.data() + done, piece, &complete);
    if (!complete) return 0;
    done += piece;
  }
  return result;
}
