// Parameter-block printer Iqdemy: a 608-byte job-parameter block, its count at
// offset 16 scaled to the job's copies, written to the port as 604 bytes, and
// an extra byte buffer written after it in pieces.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>
#include <vector>

class CStrObIqdemy : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObIqdemy)

 public:
  static constexpr int VERSION = 2;
  // The ints of the block that announce the extra buffer: a flag that must be
  // 1, and the buffer's length.
  static constexpr std::size_t kBufferFlagOffset = 588;
  static constexpr std::size_t kBufferLengthOffset = 592;
  // The stored block is 608 bytes; its last 8 held the buffer's address in
  // the writer's memory. They are skipped on load and stored and sent as
  // zeros, so the block kept here is the 600 bytes before them.
  static constexpr std::size_t kBlockSize = 600;
  static constexpr std::size_t kAddressSlotSize = 8;
  static constexpr std::size_t kWriteSize = 604;
  static constexpr std::size_t kPieceSize = 5000;

  CStrObIqdemy();
  void Save(CWriteByteStream* stream) override;
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  std::array<std::uint8_t, kBlockSize> m_Block{};
  int m_bCopies = 0;  // the job's copies scale the block
  // From version 2, stored after the copy flag when the block's flag is 1 and
  // its length is not 0. Saving sets that length to the buffer's size.
  std::vector<std::uint8_t> m_ExtraBuffer;

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
  int CopyFlag() const override { return m_bCopies; }
  // The 604 bytes, then the extra buffer in pieces of at most 5000 bytes,
  // asking for an abort before each piece. A write that the port takes short,
  // or an abort, stops sending and returns 0; otherwise the result is the AND
  // of the writes' results.
  int Transmit(IPort& port, CAbortable* abort, const kvx::DevicePortBlock& block) override;

 private:
  bool HasExtraBuffer() const;
};
