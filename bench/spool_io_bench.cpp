// A raw section of 1 GiB written in 64 KiB writes and read back in 64 KiB
// reads, against plain write()/read() of the same bytes in the same folder.
#include <benchmark/benchmark.h>

#include <kvxspooldata/spooldata/SpoolData.h>

#include "bench_folder.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kTotal = std::size_t{1} << 30;
constexpr std::size_t kChunk = 64 * 1024;

std::vector<char> Chunk() {
  std::vector<char> chunk(kChunk);
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 7);
  return chunk;
}

void PlainWriteFile(const std::string& path, const std::vector<char>& chunk) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  for (std::size_t done = 0; done < kTotal; done += kChunk) {
    if (write(fd, chunk.data(), kChunk) != static_cast<ssize_t>(kChunk)) throw std::runtime_error("write failed");
  }
  close(fd);
}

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

void SpoolWriteJob(const CStringW& path, const std::vector<char>& chunk) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (spool->Create(path, L"bench") != 0 || spool->BeginSection(2) != 0) throw std::runtime_error("create failed");
  CWriteByteStream* stream = spool->GetWriteByteStream();
  for (std::size_t done = 0; done < kTotal; done += kChunk) stream->WriteBytes(chunk.data(), kChunk);
  if (spool->EndSection(1, 0) != 0) throw std::runtime_error("end failed");
}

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

void BM_PlainWrite1GiB(benchmark::State& state) {
  const std::string path = kvxbench::FilePath("bench-plain.bin");
  const std::vector<char> chunk = Chunk();
  for (auto _ : state) PlainWriteFile(path, chunk);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal));
  kvxbench::RemoveJob("bench-plain.bin");
}

void BM_SpoolWrite1GiB(benchmark::State& state) {
  const CStringW path = kvxbench::WideFilePath("bench-spool.kvl");
  const std::vector<char> chunk = Chunk();
  for (auto _ : state) SpoolWriteJob(path, chunk);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal));
  kvxbench::RemoveJob("bench-spool.kvl");
}

void BM_PlainRead1GiB(benchmark::State& state) {
  const std::string path = kvxbench::FilePath("bench-plain.bin");
  std::vector<char> chunk = Chunk();
  PlainWriteFile(path, chunk);
  for (auto _ : state) {
    if (PlainReadFile(path, chunk) != kTotal) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal));
  kvxbench::RemoveJob("bench-plain.bin");
}

void BM_SpoolRead1GiB(benchmark::State& state) {
  const CStringW path = kvxbench::WideFilePath("bench-spool.kvl");
  std::vector<char> chunk = Chunk();
  SpoolWriteJob(path, chunk);
  for (auto _ : state) {
    if (SpoolReadJob(path, chunk) != kTotal) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal));
  kvxbench::RemoveJob("bench-spool.kvl");
}

// Interleaved, so that both sides of each pair meet the same machine state.
BENCHMARK(BM_PlainWrite1GiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SpoolWrite1GiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PlainRead1GiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SpoolRead1GiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
