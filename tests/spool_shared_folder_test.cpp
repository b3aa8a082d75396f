// A job in a folder that other hosts share through a network file system,
// on a local disk that the tests make count as a network one: the reader
// refreshes the file before each look at the header and opens a replaced
// name again; ESTALE is never a job error; the writer makes a section's
// bytes durable before the header that publishes them, and the header
// before it lets the lock go. On a local file system none of it happens.
#include <gtest/gtest.h>
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/FileSysCalls.h>
#include <kvxspooldata/platform/FileSystemKind.h>
#include <kvxspooldata/spooldata/SpoolData.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/SpoolTestSupport.h"

namespace {

using kvx::FileSystemKind;

// What the file layer did, in order: "sync", "header" (a write at offset
// 0), "data" (any other write), "lock", "unlock", "refresh" (a forced
// statx), "drop" (pages dropped), "open".
struct CallLog {
  std::vector<std::string> calls;
  int staleReads = 0;  // preads still to fail with ESTALE
  int failedOpens = 0;  // opens still to fail with ENOENT
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};
CallLog g_log;

ssize_t LoggedPwrite(int fd, const void* data, size_t count, off_t offset) {
  g_log.calls.push_back(offset == 0 ? "header" : "data");
  return kvx::RealSysCalls().pwrite(fd, data, count, offset);
}
ssize_t LoggedPwritev(int fd, const struct iovec* blocks, int count, off_t offset) {
  g_log.calls.push_back(offset == 0 ? "header" : "data");
  return kvx::RealSysCalls().pwritev(fd, blocks, count, offset);
}
ssize_t LoggedPread(int fd, void* buffer, size_t count, off_t offset) {
  if (g_log.staleReads > 0) {
    --g_log.staleReads;
    errno = ESTALE;
    return -1;
  }
  return kvx::RealSysCalls().pread(fd, buffer, count, offset);
}
int LoggedLock(int fd, int command, struct flock* lock) {
  g_log.calls.push_back(lock->l_type == F_UNLCK ? "unlock" : "lock");
  return kvx::RealSysCalls().fcntl_lock(fd, command, lock);
}
int LoggedFdatasync(int) {
  g_log.calls.push_back("sync");
  return 0;
}
int LoggedStatx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info) {
  if (flags & AT_STATX_FORCE_SYNC) g_log.calls.push_back("refresh");
  return kvx::RealSysCalls().statx(dirfd, path, flags, mask, info);
}
int LoggedFadvise(int fd, off_t offset, off_t length, int advice) {
  g_log.calls.push_back("drop");
  return kvx::RealSysCalls().fadvise(fd, offset, length, advice);
}
int LoggedOpen(const char* path, int flags, mode_t mode) {
  g_log.calls.push_back("open");
  if (g_log.failedOpens > 0) {
    --g_log.failedOpens;
    errno = ENOENT;
    return -1;
  }
  return kvx::RealSysCalls().open(path, flags, mode);
}

kvx::FileSysCalls LoggedTable() {
  kvx::FileSysCalls table = kvx::RealSysCalls();
  table.pwrite = LoggedPwrite;
  table.pwritev = LoggedPwritev;
  table.pread = LoggedPread;
  table.fcntl_lock = LoggedLock;
  table.fdatasync = LoggedFdatasync;
  table.statx = LoggedStatx;
  table.fadvise = LoggedFadvise;
  table.open = LoggedOpen;
  return table;
}

class SharedFolder : public ::testing::TestWithParam<FileSystemKind> {
 protected:
  SharedFolder() { g_log = CallLog{}; }
  bool Network() const { return GetParam() == FileSystemKind::kNetwork; }

  // A writer with a job begun: sections 1 to count ended, the job not complete.
  std::unique_ptr<CSpoolData> StartJob(int count) {
    std::unique_ptr<CSpoolData> writer(CreateSpoolData());
    EXPECT_EQ(writer->Create(path_.GetString(), L"shared"), 0);
    for (int i = 0; i < count; ++i) EndSection(*writer, i, false);
    return writer;
  }
  static void EndSection(CSpoolData& writer, int i, bool complete) {
    ASSERT_EQ(writer.BeginSection(2), 0);
    const std::string bytes = "section " + std::to_string(i);
    writer.GetWriteByteStream()->WriteBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
    ASSERT_EQ(writer.EndSection(complete ? 1 : 0, 0), 0);
  }
  // The next section's bytes, "" with the not-yet-available flag as "…",
  // or "end".
  static std::string Next(CSpoolData& reader, IReadSectionIterator& iterator) {
    int notYet = 0;
    IReadSectionInfo* section = iterator.GetNextSection(&notYet);
    if (!section) return notYet ? "..." : "end";
    CReadByteStream* stream = nullptr;
    section->GetByteStream(stream);
    if (!stream) return "no stream (error " + std::to_string(reader.GetError()) + ")";
    std::string bytes(stream->GetSize(), '\0');
    stream->ReadBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return bytes;
  }

  kvxtest::ScratchFolder folder_;
  CStringW path_ = folder_.WidePath("job.kvl");
  kvx::ScopedFileSystemKind kind_{GetParam()};
  kvx::ScopedSysCalls calls_{LoggedTable()};
};

TEST_P(SharedFolder, WriterSyncsTheDataBeforeTheHeaderAndTheHeaderAfterIt) {
  std::unique_ptr<CSpoolData> writer = StartJob(0);
  g_log.calls.clear();
  EndSection(*writer, 0, false);
  const std::vector<std::string>& calls = g_log.calls;
  if (!Network()) {
    EXPECT_EQ(g_log.Count("sync"), 0);
    return;
  }
  const auto header = std::find(calls.begin(), calls.end(), "header");
  ASSERT_NE(header, calls.end());
  const auto lastData = std::find(std::make_reverse_iterator(header), calls.rend(), "data");
  ASSERT_NE(lastData, calls.rend()) << "the section's bytes were not written before its header";
  EXPECT_NE(std::find(lastData.base(), header, "sync"), header) << "no sync between the data and the header";
  // The header reaches the server at once, but the lock is not held for it.
  const auto unlock = std::find(header, calls.end(), "unlock");
  ASSERT_NE(unlock, calls.end());
  EXPECT_EQ(std::find(header, unlock, "sync"), unlock) << "a sync under the header lock";
  EXPECT_NE(std::find(unlock, calls.end(), "sync"), calls.end()) << "the header is not synced";
}

TEST_P(SharedFolder, ReaderRefreshesBeforeEachHeaderReadOnlyOnANetworkFileSystem) {
  std::unique_ptr<CSpoolData> writer = StartJob(1);
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  ASSERT_EQ(reader->Open(path_.GetString()), 0);
  IReadSectionIterator* iterator = reader->CreateSectionIterator(0, 0);
  EXPECT_EQ(Next(*reader, *iterator), "section 0");
  g_log.calls.clear();
  EXPECT_EQ(Next(*reader, *iterator), "...");
  const std::vector<std::string> firstLook = g_log.calls;
  ASSERT_FALSE(firstLook.empty());
  if (Network()) {
    EXPECT_EQ(std::vector<std::string>(firstLook.begin(), firstLook.begin() + 3),
              (std::vector<std::string>{"refresh", "drop", "lock"}));
  } else {
    EXPECT_EQ(firstLook.front(), "lock");
  }
  for (int look = 0; look < 3; ++look) {
    g_log.calls.clear();
    EXPECT_EQ(Next(*reader, *iterator), "...");
    if (Network()) {
      // Nothing changed: the header is compared without taking the lock.
      EXPECT_EQ(g_log.calls, (std::vector<std::string>{"refresh", "drop"})) << "look " << look;
    } else {
      EXPECT_EQ(g_log.calls, firstLook) << "look " << look;
    }
  }
  EndSection(*writer, 1, false);
  EXPECT_EQ(Next(*reader, *iterator), "section 1");
  // A new iterator does not trust what the last one waited on.
  iterator = reader->CreateSectionIterator(0, 0);
  EXPECT_EQ(Next(*reader, *iterator), "section 0");
  EXPECT_EQ(Next(*reader, *iterator), "section 1");
  EndSection(*writer, 2, true);
  EXPECT_EQ(Next(*reader, *iterator), "section 2");
  EXPECT_EQ(Next(*reader, *iterator), "end");
  EXPECT_EQ(reader->GetError(), 0);
}

TEST_P(SharedFolder, AStaleFileHandleIsNotAJobError) {
  std::unique_ptr<CSpoolData> writer = StartJob(1);
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  ASSERT_EQ(reader->Open(path_.GetString()), 0);
  IReadSectionIterator* iterator = reader->CreateSectionIterator(0, 0);
  EXPECT_EQ(Next(*reader, *iterator), "section 0");
  EndSection(*writer, 1, false);

  // The header read fails once: the name is opened again and the reader goes on.
  g_log.calls.clear();
  g_log.staleReads = 1;
  EXPECT_EQ(Next(*reader, *iterator), "section 1");
  EXPECT_EQ(g_log.Count("open"), 1);
  EXPECT_EQ(reader->GetError(), 0);

  // The name cannot be opened for the moment: not yet available, no error.
  EndSection(*writer, 2, true);
  g_log.staleReads = 1;
  g_log.failedOpens = 1;
  EXPECT_EQ(Next(*reader, *iterator), "...");
  EXPECT_EQ(reader->GetError(), 0);
  EXPECT_EQ(Next(*reader, *iterator), "section 2");
  EXPECT_EQ(Next(*reader, *iterator), "end");
  EXPECT_EQ(reader->GetError(), 0);
}

TEST_P(SharedFolder, AJobNameWrittenAgainIsFollowedOnANetworkFileSystem) {
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  IReadSectionIterator* iterator = nullptr;
  {
    std::unique_ptr<CSpoolData> first = StartJob(1);
    ASSERT_EQ(reader->Open(path_.GetString()), 0);
    iterator = reader->CreateSectionIterator(0, 0);
    EXPECT_EQ(Next(*reader, *iterator), "section 0");
  }
  // The renderer starts the job over: the name is deleted and written again.
  std::filesystem::remove(folder_.Path("job.kvl"));
  std::unique_ptr<CSpoolData> again = StartJob(2);
  EndSection(*again, 2, true);
  if (Network()) {
    EXPECT_EQ(Next(*reader, *iterator), "section 1");
    EXPECT_EQ(Next(*reader, *iterator), "section 2");
    EXPECT_EQ(Next(*reader, *iterator), "end");
  } else {
    // A local reader keeps the file it opened, as it always did.
    EXPECT_EQ(Next(*reader, *iterator), "...");
  }
  EXPECT_EQ(reader->GetError(), 0);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, SharedFolder,
                         ::testing::Values(FileSystemKind::kLocal, FileSystemKind::kNetwork),
                         [](const ::testing::TestParamInfo<FileSystemKind>& param) {
                           return std::string(param.param == FileSystemKind::kNetwork ? "Network" : "Local");
                         });

TEST(FileSystemKind, NetworkFileSystemsAreKnownByTheirMagicNumbers) {
  struct Case {
    const char* name;
    unsigned long magic;
    FileSystemKind kind;
  };
  const Case cases[] = {
      {"FUSE (GlusterFS)", 0x65735546ul, FileSystemKind::kNetwork},
      {"NFS", 0x6969ul, FileSystemKind::kNetwork},
      {"CIFS", 0xFF534D42ul, FileSystemKind::kNetwork},
      {"SMB2", 0xFE534D42ul, FileSystemKind::kNetwork},
      {"Ceph", 0x00C36400ul, FileSystemKind::kNetwork},
      {"ext4", 0xEF53ul, FileSystemKind::kLocal},
      {"tmpfs", 0x01021994ul, FileSystemKind::kLocal},
      {"overlayfs", 0x794C7630ul, FileSystemKind::kLocal},
      {"xfs", 0x58465342ul, FileSystemKind::kLocal},
  };
  for (const Case& c : cases) EXPECT_EQ(kvx::FileSystemKindOfMagic(c.magic), c.kind) << c.name;
}

}  // namespace
