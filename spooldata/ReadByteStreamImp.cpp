// The read stream over one section's data or one object record: it reads at
// the container's current file position, wherever that stands.
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/SpoolData.h>

#include "spooldata/SpoolDataImp.h"

// Records the container's current part at construction, so that SeekTo can return to that part
// after other reads have switched parts.
CReadByteStreamImp::CReadByteStreamImp(CSpoolDataImp* container, unsigned int size, std::uint64_t start)
    : m_pContainer(container), m_nSize(size), m_nStart(start), m_nPart(container->CurrentPart()) {}

unsigned int CReadByteStreamImp::ReadBytes(void* buffer, unsigned int count) {
  // Without an open current file there is no position to read from, so this throws rather than
  // returning zero.
  if (!m_pContainer->HasCurrentFile()) {
    ThrowStringException(CStringW(L"Unknown Exception in ") + CodeLineInfo(__LINE__, L"SpoolDataImp"));
  }
  // Reads wherever the container's file position now stands. A file error is first recorded on the
  // container and then rethrown as a string exception, and any other exception becomes a generic
  // one.
  try {
    return static_cast<unsigned int>(m_pContainer->ReadCurrent(buffer, count));
  } catch (const CFileException& error) {
    m_pContainer->RecordFileError(error);
    ThrowStringException(&error, __LINE__, L"SpoolDataImp");
  } catch (...) {
    ThrowStringException(CStringW(L"Unknown Exception in ") + CodeLineInfo(__LINE__, L"SpoolDataImp"));
  }
}

// Counts from the current position to the end of this stream's range, m_nStart plus m_nSize. A
// position past that end, or no current file, gives 0. For example, start 100, size 20 and
// position 112 leave 8 bytes.
std::uint64_t CReadByteStreamImp::BytesLeft() {
  if (!m_pContainer->HasCurrentFile()) return 0;
  const std::uint64_t end = m_nStart + m_nSize;
  const std::uint64_t position = m_pContainer->CurrentPosition();
  return position < end ? end - position : 0;
}

// The wanted count is dropped; the container reports the failure with its own line information.
void CReadByteStreamImp::FailNotEnoughData(std::uint64_t) { m_pContainer->FailNotEnoughData(__LINE__); }

std::uint64_t CReadByteStreamImp::CurrentPosition() {
  if (!m_pContainer->HasCurrentFile()) {
    ThrowStringException(CStringW(L"Unknown Exception in ") + CodeLineInfo(__LINE__, L"SpoolDataImp"));
  }
  return m_pContainer->CurrentPosition();
}

void CReadByteStreamImp::SeekTo(std::uint64_t position) {
  if (!m_pContainer->HasCurrentFile()) {
    ThrowStringException(CStringW(L"Unknown Exception in ") + CodeLineInfo(__LINE__, L"SpoolDataImp"));
  }
  try {
    // Switches back to the part this stream was created on before seeking, because the position is
    // taken within that part's file.
    m_pContainer->SelectReadPart(m_nPart);
  } catch (const CFileException& error) {
    m_pContainer->RecordFileError(error);
    ThrowStringException(&error, __LINE__, L"SpoolDataImp");
  }
  m_pContainer->SeekCurrent(position);
}
