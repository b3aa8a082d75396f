// Amica printers: the record's fields in their stored order, and the record
// the maker's driver gets.
#include <kvxspooldata/devices/parameterblock/StrObAmica.h>

IMPLEMENT_SERIAL(CStrObAmica, CStrObParameterRecord, 2)

namespace {

using Kind = kvx::ParameterField::Kind;

constexpr kvx::DeviceBlockRow kRow{
    .version = CStrObAmica::VERSION, .deviceKind = 0, .recordSize = CStrObAmica::kRecordSize, .resultBit0 = true};

// Offsets 88 to 99 and 104 to 111 are gaps; 44 is the buffer's address slot
// (8 bytes) and 120 the text's.
constexpr kvx::ParameterField kFields[] = {
    {Kind::kInt, 0, "m_nInt0"},        {Kind::kInt, 4, "m_nInt4"},         {Kind::kInt, 8, "m_nInt8"},
    {Kind::kInt, 12, "m_nInt12"},      {Kind::kInt, 16, "m_nInt16"},       {Kind::kInt, 20, "m_nInt20"},
    {Kind::kInt, 24, "m_nInt24"},      {Kind::kInt, 28, "m_nInt28"},       {Kind::kBufferLength, 32, "m_nBufferLength"},
    {Kind::kInt, 36, "m_nInt36"},      {Kind::kInt, 40, "m_nInt40"},       {Kind::kBuffer, 44, "m_Buffer"},
    {Kind::kInt, 52, "m_nInt52"},      {Kind::kInt, 56, "m_nInt56"},       {Kind::kInt, 60, "m_nInt60"},
    {Kind::kInt, 72, "m_nInt72"},      {Kind::kInt, 64, "m_nInt64", 2},    {Kind::kInt, 68, "m_nInt68", 2},
    {Kind::kInt, 76, "m_nInt76", 2},   {Kind::kInt, 80, "m_nInt80", 2},    {Kind::kInt, 84, "m_nInt84", 2},
    {Kind::kInt, 100, "m_nInt100", 2}, {Kind::kInt, 128, "m_nInt128"},     {Kind::kInt, 112, "m_nInt112"},
    {Kind::kInt, 132, "m_nInt132"},    {Kind::kText, 120, "m_strText120"},
};

}  // namespace

CStrObAmica::CStrObAmica() : CStrObParameterRecord(kRow, kFields) {}
