// The RIP's temporary folder and the temporary files made in it.
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/FileSysCalls.h>
#include <kvxspooldata/platform/Host.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <random>
#include <string>

namespace kvx {
namespace {

// Windows' MAX_PATH: the size of the buffer GetTempFileNameW fills.
constexpr size_t kMaxPath = 260;
// Each attempt draws a fresh random number. After this many collisions, creation gives up.
constexpr int kCreateAttempts = 1000;

struct TempFolderSetting {
  std::mutex mutex;
  CStringW folder;
};

TempFolderSetting& Setting() {
  static TempFolderSetting setting;
  return setting;
}

// A slash is added only when missing, so "/var/tmp" becomes "/var/tmp/". An empty folder stays
// empty, and the names are then relative to the working directory.
CStringW WithTrailingSlash(CStringW folder) {
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'/') folder += L'/';
  return folder;
}

// A nonzero random number for a file name.
UINT UniqueNumber() {
  static std::mutex mutex;
  static std::mt19937 random(std::random_device{}());
  std::lock_guard<std::mutex> lock(mutex);
  UINT number;
  do {
    number = static_cast<UINT>(random());
  } while (number == 0);
  return number;
}

CStringW TempFileName(const CStringW& folder, const wchar_t* prefix, UINT number) {
  CStringW path;
  // The number is printed in uppercase hex. For example, folder "/tmp", prefix "kvx" and number
  // 255 give "/tmp/kvxFF.tmp".
  path.Format(L"%s%s%X.tmp", WithTrailingSlash(folder).GetString(), prefix ? prefix : L"", number);
  return path;
}

// Creates a new empty file with a name no other file has, readable and
// writable by its owner only; *number receives the number in its name.
CStringW CreateUniqueFile(const CStringW& folder, const wchar_t* prefix, UINT* number) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const UINT candidate = UniqueNumber();
    const CStringW path = TempFileName(folder, prefix, candidate);
    const std::string native = WideToUtf8(path.view());
    // O_EXCL makes the open fail when the name already exists, so two callers can never both claim
    // one name.
    const int fd = SysCalls().open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      // Only the name is kept. The file is closed while still empty, and whoever uses the path
      // opens it again.
      SysCalls().close(fd);
      if (number) *number = candidate;
      return path;
    }
    const int osError = errno;
    // A name that is taken, or an interrupted call, retries with a new number. Any other error
    // ends at once as a CFileException for that path.
    if (osError == EEXIST || osError == EINTR) continue;
    throw CFileException(CFileException::OsErrorToCause(osError), osError, path);
  }
  // Every attempt hit an existing name.
  throw CFileException(CFileException::genericException, EEXIST, WithTrailingSlash(folder));
}

}  // namespace

CStringW TempFolder() {
  {
    TempFolderSetting& setting = Setting();
    std::lock_guard<std::mutex> lock(setting.mutex);
    // An explicit setting wins, then TMPDIR, then "/tmp/". Every result ends with a slash.
    if (!setting.folder.IsEmpty()) return WithTrailingSlash(setting.folder);
  }
  const char* environment = std::getenv("TMPDIR");
  if (environment && *environment) return WithTrailingSlash(CStringW(environment));
  return CStringW(L"/tmp/");
}

void SetTempFolder(const CStringW& folder) {
  TempFolderSetting& setting = Setting();
  std::lock_guard<std::mutex> lock(setting.mutex);
  // Setting an empty folder sends TempFolder back to TMPDIR or "/tmp/".
  setting.folder = folder;
}

CStringW CreateTempFile(const CStringW& folder, const CStringW& prefix) {
  // The file exists on return, and the caller is responsible for deleting it.
  return CreateUniqueFile(folder, prefix.GetString(), nullptr);
}

}  // namespace kvx

DWORD GetOVTempPath(DWORD size, wchar_t* buffer) {
  const CStringW folder = kvx::TempFolder();
  const auto length = static_cast<DWORD>(folder.GetLength());
  // When the buffer is null or too small, the size needed including the terminator is returned:
  // "/tmp/" needs 6. On success the length without the terminator comes back: 5.
  if (!buffer || size <= length) return length + 1;
  std::wmemcpy(buffer, folder.GetString(), length);
  buffer[length] = L'\0';
  return length;
}

UINT GetTempFileNameW(const wchar_t* folder, const wchar_t* prefix, UINT unique, wchar_t* tempFileName) {
  if (!folder || !tempFileName) {
    errno = EINVAL;
    return 0;
  }
  CStringW path;
  UINT number = unique;
  if (unique != 0) {
    // As on Windows: only the name is made; the caller creates the file.
    path = kvx::TempFileName(folder, prefix, unique);
  } else {
    try {
      path = kvx::CreateUniqueFile(folder, prefix, &number);
    } catch (const CFileException& error) {
      // The OS error behind the failure reaches the caller through errno.
      errno = error.m_lOsError;
      return 0;
    }
  }
  const auto length = static_cast<size_t>(path.GetLength());
  // A path too long for a MAX_PATH buffer is rejected. Any file this call created is deleted
  // first, so no stray file is left behind.
  if (length >= kvx::kMaxPath) {
    if (unique == 0) DeleteFileW(path.GetString());
    errno = ENAMETOOLONG;
    return 0;
  }
  std::wmemcpy(tempFileName, path.GetString(), length);
  tempFileName[length] = L'\0';
  return number;
}

BOOL DeleteFileW(const wchar_t* path) {
  if (!path || !*path) return FALSE;
  const std::string native = kvx::WideToUtf8(path);
  // Only a successful unlink gives TRUE. On failure, unlink's errno is left for the caller.
  return kvx::SysCalls().unlink(native.c_str()) == 0 ? TRUE : FALSE;
}
