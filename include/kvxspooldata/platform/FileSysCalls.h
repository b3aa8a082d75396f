// The system calls behind CFile, as a table that tests may override to make
// any call fail (fault injection). Production code never changes it.
#pragma once

#include <sys/types.h>

#include <cstddef>

struct flock;
struct iovec;
struct statfs;
struct statx;

namespace kvx {

struct FileSysCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  ssize_t (*pread)(int fd, void* buffer, size_t count, off_t offset);
  ssize_t (*pwrite)(int fd, const void* data, size_t count, off_t offset);
  int (*fcntl_lock)(int fd, int command, struct flock* lock);
  int (*ftruncate)(int fd, off_t length);
  off_t (*file_size)(int fd);  // -1 and errno on failure
  int (*fsync)(int fd);
  int (*unlink)(const char* path);
  ssize_t (*pwritev)(int fd, const struct iovec* blocks, int count, off_t offset);
  // For files that other hosts write through a network file system.
  int (*fstatfs)(int fd, struct statfs* info);
  int (*statx)(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info);
  int (*fadvise)(int fd, off_t offset, off_t length, int advice);  // the error number, 0 on success
  int (*fdatasync)(int fd);
  // Copies inside the kernel, from and to the given offsets (the descriptors'
  // own offsets do not move); -1 and errno when the system cannot (EXDEV,
  // EINVAL, ENOSYS, EOPNOTSUPP): the caller copies through a buffer then.
  ssize_t (*copy_file_range)(int in, off_t* inOffset, int out, off_t* outOffset, size_t count);
  // Sends file bytes to any descriptor (a socket, a file, a device) from
  // *offset, which moves on; -1 and errno when it cannot.
  ssize_t (*sendfile)(int out, int in, off_t* offset, size_t count);
};

// The table in use. Tests install a modified copy and restore the original.
FileSysCalls& SysCalls();
// The real calls.
const FileSysCalls& RealSysCalls();

// Restores the table when it goes out of scope.
class ScopedSysCalls {
 public:
  explicit ScopedSysCalls(const FileSysCalls& replacement) : saved_(SysCalls()) { SysCalls() = replacement; }
  ~ScopedSysCalls() { SysCalls() = saved_; }
  ScopedSysCalls(const ScopedSysCalls&) = delete;
  ScopedSysCalls& operator=(const ScopedSysCalls&) = delete;

 private:
  FileSysCalls saved_;
};

}  // namespace kvx
