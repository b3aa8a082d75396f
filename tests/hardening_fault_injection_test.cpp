// Fault injection in the file layer: the Nth system call of a small job fails,
// for every N, once while the job is written and once while it is read.
// Every operation must then return the error code of the failure (or throw
// the exception that it is specified to throw), never report a failure as
// success, keep what was already published intact, and leave the container
// fit for its destructor. Lock conflicts that outlast the retries end with a
// lock violation (writer) or "not enough data" (reader) after 100 attempts,
// all waited on an injected clock. The same runs on a file system taken for
// a network one reach the calls that only jobs in shared folders make
// (refreshing the file before a header read, syncing data before a header
// write).
#include <gtest/gtest.h>
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/FileSysCalls.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/HardeningJob.h"

namespace {

using namespace kvx::hardening;

enum class Fault {
  kNone,
  kFail,           // the call fails with an errno fitting its kind
  kShortTransfer,  // a read or write moves only part of its bytes
};

struct Injector {
  Fault fault = Fault::kNone;
  long target = 0;  // the call to hit, counted from 1 among the calls the fault applies to
  long calls = 0;   // calls counted so far
  bool injected = false;
  int injectedErrno = 0;
  const char* injectedCall = "";
  long lockConflicts = 0;  // lock requests still to refuse as held by another process
};
Injector g_injector;

bool FailHere(const char* call, int error) {
  if (g_injector.fault != Fault::kFail) return false;
  if (++g_injector.calls != g_injector.target) return false;
  g_injector.injected = true;
  g_injector.injectedErrno = error;
  g_injector.injectedCall = call;
  errno = error;
  return true;
}

bool ShortHere(const char* call, size_t count) {
  if (g_injector.fault != Fault::kShortTransfer || count < 2) return false;
  if (++g_injector.calls != g_injector.target) return false;
  g_injector.injected = true;
  g_injector.injectedCall = call;
  return true;
}

int FaultyOpen(const char* path, int flags, mode_t mode) {
  if (FailHere("open", EMFILE)) return -1;
  return kvx::RealSysCalls().open(path, flags, mode);
}
int FaultyClose(int fd) {
  if (FailHere("close", EIO)) {
    kvx::RealSysCalls().close(fd);  // Linux frees the descriptor even then
    errno = EIO;
    return -1;
  }
  return kvx::RealSysCalls().close(fd);
}
ssize_t FaultyPread(int fd, void* buffer, size_t count, off_t offset) {
  if (FailHere("pread", EIO)) return -1;
  if (ShortHere("pread", count)) return kvx::RealSysCalls().pread(fd, buffer, count / 2, offset);
  return kvx::RealSysCalls().pread(fd, buffer, count, offset);
}
ssize_t FaultyPwrite(int fd, const void* data, size_t count, off_t offset) {
  if (FailHere("pwrite", ENOSPC)) return -1;
  if (ShortHere("pwrite", count)) return kvx::RealSysCalls().pwrite(fd, data, count / 2, offset);
  return kvx::RealSysCalls().pwrite(fd, data, count, offset);
}
bool IsLockRequest(int command, const struct flock* lock) {
  return lock && lock->l_type != F_UNLCK && command != F_GETLK && command != F_OFD_GETLK;
}
int FaultyLock(int fd, int command, struct flock* lock) {
  if (IsLockRequest(command, lock) && g_injector.lockConflicts > 0) {
    --g_injector.lockConflicts;
    errno = EAGAIN;
    return -1;
  }
  if (FailHere("fcntl", ENOLCK)) return -1;
  return kvx::RealSysCalls().fcntl_lock(fd, command, lock);
}
int FaultyTruncate(int fd, off_t length) {
  if (FailHere("ftruncate", EIO)) return -1;
  return kvx::RealSysCalls().ftruncate(fd, length);
}
off_t FaultyFileSize(int fd) {
  if (FailHere("file_size", EIO)) return -1;
  return kvx::RealSysCalls().file_size(fd);
}
int FaultySync(int fd) {
  if (FailHere("fsync", EIO)) return -1;
  return kvx::RealSysCalls().fsync(fd);
}
int FaultyUnlink(const char* path) {
  if (FailHere("unlink", EACCES)) return -1;
  return kvx::RealSysCalls().unlink(path);
}

int FaultyFstatfs(int fd, struct statfs* info) {
  if (FailHere("fstatfs", EIO)) return -1;
  return kvx::RealSysCalls().fstatfs(fd, info);
}
int FaultyStatx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info) {
  if (FailHere("statx", EIO)) return -1;
  return kvx::RealSysCalls().statx(dirfd, path, flags, mask, info);
}
int FaultyFadvise(int fd, off_t offset, off_t length, int advice) {
  if (FailHere("fadvise", EIO)) return EIO;
  return kvx::RealSysCalls().fadvise(fd, offset, length, advice);
}
// What reaches the disk is not what these runs check, and a real sync per
// header makes them slow: a sync that does not fail only counts.
int FaultyFdatasync(int) {
  if (FailHere("fdatasync", EIO)) return -1;
  return 0;
}

kvx::FileSysCalls FaultyTable() {
  kvx::FileSysCalls table = kvx::RealSysCalls();
  table.open = FaultyOpen;
  table.close = FaultyClose;
  table.pread = FaultyPread;
  table.pwrite = FaultyPwrite;
  table.fcntl_lock = FaultyLock;
  table.ftruncate = FaultyTruncate;
  table.file_size = FaultyFileSize;
  table.fsync = FaultySync;
  table.unlink = FaultyUnlink;
  table.fstatfs = FaultyFstatfs;
  table.statx = FaultyStatx;
  table.fadvise = FaultyFadvise;
  table.fdatasync = FaultyFdatasync;
  return table;
}

// Injects one fault for as long as it lives.
class ScopedFault {
 public:
  ScopedFault(Fault fault, long target) : table_(FaultyTable()) {
    g_injector = Injector{};
    g_injector.fault = fault;
    g_injector.target = target;
    scoped_ = std::make_unique<kvx::ScopedSysCalls>(table_);
  }
  ~ScopedFault() {
    scoped_.reset();
    g_injector.fault = Fault::kNone;
  }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  kvx::FileSysCalls table_;
  std::unique_ptr<kvx::ScopedSysCalls> scoped_;
};

std::string Join(const std::vector<std::string>& problems) {
  std::ostringstream out;
  for (const std::string& text : problems) out << "\n  " << text;
  return out.str();
}

// Checks each writer operation as it returns.
class CheckingObserver : public JobWriteObserver {
 public:
  explicit CheckingObserver(CSpoolData& spool) : spool_(spool) {}

  void Result(const char* operation, int result) override {
    if (result == 0) return;
    const bool first = !failed_;
    Failure();
    if (result < 1 || result > 1000) {
      // Writing only meets file errors; 1004 only after Create itself failed.
      const bool createFailed = std::string(operation) != "Create" && createFailed_;
      if (!(result == SPOOLDATA_ERR_INVALID_STATE && createFailed)) {
        problems.push_back(std::string(operation) + " returned " + std::to_string(result));
      }
    }
    if (std::string(operation) == "Create") createFailed_ = true;
    if (spool_.GetError() != result && std::string(operation) != "BeginObject" && std::string(operation) != "EndObject") {
      problems.push_back(std::string(operation) + " returned " + std::to_string(result) + " but GetError() is " +
                         std::to_string(spool_.GetError()));
    }
    if (spool_.GetErrorText().IsEmpty()) problems.push_back("no error text");
    if (first && g_injector.injected && g_injector.injectedErrno != 0) {
      const int expected = CFileException::OsErrorToCause(g_injector.injectedErrno);
      if (result != expected) {
        problems.push_back(std::string(operation) + " returned " + std::to_string(result) + " for a failed " +
                           g_injector.injectedCall + ", expected " + std::to_string(expected));
      } else if (spool_.GetOsError() != g_injector.injectedErrno) {
        problems.push_back(std::string(operation) + ": GetOsError() is " + std::to_string(spool_.GetOsError()) +
                           ", expected " + std::to_string(g_injector.injectedErrno));
      }
    }
  }
  void Threw(const char*, const std::string&) override { Failure(); }
  void SectionEnded(std::size_t) override {
    if (!failed_) ++endedBeforeFailure;
  }
  void Problem(const std::string& text) override { problems.push_back(text); }

  bool failed() const { return failed_; }

  std::vector<std::string> problems;
  std::size_t endedBeforeFailure = 0;

 private:
  void Failure() { failed_ = true; }

  CSpoolData& spool_;
  bool failed_ = false;
  bool createFailed_ = false;
};

class FaultInjection : public ::testing::Test {
 protected:
  static JobPlan SmallJob() {
    // Parts small enough that part files are opened and closed too.
    return MakeJobPlan(77u, JobShape{6, 1500, 3, 2, 16384, 512});
  }

  // Writes the job under a fault; returns the observer's findings plus those
  // of a reader of the result.
  std::vector<std::string> WriteUnderFault(const JobPlan& plan, Fault fault, long target, bool* injected,
                                           const std::vector<std::string>& cleanFiles) {
    RemoveJobFiles(path_);
    std::vector<std::string> problems;
    bool failed = false;
    std::size_t intact = 0;
    {
      ScopedFault scoped(fault, target);
      std::unique_ptr<CSpoolData> spool(CreateSpoolData());
      CheckingObserver observer(*spool);
      WriteJob(*spool, path_, plan, observer);
      spool.reset();  // the destructor must cope with whatever state the fault left
      problems = observer.problems;
      failed = observer.failed();
      intact = observer.endedBeforeFailure;
      *injected = g_injector.injected;
    }
    if (!*injected) return problems;
    if (!failed) {
      // A fault that every operation reported as success must have been
      // recovered from completely.
      if (ReadJobFiles(path_) != cleanFiles) {
        problems.push_back(std::string("every operation succeeded after a failed ") + g_injector.injectedCall +
                           " but the files differ from a clean run");
      }
      return problems;
    }
    // What was published before the failure must still be there.
    const JobRead read = ReadJob(path_);
    if (intact > 0 && read.openResult != 0) {
      problems.push_back("Open of the damaged job failed with " + std::to_string(read.openResult));
    }
    if (read.openResult == 0) {
      if (read.forward.sections.size() < intact) {
        problems.push_back("reader got " + std::to_string(read.forward.sections.size()) + " sections, " +
                           std::to_string(intact) + " had ended before the failure");
      }
      for (std::size_t i = 0; i < std::min(intact, read.forward.sections.size()); ++i) {
        const std::string difference = CompareSection(plan, i, read.forward.sections[i]);
        if (!difference.empty()) problems.push_back("after the failure: " + difference);
      }
      if (read.forward.overrun || read.reverse.overrun) problems.push_back("iteration of the damaged job does not end");
    }
    return problems;
  }

  // Reads the job under a fault; checks that what came back is right and
  // that every failure was reported.
  std::vector<std::string> ReadUnderFault(const JobPlan& plan, Fault fault, long target, bool* injected) {
    std::vector<std::string> problems;
    JobRead read;
    int expectedError = 0;
    {
      ScopedFault scoped(fault, target);
      read = ReadJob(path_);
      *injected = g_injector.injected;
      if (g_injector.injectedErrno) expectedError = CFileException::OsErrorToCause(g_injector.injectedErrno);
    }
    auto allowed = [&](int code) { return code == 0 || code == SPOOLDATA_ERR_NOT_ENOUGH_DATA || (expectedError && code == expectedError); };
    if (!allowed(read.openResult)) problems.push_back("Open returned " + std::to_string(read.openResult));
    if (read.openResult != 0) return problems;
    if (read.jobName != plan.jobName) problems.push_back("job name differs");
    if (read.comment != plan.comment) problems.push_back("comment differs");
    if (read.properties != plan.properties) problems.push_back("property block differs");
    for (const auto& [page, bytes] : read.previews) {
      const auto& planned = plan.previews.at(static_cast<std::size_t>(page)).bitmap;
      if (bytes != std::string(planned.begin(), planned.end())) problems.push_back("preview " + std::to_string(page) + " differs");
    }
    if (!read.previewFailed && read.previews.size() != plan.previews.size() && read.forward.error == 0) {
      problems.push_back("a preview went missing without an error");
    }
    for (bool reverse : {false, true}) {
      const IterationRead& iteration = reverse ? read.reverse : read.forward;
      const char* name = reverse ? "reverse" : "forward";
      if (!allowed(iteration.error)) problems.push_back(std::string(name) + " iteration left error " + std::to_string(iteration.error));
      if (iteration.overrun) problems.push_back(std::string(name) + " iteration does not end");
      bool sectionFailed = false;
      for (std::size_t k = 0; k < iteration.sections.size(); ++k) {
        const SectionRead& section = iteration.sections[k];
        if (section.dataFailed || section.objectsFailed) {
          sectionFailed = true;
          continue;
        }
        const std::size_t index = reverse ? plan.sections.size() - 1 - k : k;
        if (k >= plan.sections.size()) {
          problems.push_back(std::string(name) + ": more sections than were written");
          break;
        }
        const std::string difference = CompareSection(plan, index, section);
        if (!difference.empty()) problems.push_back(std::string(name) + ": " + difference);
      }
      // The job is complete: an iteration that ends without any sign of
      // trouble must have returned every section.
      if (!sectionFailed && iteration.error == 0 && iteration.sections.size() != plan.sections.size()) {
        problems.push_back(std::string(name) + " iteration ended after " + std::to_string(iteration.sections.size()) +
                           " of " + std::to_string(plan.sections.size()) + " sections without an error");
      }
      if (iteration.notYetAvailable != 0) problems.push_back(std::string(name) + ": a complete job reports more to come");
    }
    return problems;
  }

  // The number of calls that a fault of this kind can hit in one run.
  static long CountCalls(Fault fault, const std::function<void()>& run) {
    ScopedFault scoped(fault, LONG_MAX);
    run();
    return g_injector.calls;
  }

  ScopedCountingClock clock_;
  ScopedTempDir dir_;
  std::wstring path_ = dir_.File("job.kvl");
};

struct FaultCase {
  const char* name;
  Fault fault;
  kvx::FileSystemKind fileSystem = kvx::FileSystemKind::kLocal;
};

class FaultInjectionEveryCall : public FaultInjection, public ::testing::WithParamInterface<FaultCase> {
 protected:
  kvx::ScopedFileSystemKind fileSystem_{GetParam().fileSystem};
};

TEST_P(FaultInjectionEveryCall, WritingReportsTheFailureAndKeepsWhatWasPublished) {
  const JobPlan plan = SmallJob();
  {
    std::unique_ptr<CSpoolData> spool(CreateSpoolData());
    CheckingObserver observer(*spool);
    WriteJob(*spool, path_, plan, observer);
    ASSERT_FALSE(observer.failed());
    ASSERT_TRUE(observer.problems.empty()) << Join(observer.problems);
  }
  const std::vector<std::string> cleanFiles = ReadJobFiles(path_);
  ASSERT_GT(cleanFiles.size(), 1u) << "the job must cross into a part file";
  const long calls = CountCalls(GetParam().fault, [&] {
    RemoveJobFiles(path_);
    std::unique_ptr<CSpoolData> spool(CreateSpoolData());
    JobWriteObserver ignore;
    WriteJob(*spool, path_, plan, ignore);
  });
  ASSERT_GT(calls, 0);
  int failures = 0;
  long injections = 0;
  for (long target = 1; target <= calls; ++target) {
    bool injected = false;
    const std::vector<std::string> problems = WriteUnderFault(plan, GetParam().fault, target, &injected, cleanFiles);
    injections += injected;
    if (!problems.empty()) {
      ADD_FAILURE() << "fault at call " << target << " of " << calls << " (" << g_injector.injectedCall << "):" << Join(problems);
      if (++failures >= 5) return;
    }
  }
  EXPECT_EQ(injections, calls);
}

TEST_P(FaultInjectionEveryCall, ReadingReportsTheFailureAndReturnsNoWrongData) {
  const JobPlan plan = SmallJob();
  {
    std::unique_ptr<CSpoolData> spool(CreateSpoolData());
    CheckingObserver observer(*spool);
    WriteJob(*spool, path_, plan, observer);
    ASSERT_FALSE(observer.failed());
  }
  bool injected = false;
  {
    const std::vector<std::string> problems = ReadUnderFault(plan, Fault::kNone, 0, &injected);
    ASSERT_TRUE(problems.empty()) << "clean read:" << Join(problems);
  }
  const long calls = CountCalls(GetParam().fault, [&] { ReadJob(path_); });
  ASSERT_GT(calls, 0);
  int failures = 0;
  for (long target = 1; target <= calls; ++target) {
    const std::vector<std::string> problems = ReadUnderFault(plan, GetParam().fault, target, &injected);
    EXPECT_TRUE(injected) << "call " << target;
    if (!problems.empty()) {
      ADD_FAILURE() << "fault at call " << target << " of " << calls << " (" << g_injector.injectedCall << "):" << Join(problems);
      if (++failures >= 5) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultInjectionEveryCall,
                         ::testing::Values(FaultCase{"FailedCall", Fault::kFail},
                                           FaultCase{"ShortTransfer", Fault::kShortTransfer},
                                           FaultCase{"FailedCallOnNetworkFileSystem", Fault::kFail,
                                                     kvx::FileSystemKind::kNetwork}),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

// Lock conflicts, injected: the header lock is refused as if another process
// held it, for a number of attempts.
struct LockCase {
  const char* name;
  long conflicts;
  bool succeeds;
};

class HeaderLockConflict : public FaultInjection, public ::testing::WithParamInterface<LockCase> {};

TEST_P(HeaderLockConflict, WriterRetriesAHundredTimesThenReportsALockViolation) {
  const LockCase& param = GetParam();
  kvx::ScopedSysCalls table(FaultyTable());
  g_injector = Injector{};
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  ASSERT_EQ(spool->Create(path_.c_str(), L"job"), 0);
  ASSERT_EQ(spool->BeginSection(2), 0);
  spool->GetWriteByteStream()->WriteBytes("data", 4);

  clock_->Reset();
  g_injector.lockConflicts = param.conflicts;
  const int result = spool->EndSection(1, 0);
  if (param.succeeds) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(clock_->Slept(), static_cast<std::uint64_t>(param.conflicts) * 100);
  } else {
    EXPECT_EQ(result, CFileException::lockViolation);
    EXPECT_EQ(spool->GetError(), CFileException::lockViolation);
    EXPECT_FALSE(spool->GetErrorText().IsEmpty());
    // 100 attempts, 100 ms apart (a wait after the last one is allowed).
    EXPECT_GE(clock_->Slept(), 9900u);
    EXPECT_LE(clock_->Slept(), 10000u);
  }
  g_injector.lockConflicts = 0;
  spool.reset();

  // The reader sees the section only when its header reached the file.
  const JobRead read = ReadJob(path_);
  ASSERT_EQ(read.openResult, 0);
  EXPECT_EQ(read.forward.sections.size(), param.succeeds ? 1u : 0u);
}

TEST_P(HeaderLockConflict, ReaderRetriesAHundredTimesThenReportsNotEnoughData) {
  const LockCase& param = GetParam();
  {
    std::unique_ptr<CSpoolData> writer(CreateSpoolData());
    ASSERT_EQ(writer->Create(path_.c_str(), L"job"), 0);
    ASSERT_EQ(writer->BeginSection(2), 0);
    ASSERT_EQ(writer->EndSection(1, 0), 0);
  }
  kvx::ScopedSysCalls table(FaultyTable());
  g_injector = Injector{};
  g_injector.lockConflicts = param.conflicts;
  clock_->Reset();
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  const int result = reader->Open(path_.c_str());
  if (param.succeeds) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(clock_->Slept(), static_cast<std::uint64_t>(param.conflicts) * 100);
  } else {
    EXPECT_EQ(result, SPOOLDATA_ERR_NOT_ENOUGH_DATA);
    EXPECT_GE(clock_->Slept(), 9900u);
    EXPECT_LE(clock_->Slept(), 10000u);
  }
  g_injector.lockConflicts = 0;
}

INSTANTIATE_TEST_SUITE_P(Attempts, HeaderLockConflict,
                         ::testing::Values(LockCase{"ClearsBeforeTheLastAttempt", 99, true},
                                           LockCase{"OutlastsTheRetries", 100, false},
                                           LockCase{"NeverClears", LONG_MAX, false}),
                         [](const ::testing::TestParamInfo<LockCase>& param) { return std::string(param.param.name); });

// A real lock, held through another open of the file, as a reader in another
// process holds it; released from the clock after a few waits.
class RealHeaderLock : public FaultInjection {
 protected:
  void Hold(off_t length) {
    fd_ = ::open(kvx::WideToUtf8(path_).c_str(), O_RDWR);
    ASSERT_GE(fd_, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = length;
    ASSERT_EQ(fcntl(fd_, F_OFD_SETLK, &lock), 0);
  }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void TearDown() override { Release(); }

  int fd_ = -1;
};

TEST_F(RealHeaderLock, WriterWaitsForAReaderThatHoldsTheHeader) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  ASSERT_EQ(spool->Create(path_.c_str(), L"job"), 0);
  ASSERT_EQ(spool->BeginSection(2), 0);
  Hold(96);
  clock_->Reset();
  clock_->onSleep = [this] {
    if (clock_->Sleeps() == 5) Release();
  };
  EXPECT_EQ(spool->EndSection(0, 0), 0);
  EXPECT_EQ(clock_->Sleeps(), 5);

  // Held for good: the operation ends with a lock violation.
  ASSERT_EQ(spool->BeginSection(2), 0);
  Hold(144);
  clock_->Reset();
  clock_->onSleep = nullptr;
  EXPECT_EQ(spool->EndSection(1, 0), CFileException::lockViolation);
  EXPECT_GE(clock_->Sleeps(), 99);
  spool.reset();
  Release();

  const JobRead read = ReadJob(path_);
  ASSERT_EQ(read.openResult, 0);
  EXPECT_EQ(read.forward.sections.size(), 1u);
  EXPECT_EQ(read.forward.notYetAvailable, 1);
}

TEST_F(RealHeaderLock, ReaderWaitsForTheWriterThatHoldsTheHeader) {
  {
    std::unique_ptr<CSpoolData> writer(CreateSpoolData());
    ASSERT_EQ(writer->Create(path_.c_str(), L"job"), 0);
    ASSERT_EQ(writer->BeginSection(2), 0);
    ASSERT_EQ(writer->EndSection(1, 0), 0);
  }
  Hold(144);
  clock_->Reset();
  clock_->onSleep = [this] {
    if (clock_->Sleeps() == 3) Release();
  };
  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  EXPECT_EQ(reader->Open(path_.c_str()), 0);
  EXPECT_EQ(clock_->Sleeps(), 3);
  clock_->onSleep = nullptr;
}

}  // namespace
