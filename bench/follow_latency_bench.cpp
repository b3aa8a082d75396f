// How soon a follower sees a new section: a writer process ends a small raw
// section every 5 to 25 ms; the follower (this process) waits as kvxspool
// follow and print do and takes each section as soon as it is available.
// Latency: from the writer's EndSection call (which writes the header) to
// GetNextSection returning the section in the follower, over the same clock
// (CLOCK_MONOTONIC is shared by all processes).
//
// Arg 0: file-system events (kvx::JobFileWatch), looking at least once a
// second as the tool does. Arg 1: polling, the fallback for network file
// systems, with the tool's interval growing from 5 ms to 20 ms.
//
// Counters: median_ms, p90_ms, worst_ms of the latency; wakeups_per_section
// (returns from a wait, per section); idle_wakeups: wakeups while the writer
// pauses for 3 s in the middle of the job; follower_cpu_ms: the follower's
// CPU time over the whole job.
#include <benchmark/benchmark.h>

#include <kvxspooldata/spooldata/JobFileWatch.h>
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

constexpr int kSections = 120;
constexpr int kIdleAfter = kSections / 2;
constexpr int kIdleMs = 3000;
constexpr std::size_t kSectionBytes = 4096;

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

// The writer process: the time of each EndSection call goes to ended[i].
int WriteJob(const CStringW& path, std::atomic<std::uint64_t>* ended) {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (spool->Create(path, L"latency") != 0) return 1;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> gapMs(5, 25);
  const std::vector<char> data(kSectionBytes, 'l');
  for (int i = 0; i < kSections; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(i == kIdleAfter ? kIdleMs : gapMs(random)));
    if (spool->BeginSection(2) != 0) return 2;
    spool->GetWriteByteStream()->WriteBytes(data.data(), static_cast<unsigned int>(data.size()));
    ended[i].store(MonotonicNs());
    if (spool->EndSection(i + 1 == kSections ? 1 : 0, 0) != 0) return 3;
  }
  return 0;
}

// Waits as the tool does: with events, until a change or at most a second;
// polling, for an interval that grows while nothing happens.
class FollowerWait {
 public:
  FollowerWait(const CStringW& path, bool polling)
      : watch_(path, polling ? kvx::JobFileWatch::Mode::kPolling : kvx::JobFileWatch::Mode::kEvents) {}
  bool UsesEvents() const { return watch_.UsesEvents(); }
  void Wait() {
    watch_.Wait(watch_.UsesEvents() ? 1000 : intervalMs_);
    intervalMs_ = std::min(intervalMs_ * 2, 20u);
    ++wakeups;
  }
  void Progress() { intervalMs_ = 5; }
  int wakeups = 0;

 private:
  kvx::JobFileWatch watch_;
  DWORD intervalMs_ = 5;
};

void BM_SectionLatency(benchmark::State& state) {
  const bool polling = state.range(0) != 0;
  const std::string name = "bench-latency.kvl";
  const CStringW path = kvxbench::WideFilePath(name);
  std::vector<double> latenciesMs;
  int wakeups = 0;
  int idleWakeups = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    kvxbench::RemoveJob(name);
    auto* ended = static_cast<std::atomic<std::uint64_t>*>(mmap(nullptr, sizeof(std::atomic<std::uint64_t>) * kSections,
                                                                 PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                                                                 -1, 0));
    if (ended == MAP_FAILED) {
      state.SkipWithError("mmap");
      return;
    }
    FollowerWait wait(path, polling);
    if (wait.UsesEvents() == polling) {
      state.SkipWithError("file-system events are not available in this folder");
      return;
    }
    const std::uint64_t cpuStart = CpuNs();
    const pid_t child = fork();
    if (child == 0) _exit(WriteJob(path, ended));

    // The job appears; the header comes with it.
    const std::string native = kvxbench::FilePath(name);
    std::unique_ptr<CSpoolData> spool;
    for (;;) {
      struct stat info {};
      if (stat(native.c_str(), &info) == 0 && info.st_size >= 144) {
        spool.reset(CreateSpoolData());
        if (spool->Open(path) == 0) break;
      }
      wait.Wait();
    }
    IReadSectionIterator* iterator = spool->CreateSectionIterator(0, 0);
    int index = 0;
    int wakeupsBeforeIdle = 0;
    for (;;) {
      int notYet = 0;
      IReadSectionInfo* section = iterator->GetNextSection(&notYet);
      if (section) {
        const std::uint64_t now = MonotonicNs();
        if (index < kSections) latenciesMs.push_back(static_cast<double>(now - ended[index].load()) / 1e6);
        if (index == kIdleAfter - 1) wakeupsBeforeIdle = wait.wakeups;
        if (index == kIdleAfter) idleWakeups = wait.wakeups - wakeupsBeforeIdle - 1;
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
    munmap(ended, sizeof(std::atomic<std::uint64_t>) * kSections);
    if (index != kSections || !WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("job failed");
  }
  std::sort(latenciesMs.begin(), latenciesMs.end());
  if (!latenciesMs.empty()) {
    state.counters["median_ms"] = latenciesMs[latenciesMs.size() / 2];
    state.counters["p90_ms"] = latenciesMs[latenciesMs.size() * 9 / 10];
    state.counters["worst_ms"] = latenciesMs.back();
  }
  state.counters["wakeups_per_section"] = static_cast<double>(wakeups) / kSections;
  state.counters["idle_wakeups"] = idleWakeups;
  state.counters["follower_cpu_ms"] = cpuMs;
  state.SetLabel(polling ? "polling 5-20 ms" : "file-system events");
  kvxbench::RemoveJob(name);
}

BENCHMARK(BM_SectionLatency)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
