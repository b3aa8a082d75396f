// Crash recovery: a writer process is killed (SIGKILL) at many points of a
// job, and a reader must then get every section that had ended before the
// kill, byte for byte, see the rest as not yet available, and fail in no
// other way.
//
// The child writer counts its file system calls through the FileSysCalls
// table and kills itself at call N: before the call, or, for a write that
// spans a page boundary, after the bytes up to that boundary reached the file
// (a process that dies inside a write leaves at most whole pages written).
// That lands in the middle of sections, records, part switches and header
// rewrites deterministically. Time-based kills from the parent add points
// that the counting does not choose. The child reports through a pipe each
// section and preview that it completed before going on.
#include <gtest/gtest.h>
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/FileSysCalls.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/HardeningJob.h"

namespace {

using namespace kvx::hardening;

constexpr off_t kPageSize = 4096;

// The child's kill point (each child has its own copy after fork).
struct KillPoint {
  long call = 0;  // 0: never
  bool tearWrite = false;
  long calls = 0;  // calls seen so far
};
KillPoint g_killPoint;

[[noreturn]] void KillSelf() {
  raise(SIGKILL);
  _exit(127);  // not reached
}

void CountCall() {
  if (++g_killPoint.calls == g_killPoint.call) KillSelf();
}

int CountedOpen(const char* path, int flags, mode_t mode) {
  CountCall();
  return kvx::RealSysCalls().open(path, flags, mode);
}
int CountedClose(int fd) {
  CountCall();
  return kvx::RealSysCalls().close(fd);
}
ssize_t CountedPread(int fd, void* buffer, size_t count, off_t offset) {
  CountCall();
  return kvx::RealSysCalls().pread(fd, buffer, count, offset);
}
ssize_t CountedPwrite(int fd, const void* data, size_t count, off_t offset) {
  if (++g_killPoint.calls == g_killPoint.call) {
    if (g_killPoint.tearWrite) {
      const off_t boundary = (offset / kPageSize + 1) * kPageSize;
      if (boundary < offset + static_cast<off_t>(count)) {
        kvx::RealSysCalls().pwrite(fd, data, static_cast<size_t>(boundary - offset), offset);
      }
    }
    KillSelf();
  }
  return kvx::RealSysCalls().pwrite(fd, data, count, offset);
}
int CountedLock(int fd, int command, struct flock* lock) {
  CountCall();
  return kvx::RealSysCalls().fcntl_lock(fd, command, lock);
}
int CountedTruncate(int fd, off_t length) {
  CountCall();
  return kvx::RealSysCalls().ftruncate(fd, length);
}
off_t CountedFileSize(int fd) {
  CountCall();
  return kvx::RealSysCalls().file_size(fd);
}
int CountedSync(int fd) {
  CountCall();
  return kvx::RealSysCalls().fsync(fd);
}
int CountedUnlink(const char* path) {
  CountCall();
  return kvx::RealSysCalls().unlink(path);
}

// Messages from the child: a type and a number, 8 bytes (atomic in a pipe).
struct Report {
  char type;  // 'S' section ended, 'P' preview stored, 'N' calls made in all
  char padding[3];
  std::uint32_t value;
};
static_assert(sizeof(Report) == 8);

void Send(int fd, char type, std::uint64_t value) {
  Report report{type, {}, static_cast<std::uint32_t>(value)};
  if (write(fd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(126);
}

class ReportingObserver : public JobWriteObserver {
 public:
  explicit ReportingObserver(int fd) : fd_(fd) {}
  void SectionEnded(std::size_t index) override { Send(fd_, 'S', index); }
  void PreviewStored(std::size_t index) override { Send(fd_, 'P', index); }

 private:
  int fd_;
};

[[noreturn]] void RunWriter(int fd, const JobPlan& plan, const std::wstring& path, long killAt, bool tearWrite) {
  g_killPoint = KillPoint{killAt, tearWrite, 0};
  kvx::FileSysCalls counted = kvx::RealSysCalls();
  counted.open = CountedOpen;
  counted.close = CountedClose;
  counted.pread = CountedPread;
  counted.pwrite = CountedPwrite;
  counted.fcntl_lock = CountedLock;
  counted.ftruncate = CountedTruncate;
  counted.file_size = CountedFileSize;
  counted.fsync = CountedSync;
  counted.unlink = CountedUnlink;
  {
    kvx::ScopedSysCalls scoped(counted);
    ReportingObserver observer(fd);
    std::unique_ptr<CSpoolData> spool(CreateSpoolData());
    WriteJob(*spool, path, plan, observer);
    spool.reset();
    Send(fd, 'N', static_cast<std::uint64_t>(g_killPoint.calls));
  }
  // No exit handlers in the child: they belong to the test process.
  _exit(0);
}

struct WriterRun {
  std::vector<std::size_t> sections;
  std::vector<std::size_t> previews;
  long calls = -1;
  bool exited = false;
  int signal = 0;
  std::chrono::microseconds duration{0};
};

// Runs the writer in a child process; killAt counts file calls, killAfter
// (when given) is a time after which the parent kills the child.
WriterRun RunWriterProcess(const JobPlan& plan, const std::wstring& path, long killAt, bool tearWrite,
                           std::chrono::microseconds killAfter = std::chrono::microseconds(-1)) {
  WriterRun run;
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return run;
  }
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  if (child == 0) {
    close(fds[0]);
    RunWriter(fds[1], plan, path, killAt, tearWrite);
  }
  close(fds[1]);
  if (killAfter.count() >= 0) {
    usleep(static_cast<useconds_t>(killAfter.count()));
    kill(child, SIGKILL);
  }
  Report report{};
  while (read(fds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
    if (report.type == 'S') run.sections.push_back(report.value);
    if (report.type == 'P') run.previews.push_back(report.value);
    if (report.type == 'N') run.calls = static_cast<long>(report.value);
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.duration = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

// What a reader finds after the writer stopped, against what it reported.
std::vector<std::string> CheckRecovered(const JobPlan& plan, const std::wstring& path, const WriterRun& run) {
  std::vector<std::string> problems;
  auto problem = [&problems](const std::string& text) { problems.push_back(text); };
  const std::size_t ended = run.sections.size();
  for (std::size_t i = 0; i < ended; ++i) {
    if (run.sections[i] != i) problem("the writer reported sections out of order");
  }
  const JobRead read = ReadJob(path);
  for (const std::string& text : read.exceptions) problem("reader: " + text);
  if (read.openResult != 0) {
    // Only a job that has not got as far as its first section may still be
    // unreadable: no file yet, or a header or job name not complete yet (a
    // header still all zeros reads as a wrong format).
    if (ended > 0) problem("Open failed with " + std::to_string(read.openResult) + " after sections had ended");
    if (read.openResult != SPOOLDATA_ERR_NOT_ENOUGH_DATA && read.openResult != CFileException::fileNotFound &&
        read.openResult != SPOOLDATA_ERR_INVALID_FORMAT) {
      problem("Open failed with " + std::to_string(read.openResult));
    }
    return problems;
  }
  if (ended > 0) {
    if (read.jobName != plan.jobName) problem("job name differs");
    if (read.properties != plan.properties) problem("property block differs");
    if (read.comment != plan.comment) problem("comment differs");
    if (read.previewCount != plan.previewCount) problem("preview count " + std::to_string(read.previewCount));
  }

  const IterationRead& forward = read.forward;
  if (forward.error != 0) problem("forward iteration left error " + std::to_string(forward.error));
  if (forward.overrun) problem("forward iteration does not end");
  if (forward.sections.size() < ended) {
    problem("forward iteration returned " + std::to_string(forward.sections.size()) + " sections, " +
            std::to_string(ended) + " had ended");
  }
  for (std::size_t i = 0; i < forward.sections.size(); ++i) {
    const std::string difference = CompareSection(plan, i, forward.sections[i]);
    if (!difference.empty()) problem("forward: " + difference);
  }
  const bool all = forward.sections.size() == plan.sections.size();
  // Before the first section has ended a follower waits for HasStartSection;
  // after it, the iteration itself says that more is to come.
  const bool waitingForStart = forward.sections.empty() && !read.hasStartSection;
  if (!all && !waitingForStart && forward.notYetAvailable != 1) {
    problem("the sections after the last ended one are not reported as not yet available");
  }
  if (read.hasStartSection != !forward.sections.empty()) problem("HasStartSection disagrees with the iteration");
  if (all && forward.notYetAvailable != 0) problem("a complete job reports more sections to come");

  const IterationRead& reverse = read.reverse;
  if (reverse.error != 0) problem("reverse iteration left error " + std::to_string(reverse.error));
  if (reverse.overrun) problem("reverse iteration does not end");
  if (reverse.sections.size() != forward.sections.size()) {
    problem("reverse iteration returned " + std::to_string(reverse.sections.size()) + " sections, forward " +
            std::to_string(forward.sections.size()));
  } else {
    for (std::size_t k = 0; k < reverse.sections.size(); ++k) {
      const std::string difference = CompareSection(plan, reverse.sections.size() - 1 - k, reverse.sections[k]);
      if (!difference.empty()) problem("reverse: " + difference);
    }
  }

  if (read.previewFailed) problem("a preview failed to load");
  for (std::size_t index : run.previews) {
    const int page = plan.previews[index].page;
    if (!read.previews.count(page)) problem("stored preview " + std::to_string(page) + " is missing");
  }
  for (const auto& [page, bytes] : read.previews) {
    const auto& planned = plan.previews.at(static_cast<std::size_t>(page)).bitmap;
    if (bytes != std::string(planned.begin(), planned.end())) problem("preview " + std::to_string(page) + " differs");
  }
  return problems;
}

std::string Join(const std::vector<std::string>& problems) {
  std::ostringstream out;
  for (const std::string& text : problems) out << "\n  " << text;
  return out.str();
}

struct CrashCase {
  const char* name;
  JobShape shape;
  std::uint32_t seed;
};

class CrashRecovery : public ::testing::TestWithParam<CrashCase> {
 protected:
  ScopedCountingClock clock_;
  ScopedTempDir dir_;
};

TEST_P(CrashRecovery, ReaderGetsEveryEndedSectionAfterAKill) {
  const CrashCase& param = GetParam();
  const JobPlan plan = MakeJobPlan(param.seed, param.shape);
  const std::wstring path = dir_.File("job.kvl");

  // Uninterrupted: counts the calls and shows that the whole job reads back.
  const WriterRun whole = RunWriterProcess(plan, path, 0, false);
  ASSERT_TRUE(whole.exited);
  ASSERT_GT(whole.calls, 0);
  ASSERT_EQ(whole.sections.size(), plan.sections.size());
  {
    const std::vector<std::string> problems = CheckRecovered(plan, path, whole);
    ASSERT_TRUE(problems.empty()) << "uninterrupted job:" << Join(problems);
  }

  // Kills at counted calls: spread over the whole job by a seeded choice.
  std::mt19937 rng(param.seed);
  constexpr long kCountedKills = 150;
  std::vector<long> points;
  if (whole.calls <= kCountedKills) {
    for (long call = 1; call <= whole.calls; ++call) points.push_back(call);
  } else {
    std::set<long> chosen;
    while (static_cast<long>(chosen.size()) < kCountedKills) chosen.insert(1 + static_cast<long>(rng() % whole.calls));
    points.assign(chosen.begin(), chosen.end());
  }
  int failures = 0;
  std::size_t endedBeforeKills = 0;
  for (long call : points) {
    const bool tear = rng() % 2 == 0;
    RemoveJobFiles(path);
    const WriterRun run = RunWriterProcess(plan, path, call, tear);
    ASSERT_EQ(run.signal, SIGKILL) << "the writer was not killed at call " << call;
    endedBeforeKills += run.sections.size();
    const std::vector<std::string> problems = CheckRecovered(plan, path, run);
    if (!problems.empty()) {
      ADD_FAILURE() << "killed at call " << call << " of " << whole.calls << (tear ? " inside its write" : " before it")
                    << " after " << run.sections.size() << " ended sections:" << Join(problems);
      if (++failures >= 5) return;
    }
  }
  // The points must have covered the job, not only its start.
  EXPECT_GT(endedBeforeKills, points.size() * plan.sections.size() / 4);

  // Kills at random times.
  const auto span = std::max<std::int64_t>(whole.duration.count(), 1);
  for (int run = 0; run < 20; ++run) {
    RemoveJobFiles(path);
    const std::chrono::microseconds after(static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(span)));
    const WriterRun killed = RunWriterProcess(plan, path, 0, false, after);
    const std::vector<std::string> problems = CheckRecovered(plan, path, killed);
    if (!problems.empty()) {
      ADD_FAILURE() << "killed after " << after.count() << " us with " << killed.sections.size()
                    << " ended sections:" << Join(problems);
      if (++failures >= 5) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, CrashRecovery,
    ::testing::Values(CrashCase{"OneFile", JobShape{12, 6000, 4, 3, 0, 0}, 20261213u},
                      // Small parts: sections cross part files, some larger than a part.
                      CrashCase{"PartFiles", JobShape{12, 3000, 4, 2, 8192, 1024}, 4242u}),
    [](const ::testing::TestParamInfo<CrashCase>& param) { return std::string(param.param.name); });

}  // namespace
