// Local or network file system, by the magic number that statfs reports.
#include <kvxspooldata/platform/FileSystemKind.h>
#include <kvxspooldata/platform/FileSysCalls.h>

#include <linux/magic.h>
#include <sys/statfs.h>

#include <cstdint>

namespace kvx {

namespace {

// While this holds a value, both lookups below return it without asking the kernel; it is one
// value for the whole process.
std::optional<FileSystemKind>& ForcedKind() {
  static std::optional<FileSystemKind> forced;
  return forced;
}

}  // namespace

// Only the magic numbers listed count as network; any other value, an unknown one included, counts
// as local. The 32-bit cast lets a magic held sign-extended in f_type still match.
FileSystemKind FileSystemKindOfMagic(unsigned long magic) {
  switch (static_cast<std::uint32_t>(magic)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x65735546u:  // FUSE (GlusterFS, sshfs, ...)
    case AFS_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
    case 0x00C36400u:  // Ceph
    case V9FS_MAGIC:
    case 0x0BD00BD0u:  // Lustre
    case 0x01161970u:  // GFS2
    case 0x7461636Fu:  // OCFS2
      return FileSystemKind::kNetwork;
    default:
      return FileSystemKind::kLocal;
  }
}

FileSystemKind FileSystemKindOfFile(int fd) {
  if (ForcedKind()) return *ForcedKind();
  struct statfs info {};
  // A failing fstatfs counts as network, not local.
  if (SysCalls().fstatfs(fd, &info) != 0) return FileSystemKind::kNetwork;
  return FileSystemKindOfMagic(static_cast<unsigned long>(info.f_type));
}

FileSystemKind FileSystemKindOfFolder(const std::string& folder) {
  if (ForcedKind()) return *ForcedKind();
  struct statfs info {};
  // Calls statfs directly, not through SysCalls, so replacements in that table do not reach this
  // lookup.
  if (::statfs(folder.c_str(), &info) != 0) return FileSystemKind::kNetwork;
  return FileSystemKindOfMagic(static_cast<unsigned long>(info.f_type));
}

// Saves the previous forced kind, possibly none, and the destructor puts it back, so nested scopes
// unwind in reverse order.
ScopedFileSystemKind::ScopedFileSystemKind(FileSystemKind kind) : saved_(ForcedKind()) { ForcedKind() = kind; }

ScopedFileSystemKind::~ScopedFileSystemKind() { ForcedKind() = saved_; }

}  // namespace kvx
