// Peak memory of writing and then reading a job, by job size: each size runs
// in a child process whose maximum resident set size is reported as the
// counter max_rss_kib. It must not grow with the job.
#include <benchmark/benchmark.h>

#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/spooldata/SpoolData.h>

#include "bench_folder.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Sections of 16 MiB raw data, each followed by a sequence of 10000 waits.
int WriteAndReadJob(const CStringW& path, std::uint64_t megabytes) {
  std::vector<char> chunk(kChunk, 'm');
  {
    std::unique_ptr<CSpoolData> spool(CreateSpoolData());
    if (spool->Create(path, L"memory") != 0) return 1;
    for (std::uint64_t written = 0; written < megabytes; written += 16) {
      spool->BeginSection(2);
      for (int i = 0; i < 256; ++i) spool->GetWriteByteStream()->WriteBytes(chunk.data(), kChunk);
      spool->EndSection(0, 0);
      CWriteStrObSequence* writer = nullptr;
      spool->BeginSequenceSection(1, writer);
      CStrObWait wait;
      for (int i = 0; i < 10000; ++i) {
        writer->BeginObject(&wait);
        wait.Save(spool->GetWriteByteStream());
        writer->EndObject();
      }
      if (spool->EndSection(written + 16 >= megabytes, 0) != 0) return 2;
    }
  }
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (spool->Open(path) != 0) return 3;
  IReadSectionIterator* it = spool->CreateSectionIterator(0, 0);
  int later = 0;
  while (IReadSectionInfo* info = it->GetNextSection(&later)) {
    if (info->IsSequence()) {
      std::unique_ptr<CReadStrObSequence> sequence(info->CreateSequence());
      while (CStrOb* object = sequence->GetNextObject()) delete object;
    } else {
      CReadByteStream* stream = nullptr;
      info->GetByteStream(stream);
      while (stream->ReadBytes(chunk.data(), kChunk) > 0) {
      }
    }
  }
  return spool->GetError() == 0 ? 0 : 4;
}

void BM_PeakMemory(benchmark::State& state) {
  const std::uint64_t megabytes = static_cast<std::uint64_t>(state.range(0));
  const CStringW path = kvxbench::WideFilePath("bench-memory.kvl");
  long maxRss = 0;
  for (auto _ : state) {
    const pid_t child = fork();
    if (child == 0) _exit(WriteAndReadJob(path, megabytes));
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);  // this child's own figures
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("job failed");
    maxRss = usage.ru_maxrss;
  }
  state.counters["max_rss_kib"] = static_cast<double>(maxRss);
  state.counters["job_mib"] = static_cast<double>(megabytes);
  kvxbench::RemoveJob("bench-memory.kvl");
}

BENCHMARK(BM_PeakMemory)->Arg(64)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
