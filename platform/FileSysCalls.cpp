// The real system calls behind CFile, and the table through which CFile
// reaches them.
#include <kvxspooldata/platform/FileSysCalls.h>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/uio.h>
#include <unistd.h>

namespace kvx {
namespace {

// Each Real function passes its arguments on unchanged; on failure it returns -1 with errno set,
// which CFile reads right after the call.
int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int RealClose(int fd) { return ::close(fd); }
ssize_t RealPread(int fd, void* buffer, size_t count, off_t offset) { return ::pread(fd, buffer, count, offset); }
ssize_t RealPwrite(int fd, const void* data, size_t count, off_t offset) {
  return ::pwrite(fd, data, count, offset);
}
int RealFcntlLock(int fd, int command, struct flock* lock) { return ::fcntl(fd, command, lock); }
int RealFtruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
// Returns -1 when fstat fails, so GetLength can take a negative size as failure and read errno.
off_t RealFileSize(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return -1;
  return info.st_size;
}
int RealFsync(int fd) { return ::fsync(fd); }
int RealUnlink(const char* path) { return ::unlink(path); }
ssize_t RealPwritev(int fd, const struct iovec* blocks, int count, off_t offset) {
  return ::pwritev(fd, blocks, count, offset);
}
ssize_t RealCopyFileRange(int in, off_t* inOffset, int out, off_t* outOffset, size_t count) {
  // The flags are always 0; because offset pointers are passed, the kernel advances them and
  // leaves both descriptors' own offsets alone.
  return ::copy_file_range(in, inOffset, out, outOffset, count, 0);
}
ssize_t RealSendfile(int out, int in, off_t* offset, size_t count) { return ::sendfile(out, in, offset, count); }

int RealFstatfs(int fd, struct statfs* info) { return ::fstatfs(fd, info); }
int RealStatx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info) {
  return ::statx(dirfd, path, flags, mask, info);
}
// posix_fadvise returns the error number instead of setting errno, which is why DropCachedPages
// throws with the returned value.
int RealFadvise(int fd, off_t offset, off_t length, int advice) { return ::posix_fadvise(fd, offset, length, advice); }
int RealFdatasync(int fd) { return ::fdatasync(fd); }

}  // namespace

const FileSysCalls& RealSysCalls() {
  // Aggregate initialisation follows the order of FileSysCalls' members; RealClose, RealFsync and
  // RealFdatasync share one signature, so swapping any two of them would still compile.
  static const FileSysCalls real = {RealOpen,      RealClose,    RealPread,         RealPwrite,  RealFcntlLock,
                                    RealFtruncate, RealFileSize, RealFsync,         RealUnlink,  RealPwritev,
                                    RealFstatfs,   RealStatx,    RealFadvise,       RealFdatasync,
                                    RealCopyFileRange, RealSendfile};
  return real;
}

FileSysCalls& SysCalls() {
  // A writable copy of the real table made on first use; tests overwrite its entries, and
  // assigning RealSysCalls() to it puts the real calls back.
  static FileSysCalls current = RealSysCalls();
  return current;
}

}  // namespace kvx
