// An object whose content is the rest of its record: opaque bytes that the
// producer appended after the class name.
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>

IMPLEMENT_SERIAL(CStrObByteStream, CStrOb, 0)

CStrObByteStream::~CStrObByteStream() { delete m_pStream; }

void CStrObByteStream::Save(CWriteByteStream* stream) { WriteString(stream, GetRuntimeClass()->m_lpszClassName); }

void CStrObByteStream::Load(CReadByteStream* stream) {
  // Only a record stream of a spool container knows where the record lies.
  auto* record = dynamic_cast<CReadByteStreamImp*>(stream);
  if (!record) ThrowStringException(CStringW(L"CStrObByteStream FileFormat Error in ") + CodeLineInfo(__LINE__, L"StrObString"));
  const std::uint64_t position = record->CurrentPosition();
  const std::uint64_t consumed = position - record->GetStart();
  if (position < record->GetStart() || consumed > record->GetSize()) {
    ThrowStringException(CStringW(L"CStrObByteStream FileFormat Error in ") + CodeLineInfo(__LINE__, L"StrObString"));
  }
  delete m_pStream;
  m_pStream = nullptr;
  m_pStream = new CReadByteStreamImp(record->GetContainer(), record->GetSize() - static_cast<unsigned int>(consumed),
                                     position);
}

void CStrObByteStream::GetReadByteStream(CReadByteStream*& out) {
  if (!m_pStream) {
    out = nullptr;
    return;
  }
  m_pStream->SeekTo(m_pStream->GetStart());
  out = m_pStream;
}
