// CFile on a POSIX descriptor. The object keeps the file position itself and
// reads and writes with pread/pwrite, so the descriptor's own offset is never
// used. Every system call goes through kvx::SysCalls(), where tests can make
// any of them fail.
//
// Byte-range locks are open-file-description locks (F_OFD_SETLK), not the
// classic POSIX record locks (F_SETLK). Classic locks belong to the process:
// a second open of the same file in the same process does not conflict with
// them, and closing ANY descriptor of the file in the process silently drops
// all of the process's locks on it, including those taken through other
// descriptors. The spool container opens the same file more than once (main
// file, part files, readers and writers in one process during tests and in
// hosts that read a job while writing it), so classic locks would neither
// exclude nor survive. An OFD lock belongs to the open file description made
// by one open(): it conflicts with locks of every other open, in this process
// or another, and it is released only when that description is closed (or
// explicitly unlocked). That is the behaviour of a Windows file lock.
//
// A file opened for writing takes exclusive (write) locks. A file opened only
// for reading cannot take a write lock, so it takes a shared (read) lock:
// it excludes every writer's lock on the range, while two readers may hold
// the range together, which is all that readers of a spool header need.
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/FileSysCalls.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr ULONGLONG kMaxOffset = static_cast<ULONGLONG>(std::numeric_limits<off_t>::max());
// The most that one copy call is asked for, and the buffer of the copy that
// goes through user space.
constexpr ULONGLONG kMaxCopyCall = 1ull << 30;
constexpr std::size_t kCopyBufferSize = 1 << 20;

// The errors with which copy_file_range says that it cannot copy between
// these two files at all (as opposed to a failing device or a full disk).
bool KernelCopyUnavailable(int osError) {
  return osError == EXDEV || osError == EINVAL || osError == ENOSYS || osError == EOPNOTSUPP ||
         osError == EBADF || osError == EPERM || osError == ETXTBSY;
}

// The cause of a failed read, write, truncate or sync. EINVAL means a bad
// argument here, not a bad path.
int IoCause(int osError) {
  return osError == EINVAL ? static_cast<int>(CFileException::genericException)
                           : CFileException::OsErrorToCause(osError);
}

// Calls call() again while it fails with EINTR; returns its last result.
template <class Call>
int RetryInterrupted(Call call) {
  int result;
  do {
    result = call();
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

CFile::CFile(const wchar_t* path, UINT flags) {
  CFileException error;
  if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile() { CFile::Abort(); }

BOOL CFile::Open(const wchar_t* path, UINT flags, CFileException* error) {
  if (IsOpen()) Abort();
  position_ = 0;
  path_ = path;
  if (path_.IsEmpty()) {
    if (error) *error = CFileException(CFileException::badPath, ENOENT, path_);
    return FALSE;
  }
  int openFlags = O_CLOEXEC;
  switch (flags & 0x3) {
    case modeRead: openFlags |= O_RDONLY; break;
    case modeWrite: openFlags |= O_WRONLY; break;
    default: openFlags |= O_RDWR; break;
  }
  if (flags & modeCreate) {
    openFlags |= O_CREAT;
    if (!(flags & modeNoTruncate)) openFlags |= O_TRUNC;
  }
  const std::string native = kvx::WideToUtf8(path_.view());
  int fd;
  do {
    fd = kvx::SysCalls().open(native.c_str(), openFlags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int osError = errno;
    if (error) *error = CFileException(CFileException::OsErrorToCause(osError), osError, path_);
    return FALSE;
  }
  fd_ = fd;
  writable_ = (flags & 0x3) != modeRead;
  return TRUE;
}

void CFile::Close() {
  if (!IsOpen()) return;
  const int fd = fd_;
  fd_ = -1;
  position_ = 0;
  const CStringW name = path_;
  path_.Empty();
  // On Linux the descriptor is gone even when close reports an error
  // (EINTR included), so it is never closed twice.
  if (kvx::SysCalls().close(fd) != 0 && errno != EINTR) {
    const int osError = errno;
    throw CFileException(IoCause(osError), osError, name);
  }
}

void CFile::Abort() {
  if (!IsOpen()) return;
  kvx::SysCalls().close(fd_);
  fd_ = -1;
  position_ = 0;
  path_.Empty();
}

UINT CFile::Read(void* buffer, UINT count) {
  CheckOpen();
  if (position_ >= kMaxOffset) return 0;
  if (count > kMaxOffset - position_) count = static_cast<UINT>(kMaxOffset - position_);
  auto* out = static_cast<char*>(buffer);
  UINT total = 0;
  while (total < count) {
    const ssize_t got =
        kvx::SysCalls().pread(fd_, out + total, count - total, static_cast<off_t>(position_ + total));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    if (got == 0) break;  // end of file
    total += static_cast<UINT>(got);
  }
  position_ += total;
  return total;
}

void CFile::Write(const void* data, UINT count) {
  CheckOpen();
  if (count == 0) return;
  if (count > kMaxOffset - position_) ThrowCause(CFileException::diskFull, EFBIG);
  const auto* in = static_cast<const char*>(data);
  UINT total = 0;
  while (total < count) {
    const ssize_t put =
        kvx::SysCalls().pwrite(fd_, in + total, count - total, static_cast<off_t>(position_ + total));
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    // A write that makes no progress and reports no error would loop for
    // ever; the file system has no room for the data.
    if (put == 0) ThrowCause(CFileException::diskFull, ENOSPC);
    total += static_cast<UINT>(put);
  }
  position_ += total;
}

void CFile::WriteGather(const void* first, UINT firstCount, const void* second, UINT secondCount) {
  CheckOpen();
  const ULONGLONG total = ULONGLONG{firstCount} + secondCount;
  if (total > kMaxOffset - position_) ThrowCause(CFileException::diskFull, EFBIG);
  iovec blocks[2] = {{const_cast<void*>(first), firstCount}, {const_cast<void*>(second), secondCount}};
  ssize_t put = -1;
  do {
    put = kvx::SysCalls().pwritev(fd_, blocks, 2, static_cast<off_t>(position_));
  } while (put < 0 && errno == EINTR);
  if (put < 0) ThrowErrno(errno);
  if (static_cast<ULONGLONG>(put) == total) {
    position_ += total;
    return;
  }
  // A partial write: the rest block by block.
  const ULONGLONG done = static_cast<ULONGLONG>(put);
  const ULONGLONG start = position_;
  if (done < firstCount) {
    position_ = start + done;
    Write(static_cast<const char*>(first) + done, static_cast<UINT>(firstCount - done));
    Write(second, secondCount);
  } else {
    position_ = start + done;
    Write(static_cast<const char*>(second) + (done - firstCount), static_cast<UINT>(total - done));
  }
}

void CFile::CopyFrom(int source, ULONGLONG sourceOffset, ULONGLONG count) {
  CheckOpen();
  if (count == 0) return;
  if (count > kMaxOffset - position_ || sourceOffset > kMaxOffset - count) {
    ThrowCause(CFileException::diskFull, EFBIG);
  }
  ULONGLONG done = 0;
  // In the kernel while it takes the bytes; a call that copies fewer than
  // asked is simply continued.
  while (done < count) {
    off_t in = static_cast<off_t>(sourceOffset + done);
    off_t out = static_cast<off_t>(position_ + done);
    const ssize_t copied = kvx::SysCalls().copy_file_range(source, &in, fd_, &out,
                                                           static_cast<size_t>(std::min(count - done, kMaxCopyCall)));
    if (copied > 0) {
      done += static_cast<ULONGLONG>(copied);
      continue;
    }
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0 && !KernelCopyUnavailable(errno)) ThrowErrno(errno);
    // The kernel cannot copy here, or it found no more bytes (which the
    // buffered copy then confirms, or finds them after all).
    break;
  }
  // The rest through a buffer.
  std::unique_ptr<char[]> buffer;
  while (done < count) {
    if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(kCopyBufferSize);
    const std::size_t want = static_cast<std::size_t>(std::min<ULONGLONG>(count - done, kCopyBufferSize));
    const ssize_t got = kvx::SysCalls().pread(source, buffer.get(), want, static_cast<off_t>(sourceOffset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    if (got == 0) {
      position_ += done;
      ThrowCause(CFileException::endOfFile, 0);
    }
    const ULONGLONG at = position_;
    position_ = at + done;
    Write(buffer.get(), static_cast<UINT>(got));
    position_ = at;
    done += static_cast<ULONGLONG>(got);
  }
  position_ += done;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  CheckOpen();
  LONGLONG base = 0;
  switch (from) {
    case begin: base = 0; break;
    case current: base = static_cast<LONGLONG>(position_); break;
    case end: base = static_cast<LONGLONG>(GetLength()); break;
    default: ThrowCause(CFileException::badSeek, EINVAL);
  }
  if (offset > 0 && base > std::numeric_limits<LONGLONG>::max() - offset) {
    ThrowCause(CFileException::badSeek, EOVERFLOW);
  }
  const LONGLONG target = base + offset;
  if (target < 0) ThrowCause(CFileException::badSeek, EINVAL);
  position_ = static_cast<ULONGLONG>(target);
  return position_;
}

ULONGLONG CFile::GetPosition() const {
  CheckOpen();
  return position_;
}

ULONGLONG CFile::GetLength() const {
  CheckOpen();
  const off_t size = kvx::SysCalls().file_size(fd_);
  if (size < 0) ThrowErrno(errno);
  return static_cast<ULONGLONG>(size);
}

// As on Windows, the position moves to the new end of the file.
void CFile::SetLength(ULONGLONG length) {
  CheckOpen();
  if (length > kMaxOffset) ThrowCause(CFileException::diskFull, EFBIG);
  int result;
  do {
    result = kvx::SysCalls().ftruncate(fd_, static_cast<off_t>(length));
  } while (result != 0 && errno == EINTR);
  if (result != 0) ThrowErrno(errno);
  position_ = length;
}

void CFile::Flush() {
  CheckOpen();
  if (RetryInterrupted([&] { return kvx::SysCalls().fsync(fd_); }) != 0) ThrowErrno(errno);
}

void CFile::FlushData() {
  CheckOpen();
  if (RetryInterrupted([&] { return kvx::SysCalls().fdatasync(fd_); }) != 0) ThrowErrno(errno);
}

// A forced statx goes to the server even where attributes are cached (FUSE's
// attribute timeout, NFS's attribute cache); the length it brings back is
// what later reads go by. By name first, so that a name that now names
// another file is noticed; the file's own identity comes from the attributes
// this host already holds, which the forced call by name has just refreshed
// when the name still names the same file.
bool CFile::Refresh() {
  CheckOpen();
  const std::string native = kvx::WideToUtf8(path_.view());
  struct statx byName {};
  struct statx own {};
  const int result = RetryInterrupted(
      [&] { return kvx::SysCalls().statx(AT_FDCWD, native.c_str(), AT_STATX_FORCE_SYNC, STATX_INO, &byName); });
  if (result == 0) {
    if (kvx::SysCalls().statx(fd_, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &own) != 0) ThrowErrno(errno);
    if (own.stx_ino != byName.stx_ino || own.stx_dev_major != byName.stx_dev_major ||
        own.stx_dev_minor != byName.stx_dev_minor) {
      return false;
    }
  } else if (errno == ESTALE) {
    // The name's cached entry points at a file the server no longer has.
    return false;
  } else if (errno == ENOENT) {
    // Deleted and not written again yet: the open file is all there is.
    RefreshOpenFile();
    return true;
  } else {
    ThrowErrno(errno);
  }
  DropCachedPages();
  return true;
}

void CFile::RefreshOpenFile() {
  CheckOpen();
  struct statx own {};
  if (RetryInterrupted([&] {
        return kvx::SysCalls().statx(fd_, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &own);
      }) != 0) {
    ThrowErrno(errno);
  }
  DropCachedPages();
}

// Pages that are dirty or in use stay; a reader's pages of a file that it
// only reads are neither.
void CFile::DropCachedPages() {
  const int advice = kvx::SysCalls().fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
  if (advice != 0) ThrowErrno(advice);
}

kvx::FileSystemKind CFile::GetFileSystemKind() const {
  CheckOpen();
  return kvx::FileSystemKindOfFile(fd_);
}

void CFile::LockRange(ULONGLONG position, ULONGLONG count) { SetLock(position, count, writable_ ? F_WRLCK : F_RDLCK); }

void CFile::UnlockRange(ULONGLONG position, ULONGLONG count) { SetLock(position, count, F_UNLCK); }

void CFile::SetLock(ULONGLONG position, ULONGLONG count, int type) {
  CheckOpen();
  // A length of 0 would mean "to the end of the file and beyond" to fcntl;
  // an empty range locks nothing.
  if (count == 0) return;
  if (position > kMaxOffset || count > kMaxOffset - position) ThrowCause(CFileException::genericException, EINVAL);
  struct flock lock {};
  lock.l_type = static_cast<short>(type);
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(position);
  lock.l_len = static_cast<off_t>(count);
  lock.l_pid = 0;  // required for OFD locks
  int result;
  do {
    result = kvx::SysCalls().fcntl_lock(fd_, F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int osError = errno;
    if (osError == EAGAIN || osError == EACCES) ThrowCause(CFileException::lockViolation, osError);
    ThrowErrno(osError);
  }
}

CStringW CFile::GetFileName() const {
  const int slash = path_.ReverseFind(L'/');
  return slash < 0 ? path_ : path_.Mid(slash + 1);
}

void CFile::Remove(const wchar_t* path) {
  const CStringW name(path);
  const std::string native = kvx::WideToUtf8(name.view());
  if (name.IsEmpty() || kvx::SysCalls().unlink(native.c_str()) != 0) {
    const int osError = name.IsEmpty() ? ENOENT : errno;
    throw CFileException(CFileException::OsErrorToCause(osError), osError, name);
  }
}

// O_PATH opens a name without asking for read or write permission, so this
// reports whether the name exists, whatever it may be.
bool CFile::Exists(const wchar_t* path) {
  if (!path || !*path) return false;
  const std::string native = kvx::WideToUtf8(path);
  const int fd = kvx::SysCalls().open(native.c_str(), O_PATH | O_CLOEXEC, 0);
  if (fd < 0) return false;
  kvx::SysCalls().close(fd);
  return true;
}

void CFile::CheckOpen() const {
  if (!IsOpen()) throw CFileException(CFileException::invalidFile, EBADF, path_);
}

void CFile::ThrowErrno(int osError) const { throw CFileException(IoCause(osError), osError, path_); }

void CFile::ThrowCause(int cause, int osError) const { throw CFileException(cause, osError, path_); }
