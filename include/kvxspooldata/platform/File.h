// Files: the operations of a Windows file object that the spool container
// needs, on POSIX descriptors, with byte-range locks that exclude other
// processes. Every system call goes through kvx::FileSysCalls so that tests
// can make any of them fail (see FileSysCalls.h).
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/FileSystemKind.h>
#include <kvxspooldata/platform/WinTypes.h>

#include <exception>

// A file error. m_cause is one of the Cause numbers (stable: the container
// reports them as its error codes), m_lOsError the errno behind it.
class CFileException : public std::exception {
 public:
  enum Cause {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  CFileException() = default;
  CFileException(int cause, int osError, const CStringW& fileName = CStringW())
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

  // The cause that an errno value stands for.
  static int OsErrorToCause(int osError);

  // A readable one-line message naming the file and the cause.
  CStringW GetErrorMessage() const;
  const char* what() const noexcept override;

  int m_cause = none;
  int m_lOsError = 0;
  CStringW m_strFileName;

 private:
  mutable std::string what_;
};

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens or throws CFileException.
  CFile(const wchar_t* path, UINT flags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  virtual ~CFile();

  // Returns FALSE on failure and fills *error when it is given.
  // Share flags are accepted for the callers' sake; POSIX has no share modes,
  // so exclusion between processes is done with LockRange only.
  virtual BOOL Open(const wchar_t* path, UINT flags, CFileException* error = nullptr);
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();

  // The following throw CFileException on failure.
  virtual UINT Read(void* buffer, UINT count);  // fewer bytes at end of file
  virtual void Write(const void* data, UINT count);  // all or throw
  // Writes two blocks one after the other at the position, with one system
  // call where the system takes them at once; all or throw.
  virtual void WriteGather(const void* first, UINT firstCount, const void* second, UINT secondCount);
  // Writes count bytes of the open file descriptor source, from its byte
  // sourceOffset on, at the position, which then moves past them. The kernel
  // copies them (copy_file_range) where it can; where it cannot (another
  // file system, an old kernel, a file system without the call) they go
  // through a buffer. All or throw: a source that ends early throws with
  // cause endOfFile, after the bytes that were there.
  void CopyFrom(int source, ULONGLONG sourceOffset, ULONGLONG count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  virtual void Flush();
  // Makes the file's data (not every attribute) durable, fdatasync: on a
  // network file system the bytes are on the server afterwards.
  virtual void FlushData();

  // For a file that other hosts write through a network file system, before
  // a look at bytes they may have changed: asks the server for the file's
  // attributes (its length among them) and drops this host's cached pages of
  // it, so the next reads fetch what the server holds now. Returns false,
  // and changes nothing, when the file's name now names another file (it was
  // deleted and written again): the caller opens the name again. A name that
  // is gone for the moment keeps the open file. Throws CFileException.
  bool Refresh();
  // The same for the open file only, whatever its name names now.
  void RefreshOpenFile();
  // The kind of file system the open file lives on (see FileSystemKind.h).
  kvx::FileSystemKind GetFileSystemKind() const;

  // Byte-range locks held by this open file. A range held through another
  // open of the same file, in this process or another, makes LockRange throw
  // with cause lockViolation at once (it does not wait). A file opened only
  // for reading takes a shared lock: it excludes the locks of files opened
  // for writing, but not those of other read-only opens. An empty range
  // (count 0) locks nothing.
  virtual void LockRange(ULONGLONG position, ULONGLONG count);
  virtual void UnlockRange(ULONGLONG position, ULONGLONG count);

  bool IsOpen() const { return fd_ >= 0; }
  CStringW GetFilePath() const { return path_; }
  CStringW GetFileName() const;

  static void Remove(const wchar_t* path);  // throws CFileException
  static bool Exists(const wchar_t* path);

 private:
  void CheckOpen() const;
  void DropCachedPages();
  void SetLock(ULONGLONG position, ULONGLONG count, int type);
  [[noreturn]] void ThrowErrno(int osError) const;
  [[noreturn]] void ThrowCause(int cause, int osError) const;

  int fd_ = -1;
  bool writable_ = false;  // opened for writing: locks are exclusive
  ULONGLONG position_ = 0;
  CStringW path_;
};
