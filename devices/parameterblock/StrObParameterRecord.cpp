// The parameter-record objects: their fields from the class's table, and the
// record handed to the port built from the same table.
#include <kvxspooldata/devices/parameterblock/StrObParameterRecord.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CStrObParameterRecord, CStrObDeviceBlock)

using Kind = kvx::ParameterField::Kind;

// fields_ refers to the caller's table without copying it, so the table must outlive the object;
// each int starts at 0, each text starts empty, and the block starts as zeros at the kBlock
// field's size.
CStrObParameterRecord::CStrObParameterRecord(const kvx::DeviceBlockRow& row,
                                             std::span<const kvx::ParameterField> fields)
    : CStrObDeviceBlock(row), fields_(fields) {
  for (const kvx::ParameterField& field : fields_) {
    if (field.kind == Kind::kInt) ints_[field.offset] = 0;
    if (field.kind == Kind::kText) texts_[field.offset];
    if (field.kind == Kind::kBlock) block_.assign(field.size, 0);
  }
}

// at throws std::out_of_range for an offset that the table does not list.
int& CStrObParameterRecord::IntAt(std::size_t offset) { return ints_.at(offset); }

CStringW& CStrObParameterRecord::TextAt(std::size_t offset) { return texts_.at(offset); }

std::span<std::uint8_t> CStrObParameterRecord::BlockBytes() { return block_; }

void CStrObParameterRecord::DescribeFields(kvx::RecordVisitor& visitor) {
  // Table order is the stored order, not offset order: Amica lists 72 before 64, so reordering a
  // table changes the record format.
  for (const kvx::ParameterField& field : fields_) {
    switch (field.kind) {
      case Kind::kInt: visitor.Field(field.name, ints_.at(field.offset), field.since); break;
      case Kind::kBlock: visitor.Block(field.name, block_.data(), block_.size(), field.since); break;
      case Kind::kBufferLength: visitor.ByteCount(field.name, m_Buffer, field.since); break;
      case Kind::kBuffer: visitor.ByteRun(field.name, m_Buffer, static_cast<int>(m_Buffer.size()), field.since); break;
      case Kind::kText: visitor.Field(field.name, texts_.at(field.offset), field.since); break;
    }
  }
}

std::optional<int> CStrObParameterRecord::Prepare(kvx::DevicePortBlock& out) {
  // Address slots, padding and gaps: zeros.
  out.bytes.assign(Row().recordSize, 0);
  for (const kvx::ParameterField& field : fields_) {
    switch (field.kind) {
      case Kind::kInt: kvx::SetBlockInt(out.bytes, field.offset, ints_.at(field.offset)); break;
      case Kind::kBlock:
        // This copy relies on the field's offset plus the block size fitting within recordSize.
        std::copy(block_.begin(), block_.end(), out.bytes.begin() + static_cast<std::ptrdiff_t>(field.offset));
        break;
      case Kind::kBufferLength: kvx::SetBlockInt(out.bytes, field.offset, static_cast<int>(m_Buffer.size())); break;
      case Kind::kBuffer:
      case Kind::kText: break;
    }
  }
  return std::nullopt;
}
