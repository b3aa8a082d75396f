/*
 * Appends bytes to the container's current file and keeps m_nWritten, the count GetSize returns;
 * both methods do nothing without a current file.
 */
#include "spooldata/WriteByteStreamImp.h"

#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>

#include "spooldata/SpoolDataImp.h"

#include <cerrno>
#include <limits>

void CWriteByteStreamImp::WriteBytes(const void* data, unsigned int count) {
  if (!m_pContainer->HasCurrentFile()) return;
  try {
    m_pContainer->WriteCurrent(data, count);
  } catch (const CFileException& error) {
    m_pContainer->RecordFileError(error);
    ThrowStringException(&error, __LINE__, L"SpoolDataImp");
  } catch (...) {
    ThrowStringException(CStringW(L"Unknown Exception in ") + CodeLineInfo(__LINE__, L"SpoolDataImp"));
  }
  // Counted only after the write succeeds, since a failure leaves by a throw above.
  m_nWritten += count;
}

void CWriteByteStreamImp::WriteFromFile(int source, std::uint64_t offset, std::uint64_t length) {
  if (!m_pContainer->HasCurrentFile() || length == 0) return;
  // Written as max minus the count so far so the sum cannot overflow: with 100 already written, at
  // most max − 100 more bytes are accepted.
  if (length > std::numeric_limits<unsigned int>::max() - m_nWritten) {
    throw CFileException(CFileException::diskFull, EFBIG);
  }
  m_pContainer->WriteCurrentFromFile(source, offset, length);
  m_nWritten += static_cast<unsigned int>(length);
}
