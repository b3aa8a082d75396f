// How soon a follower sees a new section: a writer process ends a small raw
// section now and then; the follower (this process) waits as kvxspool
// follow and print do and takes each section as soon as it is available.
// Latency: from the writer's EndSection call (which writes the header) to
// GetNextSection returning the section in the follower, over the same clock
// (CLOCK_MONOTONIC is shared by all processes).
//
// Arg 0: file-system events (kvx::JobFileWatch), looking at least once a
// second as the tool does; a section every 5 to 25 ms. Arg 1: polling on
// kvx::PollSchedule, the fallback for network file systems, on the same
// job. Arg 2: a folder shared between hosts: the writer writes through
// $KVX_BENCH_DIR, the follower polls the same folder through
// $KVX_BENCH_FOLLOW_DIR (the same volume mounted a second time, as on
// another host; skipped when it is not set); a section every 100 to 700 ms.
//
// Counters: median_ms, p90_ms, worst_ms of the latency; worst_steady_ms: the
// worst but for the first section after the pause (which the follower, backed
// off while the job stood still, sees last); wakeups_per_section
// (returns from a wait, per section); end_section_median_ms,
// end_section_worst_ms: how long the writer's EndSection took; idle_wakeups: wakeups while the writer
// pauses in the middle of the job; idle_cpu_percent: the follower's CPU time
// during that pause, in percent of one core; follower_cpu_ms: its CPU time
// over the whole job.
#include <benchmark/benchmark.h>

#include <kvxspooldata/spooldata/JobFileWatch.h>
#include <kvxspooldata/spooldata/PollSchedule.h>
#include <kvxspooldata/spooldata/SpoolData.h>

#include "bench_folder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr std::size_t kSectionBytes = 4096;

// A job: how many sections, how far apart, and a pause in the middle.
struct LatencyPlan {
  int sections;
  int minGapMs;
  int maxGapMs;
  int idleMs;
  int IdleAfter() const { return sections / 2; }
};
constexpr LatencyPlan kLocalPlan{120, 5, 25, 3000};
constexpr LatencyPlan kSharedFolderPlan{40, 100, 700, 10000};

std::uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

std::uint64_t CpuNs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// The writer process: the time of each EndSection call goes to ended[i],
// the time it returned to ended[sections + i].
int WriteJob(const CStringW& path, const LatencyPlan& plan, std::atomic<std::uint64_t>* ended) {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (spool->Create(path, L"latency") != 0) return 1;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> gapMs(plan.minGapMs, plan.maxGapMs);
  const std::vector<char> data(kSectionBytes, 'l');
  for (int i = 0; i < plan.sections; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(i == plan.IdleAfter() ? plan.idleMs : gapMs(random)));
    if (spool->BeginSection(2) != 0) return 2;
    spool->GetWriteByteStream()->WriteBytes(data.data(), static_cast<unsigned int>(data.size()));
    ended[i].store(MonotonicNs());
    if (spool->EndSection(i + 1 == plan.sections ? 1 : 0, 0) != 0) return 3;
    ended[plan.sections + i].store(MonotonicNs());
  }
  return 0;
}

std::uint64_t MonotonicMs() { return MonotonicNs() / 1000000u; }

// Waits as the tool does: with events, until a change or at most a second;
// polling, on the poll schedule.
class FollowerWait {
 public:
  FollowerWait(const CStringW& path, bool polling)
      : watch_(path, polling ? kvx::JobFileWatch::Mode::kPolling : kvx::JobFileWatch::Mode::kEvents),
        schedule_(MonotonicMs()) {}
  bool UsesEvents() const { return watch_.UsesEvents(); }
  void Wait() {
    watch_.Wait(watch_.UsesEvents() ? 1000 : schedule_.NextIntervalMs(MonotonicMs()));
    ++wakeups;
  }
  void Progress() { schedule_.Changed(MonotonicMs()); }
  int wakeups = 0;

 private:
  kvx::JobFileWatch watch_;
  kvx::PollSchedule schedule_;
};

void BM_SectionLatency(benchmark::State& state) {
  const bool polling = state.range(0) != 0;
  const bool shared = state.range(0) == 2;
  const LatencyPlan plan = shared ? kSharedFolderPlan : kLocalPlan;
  const int sections = plan.sections;
  const int idleAfter = plan.IdleAfter();
  const std::string name = "bench-latency.kvl";
  const CStringW path = kvxbench::WideFilePath(name);
  const char* followFolder = std::getenv("KVX_BENCH_FOLLOW_DIR");
  if (shared && (!followFolder || !*followFolder)) {
    state.SkipWithError("KVX_BENCH_FOLLOW_DIR is not set (the shared folder as another mount sees it)");
    return;
  }
  const std::string followNative = shared ? std::string(followFolder) + "/" + name : kvxbench::FilePath(name);
  const CStringW followPath(followNative.c_str());
  std::vector<double> latenciesMs;
  double worstSteadyMs = 0;
  std::vector<double> publishMs;
  int wakeups = 0;
  int idleWakeups = 0;
  double cpuMs = 0;
  double idleCpuPercent = 0;
  for (auto _ : state) {
    kvxbench::RemoveJob(name);
    auto* ended = static_cast<std::atomic<std::uint64_t>*>(mmap(nullptr, 2 * sizeof(std::atomic<std::uint64_t>) * sections,
                                                                 PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                                                                 -1, 0));
    if (ended == MAP_FAILED) {
      state.SkipWithError("mmap");
      return;
    }
    FollowerWait wait(followPath, polling);
    if (wait.UsesEvents() == polling) {
      state.SkipWithError("file-system events are not available in this folder");
      return;
    }
    const std::uint64_t cpuStart = CpuNs();
    const pid_t child = fork();
    if (child == 0) _exit(WriteJob(path, plan, ended));

    // The job appears; the header comes with it.
    std::unique_ptr<CSpoolData> spool;
    for (;;) {
      struct stat info {};
      if (stat(followNative.c_str(), &info) == 0 && info.st_size >= 144) {
        spool.reset(CreateSpoolData());
        if (spool->Open(followPath) == 0) break;
      }
      wait.Wait();
    }
    IReadSectionIterator* iterator = spool->CreateSectionIterator(0, 0);
    int index = 0;
    int wakeupsBeforeIdle = 0;
    std::uint64_t idleCpuStart = 0;
    std::uint64_t idleStart = 0;
    for (;;) {
      int notYet = 0;
      IReadSectionInfo* section = iterator->GetNextSection(&notYet);
      if (section) {
        const std::uint64_t now = MonotonicNs();
        if (index < sections) {
          latenciesMs.push_back(static_cast<double>(now - ended[index].load()) / 1e6);
          if (index != idleAfter) worstSteadyMs = std::max(worstSteadyMs, latenciesMs.back());
        }
        if (index == idleAfter - 1) {
          wakeupsBeforeIdle = wait.wakeups;
          idleCpuStart = CpuNs();
          idleStart = now;
        }
        if (index == idleAfter) {
          idleWakeups = wait.wakeups - wakeupsBeforeIdle - 1;
          idleCpuPercent = 100.0 * static_cast<double>(CpuNs() - idleCpuStart) / static_cast<double>(now - idleStart);
        }
        ++index;
        wait.Progress();
        continue;
      }
      if (!notYet || spool->GetError() != 0) break;
      wait.Wait();
    }
    cpuMs = static_cast<double>(CpuNs() - cpuStart) / 1e6;
    wakeups = wait.wakeups;
    int status = 0;
    waitpid(child, &status, 0);
    for (int i = 0; i < sections; ++i) {
      publishMs.push_back(static_cast<double>(ended[sections + i].load() - ended[i].load()) / 1e6);
    }
    munmap(ended, 2 * sizeof(std::atomic<std::uint64_t>) * sections);
    if (index != sections || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      const std::string why = "job failed: " + std::to_string(index) + " of " + std::to_string(sections) +
                              " sections followed, reader error " + std::to_string(spool->GetError()) +
                              ", writer exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      state.SkipWithError(why.c_str());
    }
  }
  std::sort(latenciesMs.begin(), latenciesMs.end());
  if (!latenciesMs.empty()) {
    state.counters["median_ms"] = latenciesMs[latenciesMs.size() / 2];
    state.counters["p90_ms"] = latenciesMs[latenciesMs.size() * 9 / 10];
    state.counters["worst_ms"] = latenciesMs.back();
    state.counters["worst_steady_ms"] = worstSteadyMs;
  }
  std::sort(publishMs.begin(), publishMs.end());
  if (!publishMs.empty()) {
    state.counters["end_section_median_ms"] = publishMs[publishMs.size() / 2];
    state.counters["end_section_worst_ms"] = publishMs.back();
  }
  state.counters["wakeups_per_section"] = static_cast<double>(wakeups) / sections;
  state.counters["idle_wakeups"] = idleWakeups;
  state.counters["idle_cpu_percent"] = idleCpuPercent;
  state.counters["follower_cpu_ms"] = cpuMs;
  state.SetLabel(shared ? "shared folder, polling" : polling ? "polling" : "file-system events");
  kvxbench::RemoveJob(name);
}

BENCHMARK(BM_SectionLatency)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
