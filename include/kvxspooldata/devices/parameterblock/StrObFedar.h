// Parameter-block printer Fedar: two 84-byte job-parameter blocks, of which the
// mode picks the one written to the port; for several copies its int at offset
// 12 grows by a gap per further copy.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObFedar : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObFedar)

 public:
  static constexpr int VERSION = 3;
  static constexpr std::size_t kGapOffset = 12;

  CStrObFedar();
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  std::array<std::uint8_t, 84> m_BlockA{};
  int m_bCopies = 0;  // the job's copies add gaps
  // From version 1: 1 writes block A, 2 block B, any other nothing. A record
  // older than the mode has only block A, and gets mode 1.
  int m_nMode = 0;
  std::array<std::uint8_t, 84> m_BlockB{};  // from version 1
  int m_nGap = 0;                           // from version 2

 protected:
  int CopyFlag() const override { return m_bCopies; }
  void ApplyCopies(int copies) override;
  std::optional<int> Prepare(kvx::DevicePortBlock& out) override;

 private:
  // The block the mode picks, or none.
  std::span<std::uint8_t> ModeBlock();
};
