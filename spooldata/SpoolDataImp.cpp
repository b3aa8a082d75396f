// The container's common parts: construction and destruction, the current
// file, error recording and texts. Writing is in SpoolDataWriter.cpp, reading
// in SpoolDataReader.cpp.
#include "spooldata/SpoolDataImp.h"

#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>

#include "spooldata/SectionIterators.h"
#include "spooldata/StrObSequences.h"
#include "spooldata/WriteByteStreamImp.h"

#include <stdexcept>

namespace {
// Windows' MAX_PATH: longer names fail with a bad-path cause there.
constexpr int kLongPath = 260;
}  // namespace

CSpoolData* CreateSpoolData() { return new CSpoolDataImp(); }

CSpoolDataImp::CSpoolDataImp() = default;

// Close also runs from the destructor, so a container that was never closed still flushes and
// releases its files.
CSpoolDataImp::~CSpoolDataImp() { Close(); }

void CSpoolDataImp::Close() {
  // The handed-out objects refer to the container; they go first.
  m_pSequenceWriter.reset();
  m_pWriteStream.reset();
  m_pSectionReadStream.reset();
  m_pSectionInfo.reset();
  m_pIterator.reset();
  // Bytes written after the last header (an item after the last section)
  // still belong in the file.
  try {
    // A file error is swallowed here because Close also runs in the destructor, which must not
    // throw.
    FlushAll();
  } catch (const CFileException&) {
  }
  // m_pCurrentFile points at one of the two owned files, so it is cleared before they are
  // destroyed.
  m_pCurrentFile = nullptr;
  m_pPartFile.reset();
  m_pMainFile.reset();
}

void CSpoolDataImp::FlushAll() {
  if (m_pPartFile) m_pPartFile->Flush();
  if (m_pMainFile) m_pMainFile->Flush();
}

CStringW CSpoolDataImp::PartPath(std::uint64_t part) const {
  if (part == 0) return m_strPath;
  CStringW path;
  path.Format(L"%s#%u", m_strPath.GetString(), static_cast<unsigned int>(part));
  return path;
}

// ---- The current file --------------------------------------------------------

std::size_t CSpoolDataImp::ReadCurrent(void* buffer, std::size_t count) {
  // Reading is the only current-file helper that throws without a current file; the writes, seek
  // and patch do nothing, and the position reads as 0.
  if (!m_pCurrentFile) throw std::logic_error("no current file");
  return m_pCurrentFile->Read(buffer, count);
}

void CSpoolDataImp::WriteCurrent(const void* data, std::size_t count) {
  if (m_pCurrentFile) m_pCurrentFile->Write(data, count);
}

void CSpoolDataImp::WriteCurrentFromFile(int source, std::uint64_t offset, std::uint64_t length) {
  if (m_pCurrentFile) m_pCurrentFile->WriteFromFile(source, offset, length);
}

std::uint64_t CSpoolDataImp::CurrentPosition() const { return m_pCurrentFile ? m_pCurrentFile->Position() : 0; }

bool CSpoolDataImp::CurrentFileHolds(std::uint64_t end) { return m_pCurrentFile && m_pCurrentFile->Holds(end); }

void CSpoolDataImp::SeekCurrent(std::uint64_t position) {
  if (m_pCurrentFile) m_pCurrentFile->Seek(position);
}

void CSpoolDataImp::PatchCurrent(std::uint64_t position, const void* data, std::size_t count) {
  if (m_pCurrentFile) m_pCurrentFile->WriteAt(position, data, count);
}

// ---- Errors --------------------------------------------------------------------

int CSpoolDataImp::SetError(int error) {
  m_nError = error;
  return error;
}

int CSpoolDataImp::RecordFileError(const CFileException& error) {
  // A file exception with cause none is still recorded as genericException, so m_nError is nonzero
  // after any file failure.
  m_nError = error.m_cause != CFileException::none ? error.m_cause : CFileException::genericException;
  m_nOsError = error.m_lOsError;
  return m_nError;
}

void CSpoolDataImp::FailNotEnoughData(int line) {
  // Set before GetErrorText is called, so the thrown text reads "not enough data" with the file
  // name.
  SetError(SPOOLDATA_ERR_NOT_ENOUGH_DATA);
  ThrowStringException(GetErrorText() + L" in " + CodeLineInfo(line, L"SpoolDataImp"));
}

int CSpoolDataImp::GetError() { return m_nError; }

int CSpoolDataImp::GetOsError() { return m_nOsError; }

CStringW CSpoolDataImp::GetErrorText() {
  // The file named is the current file when it is open, else the open main file, else the path
  // given to Create or Open.
  CStringW fileName;
  if (m_pCurrentFile && m_pCurrentFile->IsOpen()) {
    fileName = m_pCurrentFile->GetFilePath();
  } else if (m_pMainFile && m_pMainFile->IsOpen()) {
    fileName = m_pMainFile->GetFilePath();
  } else {
    fileName = m_strPath;
  }

  CStringW text = L"SpoolData: ";
  // Codes 1 to 1000 are taken as CFileException causes, as RecordFileError stores them; any other
  // code takes the switch below.
  if (m_nError >= 1 && m_nError <= 1000) {
    // A bad-path cause on a name of 260 or more characters gets a text asking to shorten the path,
    // followed by the name on its own line.
    if (m_nError == CFileException::badPath && fileName.GetLength() >= kLongPath) {
      text += L"Spool file name is too long. Shorten spool folder path or choose shorter job names.";
      text += L"\r\n";
      text += fileName;
    } else {
      // Other causes are rebuilt as a file exception from the stored cause and OS error, so the
      // platform message names the file.
      const CFileException error(m_nError, m_nOsError, fileName);
      text += GetFileExceptionMessageString(&error);
    }
    return text;
  }
  text += fileName;
  text += L" ";
  switch (m_nError) {
    case SPOOLDATA_ERR_INVALID_FORMAT:
      text += L"invalid file format";
      break;
    case SPOOLDATA_ERR_INVALID_VERSION:
      text += L"invalid file version";
      break;
    case SPOOLDATA_ERR_NOT_ENOUGH_DATA:
      text += L"not enough data";
      break;
    case SPOOLDATA_ERR_INVALID_STATE:
      text += L"operation not allowed in this state";
      break;
    // Also covers 0: a container with no error yields the file name followed by "unknown error".
    default:
      text += L"unknown error";
      break;
  }
  return text;
}

// ---- Iterators ---------------------------------------------------------------

IReadSectionIterator* CSpoolDataImp::CreateSectionIterator(int startMode, int stopMode) {
  // Only one iterator exists at a time: creating another destroys the previous one, so a pointer
  // returned earlier must not be used after this call.
  m_pIterator.reset();
  m_pIterator = std::make_unique<CReadSectionIterator>(this, startMode, stopMode);
  return m_pIterator.get();
}

// Shares the single iterator slot with the forward iterator, so it replaces either kind.
IReadSectionIterator* CSpoolDataImp::CreateSectionIteratorReverse(int startMode, int stopMode) {
  m_pIterator.reset();
  m_pIterator = std::make_unique<CReadSectionIteratorReverse>(this, startMode, stopMode);
  return m_pIterator.get();
}
