// Parameter-block printers whose driver takes a record in the maker's layout,
// persisted field by field: ints at fixed offsets, an optional block, one byte
// buffer (its length is an int of the record, its address a slot of the
// record) and wide texts (their slots too hold addresses in the maker's
// layout). Each class gives a table of its fields in record order; the
// record handed to the port is built afresh from it for every call, with the
// ints and the block at their offsets and zeros in every address slot,
// padding and gap. Buffer and texts stay in the object and its record.
#pragma once

#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>

#include <map>
#include <span>
#include <vector>

namespace kvx {

struct ParameterField {
  enum class Kind {
    kInt,           // an int at offset
    kBlock,         // size bytes at offset
    kBufferLength,  // the int at offset that holds the buffer's length
    kBuffer,        // the buffer's bytes; offset is its address slot (zeros)
    kText,          // a CStringW; offset is its slot (zeros)
  };
  Kind kind;
  std::size_t offset;
  const char* name;
  int since = kEveryVersion;
  std::size_t size = 4;
};

}  // namespace kvx

class CStrObParameterRecord : public CStrObDeviceBlock {
  DECLARE_DYNAMIC(CStrObParameterRecord)

 public:
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The int field at offset; an offset that is no int field of the class is
  // a programming error and throws std::out_of_range.
  int& IntAt(std::size_t offset);
  // The text field at offset (std::out_of_range likewise).
  CStringW& TextAt(std::size_t offset);
  // The block field (empty when the class has none).
  std::span<std::uint8_t> BlockBytes();

  // The bytes behind the record's buffer slot. A loaded buffer stays after
  // DoPortCommunication (no address of it reaches the port) and is saved as
  // loaded.
  std::vector<std::uint8_t> m_Buffer;

 protected:
  CStrObParameterRecord(const kvx::DeviceBlockRow& row, std::span<const kvx::ParameterField> fields);
  std::optional<int> Prepare(kvx::DevicePortBlock& out) override;

 private:
  std::span<const kvx::ParameterField> fields_;
  std::map<std::size_t, int> ints_;
  std::map<std::size_t, CStringW> texts_;
  std::vector<std::uint8_t> block_;
};
