// Saving and loading small object records (CStrObWait) through a sequence.
#include <benchmark/benchmark.h>

#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/spooldata/SpoolData.h>

#include "bench_folder.h"

#include <memory>
#include <stdexcept>

namespace {

// One million records per run, checked exactly on load.
constexpr int kRecords = 1000000;

// Writes records copies of one CStrObWait into a single sequence section, each framed by
// BeginObject and EndObject around Save; throws if creating, beginning or ending fails.
void WriteWaits(const CStringW& path, int records) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (spool->Create(path, L"bench") != 0) throw std::runtime_error("create failed");
  CWriteStrObSequence* writer = nullptr;
  if (spool->BeginSequenceSection(2, writer) != 0) throw std::runtime_error("begin failed");
  CStrObWait wait;
  wait.m_strMessage = L"Load the next roll";
  for (int i = 0; i < records; ++i) {
    // The mode cycles through 0, 1, 2, 3, so consecutive records differ.
    wait.m_nMode = i & 3;
    writer->BeginObject(&wait);
    wait.Save(spool->GetWriteByteStream());
    writer->EndObject();
  }
  if (spool->EndSection(1, 0) != 0) throw std::runtime_error("end failed");
}

void BM_WaitSave(benchmark::State& state) {
  const CStringW path = kvxbench::WideFilePath("bench-waits.kvl");
  for (auto _ : state) WriteWaits(path, kRecords);
  // Items per second count records: 5 iterations report 5000000 items.
  state.SetItemsProcessed(state.iterations() * kRecords);
  kvxbench::RemoveJob("bench-waits.kvl");
}

void BM_WaitLoad(benchmark::State& state) {
  const CStringW path = kvxbench::WideFilePath("bench-waits.kvl");
  // The file is written once, outside the timed loop; each iteration reopens it and reads the
  // first section's sequence.
  WriteWaits(path, kRecords);
  for (auto _ : state) {
    std::unique_ptr<CSpoolData> spool(CreateSpoolData());
    if (spool->Open(path) != 0) throw std::runtime_error("open failed");
    int later = 0;
    IReadSectionInfo* info = spool->CreateSectionIterator(0, 0)->GetNextSection(&later);
    std::unique_ptr<CReadStrObSequence> sequence(info->CreateSequence());
    int loaded = 0;
    // The caller deletes each loaded object right away, so only one lives at a time.
    while (CStrOb* object = sequence->GetNextObject()) {
      delete object;
      ++loaded;
    }
    // Any count other than the number written marks the run failed.
    if (loaded != kRecords) state.SkipWithError("records missing");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  kvxbench::RemoveJob("bench-waits.kvl");
}

BENCHMARK(BM_WaitSave)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_WaitLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
