// Pass-through object of Micolor printers: an 84-byte parameter block and a
// few ints of the maker's, handed to the maker's driver behind the universal
// port as one 104-byte record.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <array>

class CStrObMicolor : public CStrObDeviceBlock {
  DECLARE_SERIAL(CStrObMicolor)

 public:
  static constexpr int VERSION = 4;
  // The driver path that records older than version 4 get.
  static constexpr wchar_t kDefaultDriverPath[] = L"Micolor\\MicolorPlus.dll";
  static constexpr std::size_t kRecordSize = 104;

  CStrObMicolor();
  void DescribeFields(kvx::RecordVisitor& visitor) override;
  void AfterLoad(int storedVersion) override;

  std::array<std::uint8_t, 84> m_Block{};
  int m_nParam2 = 6;  // from version 2; stored only, not part of the record
  int m_nParam3 = 0;  // from version 3; record offset 96
  // From version 3. Stored data only: nothing opens or loads it, and the
  // record holds zeros in its slot.
  CStringW m_strDriverPath;
  int m_nParam4 = 0;  // from version 4; record offset 100

 protected:
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
  // The record: the block at 0, padding at 84, the driver path's slot at 88
  // (zeros), m_nParam3 at 96, m_nParam4 at 100.
  std::optional<int> Prepare(kvx::DevicePortBlock& out) override;
};
