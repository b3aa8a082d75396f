// A raw section of 1 GiB written in 64 KiB writes and read back in 64 KiB
// reads, against plain write()/read() of the same bytes in the same folder.
#include <benchmark/benchmark.h>

#include <kvxspooldata/spooldata/SpoolData.h>

#include "bench_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// 1 GiB per side, moved in 16384 calls of 64 KiB each.
constexpr std::size_t kTotal = std::size_t{1} << 30;
constexpr std::size_t kChunk = 64 * 1024;

// One 64 KiB buffer filled with a repeating byte pattern, reused for every write and as the read
// buffer.
std::vector<char> Chunk() {
  std::vector<char> chunk(kChunk);
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 7);
  return chunk;
}

// Throws on a failed open or on any write shorter than 64 KiB; O_TRUNC makes a leftover file start
// empty.
void PlainWriteFile(const std::string& path, const std::vector<char>& chunk) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  for (std::size_t done = 0; done < kTotal; done += kChunk) {
    if (write(fd, chunk.data(), kChunk) != static_cast<ssize_t>(kChunk)) throw std::runtime_error("write failed");
  }
  close(fd);
}

// Returns the bytes read; it stops at end of file or at the first read error, which shows up only
// as a short total.
std::uint64_t PlainReadFile(const std::string& path, std::vector<char>& chunk) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t got = read(fd, chunk.data(), kChunk);
    if (got <= 0) break;
    total += static_cast<std::uint64_t>(got);
  }
  close(fd);
  return total;
}

// Writes the whole 1 GiB as one raw section (BeginSection(2)) and ends it with EndSection(1, 0),
// the same arguments the other benchmarks use for a job's last section.
void SpoolWriteJob(const CStringW& path, const std::vector<char>& chunk) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (spool->Create(path, L"bench") != 0 || spool->BeginSection(2) != 0) throw std::runtime_error("create failed");
  CWriteByteStream* stream = spool->GetWriteByteStream();
  for (std::size_t done = 0; done < kTotal; done += kChunk) stream->WriteBytes(chunk.data(), kChunk);
  if (spool->EndSection(1, 0) != 0) throw std::runtime_error("end failed");
}

// Reads only the first section the iterator yields; GetByteStream sets stream through its
// reference parameter, and a zero return from ReadBytes ends the loop.
std::uint64_t SpoolReadJob(const CStringW& path, std::vector<char>& chunk) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (spool->Open(path) != 0) throw std::runtime_error("open failed");
  int later = 0;
  IReadSectionInfo* info = spool->CreateSectionIterator(0, 0)->GetNextSection(&later);
  if (!info) throw std::runtime_error("no section");
  CReadByteStream* stream = nullptr;
  info->GetByteStream(stream);
  std::uint64_t total = 0;
  for (;;) {
    const unsigned int got = stream->ReadBytes(chunk.data(), kChunk);
    if (got == 0) break;
    total += got;
  }
  return total;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Sorts a copy; an even count averages the middle two, so {1, 2, 3, 4} gives 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The medians of both sides and their ratio (plain time / container time:
// above 1 means the container is faster). Medians, because the machine's
// write-back now and then stalls one run of either side for seconds.
void ReportPair(benchmark::State& state, const std::vector<double>& plain, const std::vector<double>& spool) {
  // Rates in MiB/s: a median of 2 s over 1024 MiB gives 512.
  const double mib = static_cast<double>(kTotal) / (1 << 20);
  state.counters["plain_MiBps"] = mib / Median(plain);
  state.counters["spool_MiBps"] = mib / Median(spool);
  state.counters["ratio"] = Median(plain) / Median(spool);
}

// Leaves no dirty pages behind, so that the next measurement does not pay
// for the write-back of the previous one.
void Settle() { sync(); }

// Both sides in every iteration, alternating which goes first; the time of
// the benchmark is the container's, the counters give both and the ratio.
void BM_RawSectionWrite1GiB(benchmark::State& state) {
  const std::string plainPath = kvxbench::FilePath("bench-plain.bin");
  const CStringW spoolPath = kvxbench::WideFilePath("bench-spool.kvl");
  const std::vector<char> chunk = Chunk();
  std::vector<double> plainSeconds;
  std::vector<double> spoolSeconds;
  bool plainFirst = true;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      // plainFirst flips each iteration, so with 9 iterations one side goes first five times and
      // the other four times.
      const bool plain = (side == 0) == plainFirst;
      // Removing the previous file first means each timed write creates a new file.
      kvxbench::RemoveJob(plain ? "bench-plain.bin" : "bench-spool.kvl");
      Settle();
      const Clock::time_point start = Clock::now();
      if (plain) {
        PlainWriteFile(plainPath, chunk);
      } else {
        SpoolWriteJob(spoolPath, chunk);
      }
      const double seconds = Seconds(Clock::now() - start);
      (plain ? plainSeconds : spoolSeconds).push_back(seconds);
      // Only the container's time feeds the manual timer; the plain time appears only in the
      // counters.
      if (!plain) state.SetIterationTime(seconds);
    }
    plainFirst = !plainFirst;
  }
  ReportPair(state, plainSeconds, spoolSeconds);
  kvxbench::RemoveJob("bench-plain.bin");
  kvxbench::RemoveJob("bench-spool.kvl");
}

void BM_RawSectionRead1GiB(benchmark::State& state) {
  const std::string plainPath = kvxbench::FilePath("bench-plain.bin");
  const CStringW spoolPath = kvxbench::WideFilePath("bench-spool.kvl");
  std::vector<char> chunk = Chunk();
  // Both files are written once and synced before any timed read, so every iteration reads the
  // same bytes.
  PlainWriteFile(plainPath, chunk);
  SpoolWriteJob(spoolPath, chunk);
  Settle();
  std::vector<double> plainSeconds;
  std::vector<double> spoolSeconds;
  bool plainFirst = true;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const bool plain = (side == 0) == plainFirst;
      const Clock::time_point start = Clock::now();
      const std::uint64_t read = plain ? PlainReadFile(plainPath, chunk) : SpoolReadJob(spoolPath, chunk);
      const double seconds = Seconds(Clock::now() - start);
      // A short read marks the benchmark failed, but its time is still recorded.
      if (read != kTotal) state.SkipWithError("short read");
      (plain ? plainSeconds : spoolSeconds).push_back(seconds);
      if (!plain) state.SetIterationTime(seconds);
    }
    plainFirst = !plainFirst;
  }
  ReportPair(state, plainSeconds, spoolSeconds);
  kvxbench::RemoveJob("bench-plain.bin");
  kvxbench::RemoveJob("bench-spool.kvl");
}

// Nine iterations give each side nine samples, whose median is the fifth smallest.
BENCHMARK(BM_RawSectionWrite1GiB)->Unit(benchmark::kMillisecond)->Iterations(9)->UseManualTime();
BENCHMARK(BM_RawSectionRead1GiB)->Unit(benchmark::kMillisecond)->Iterations(9)->UseManualTime();

}  // namespace
