// Amica2 printers: the record's fields in their stored order, and the record
// the maker's driver gets.
#include <kvxspooldata/devices/parameterblock/StrObAmica2.h>

IMPLEMENT_SERIAL(CStrObAmica2, CStrObParameterRecord, 1)

namespace {

using Kind = kvx::ParameterField::Kind;

constexpr kvx::DeviceBlockRow kRow{
    .version = CStrObAmica2::VERSION, .deviceKind = 0, .recordSize = CStrObAmica2::kRecordSize, .resultBit0 = true};

// Offsets 344 to 355 and 360 to 375 are gaps; 300 is the buffer's address
// slot (8 bytes), 376 and 392 the texts'.
constexpr kvx::ParameterField kFields[] = {
    {Kind::kBlock, 0, "m_Block", kvx::kEveryVersion, 256},
    {Kind::kInt, 256, "m_nInt256"},
    {Kind::kInt, 260, "m_nInt260"},
    {Kind::kInt, 264, "m_nInt264"},
    {Kind::kInt, 268, "m_nInt268"},
    {Kind::kInt, 272, "m_nInt272"},
    {Kind::kInt, 276, "m_nInt276"},
    {Kind::kInt, 280, "m_nInt280"},
    {Kind::kInt, 284, "m_nInt284"},
    {Kind::kBufferLength, 288, "m_nBufferLength"},
    {Kind::kInt, 292, "m_nInt292"},
    {Kind::kInt, 296, "m_nInt296"},
    {Kind::kBuffer, 300, "m_Buffer"},
    {Kind::kInt, 308, "m_nInt308"},
    {Kind::kInt, 312, "m_nInt312"},
    {Kind::kInt, 316, "m_nInt316"},
    {Kind::kInt, 328, "m_nInt328"},
    {Kind::kInt, 320, "m_nInt320"},
    {Kind::kInt, 324, "m_nInt324"},
    {Kind::kInt, 332, "m_nInt332"},
    {Kind::kInt, 336, "m_nInt336"},
    {Kind::kInt, 340, "m_nInt340"},
    {Kind::kInt, 356, "m_nInt356"},
    {Kind::kInt, 384, "m_nInt384"},
    {Kind::kInt, 388, "m_nInt388"},
    {Kind::kText, 376, "m_strText376"},
    {Kind::kText, 392, "m_strText392"},
};

}  // namespace

CStrObAmica2::CStrObAmica2() : CStrObParameterRecord(kRow, kFields) {}
