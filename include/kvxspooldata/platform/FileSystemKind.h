// Whether a file lives on a local file system or on one that other hosts
// write too (NFS, SMB/CIFS, FUSE mounts such as GlusterFS or sshfs, Ceph,
// ...). On a network file system this host's page cache and attribute cache
// may hold what a file looked like before another host changed it, and
// file-system events report only this host's writes; readers and writers of
// a shared job take extra care there (see CFile::Refresh and
// CFile::FlushData).
#pragma once

#include <optional>
#include <string>

namespace kvx {

enum class FileSystemKind { kLocal, kNetwork };

// The kind of the file system with this magic number (statfs f_type).
FileSystemKind FileSystemKindOfMagic(unsigned long magic);
// The kind of an open file's file system (fstatfs through the system-call
// table). A file system that cannot be asked counts as a network one: its
// caches are not trusted.
FileSystemKind FileSystemKindOfFile(int fd);
// The same for a folder (statfs).
FileSystemKind FileSystemKindOfFolder(const std::string& folder);

// Makes every classification above give kind while it exists, so tests can
// take the network path on a local disk.
class ScopedFileSystemKind {
 public:
  explicit ScopedFileSystemKind(FileSystemKind kind);
  ~ScopedFileSystemKind();
  ScopedFileSystemKind(const ScopedFileSystemKind&) = delete;
  ScopedFileSystemKind& operator=(const ScopedFileSystemKind&) = delete;

 private:
  std::optional<FileSystemKind> saved_;
};

}  // namespace kvx
