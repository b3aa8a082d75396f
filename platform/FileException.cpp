// CFileException: errno to cause, and the readable message.
#include <kvxspooldata/platform/File.h>

#include <cerrno>
#include <cstring>

namespace {

// One sentence per cause; %s is the file name.
const wchar_t* CauseSentence(int cause) {
  // GetErrorMessage fills the %s with the file name, so each sentence has to keep exactly one %s.
  switch (cause) {
    case CFileException::none: return L"No error occurred on %s.";
    case CFileException::fileNotFound: return L"%s was not found.";
    case CFileException::badPath: return L"%s contains an invalid path.";
    case CFileException::tooManyOpenFiles: return L"%s could not be opened because there are too many open files.";
    case CFileException::accessDenied: return L"Access to %s was denied.";
    case CFileException::invalidFile: return L"An invalid file handle was used with %s.";
    case CFileException::removeCurrentDir: return L"%s could not be removed because it is the current directory.";
    case CFileException::directoryFull: return L"%s could not be created because the directory is full.";
    case CFileException::badSeek: return L"Seeking in %s failed.";
    case CFileException::hardIO: return L"A hardware I/O error occurred while accessing %s.";
    case CFileException::sharingViolation: return L"A sharing violation occurred while accessing %s.";
    case CFileException::lockViolation: return L"A locking violation occurred while accessing %s.";
    case CFileException::diskFull: return L"The disk is full while accessing %s.";
    case CFileException::endOfFile: return L"An attempt was made to access %s past its end.";
    // Every cause not listed above, genericException included, gets this generic sentence.
    default: return L"An unexpected error occurred while accessing %s.";
  }
}

}  // namespace

// For example ENOTDIR gives badPath, EROFS gives accessDenied and EFBIG gives diskFull; an
// unlisted error such as EAGAIN gives genericException. CFile's IoCause turns EINVAL into
// genericException before this mapping is reached.
int CFileException::OsErrorToCause(int osError) {
  switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    case EIO: return hardIO;
    default: return genericException;
  }
}

CStringW CFileException::GetErrorMessage() const {
  // An exception without a file name still yields a full sentence, such as "an unnamed file was
  // not found."
  const CStringW name = m_strFileName.IsEmpty() ? CStringW(L"an unnamed file") : m_strFileName;
  CStringW message;
  message.Format(CauseSentence(m_cause), name.GetString());
  // The system's text is added only for a nonzero error, so an endOfFile thrown with 0 gives the
  // sentence alone.
  if (m_lOsError != 0) {
    char buffer[256];
    // The GNU strerror_r returns the text, which need not be in buffer.
    const char* text = ::strerror_r(m_lOsError, buffer, sizeof buffer);
    message.AppendFormat(L" (%S)", text);
  }
  return message;
}

const char* CFileException::what() const noexcept {
  try {
    // The text is rebuilt on each call and kept in what_, so the returned pointer stays valid
    // until the next call or until the exception is destroyed.
    what_ = kvx::WideToUtf8(GetErrorMessage().view());
  } catch (...) {
    // Any failure while building the message falls back to a fixed text, so what() keeps its
    // noexcept promise.
    return "file error";
  }
  return what_.c_str();
}
