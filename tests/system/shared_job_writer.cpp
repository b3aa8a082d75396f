// Writes a growing spool job for the shared-folder test: raw sections of
// known bytes, one every MIN_GAP to MAX_GAP milliseconds, the last one
// marking the job complete. "library" writes through the spool container,
// "plain" with plain system calls in the order the file format allows (as a
// writer of another make would). With --replace-after K the library writer
// stops after K sections, deletes the job and writes it again from the
// start under the same name, as a renderer that starts a job over does.
//
//   kvx_shared_job_writer library|plain PATH SECTIONS MIN_GAP_MS MAX_GAP_MS [--replace-after K]
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/spooldata/SpoolData.h>

#include "support/ForeignJobWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::int64_t kOnePart = 0x7FFFFFFFFFFFFFFF;
constexpr std::uint32_t kNoReserve = 0x7FFFFFFF;

// Section i's bytes: sizes from a few bytes to well above the container's
// 64 KiB direct-write size, contents that differ from section to section.
std::string SectionBytes(int i) {
  const std::size_t size = 16 + (static_cast<std::size_t>(i) * 48271u) % 180000u;
  std::string bytes(size, '\0');
  std::uint32_t state = 2166136261u ^ static_cast<std::uint32_t>(i);
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

class Pacing {
 public:
  Pacing(int minMs, int maxMs) : gap_(minMs, maxMs) {}
  void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(gap_(random_))); }

 private:
  std::mt19937 random_{31};
  std::uniform_int_distribution<int> gap_;
};

// Writes sections [0, upTo) of a job of count sections; false on an error.
bool WriteLibraryJob(const std::string& path, int count, int upTo, Pacing& pacing) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  const CStringW widePath(path.c_str());
  if (spool->Create(widePath.GetString(), L"shared folder") != 0) return false;
  for (int i = 0; i < upTo; ++i) {
    pacing.Pause();
    if (spool->BeginSection(2) != 0) return false;
    const std::string bytes = SectionBytes(i);
    spool->GetWriteByteStream()->WriteBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
    if (spool->EndSection(i + 1 == count ? 1 : 0, 0) != 0) return false;
  }
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: kvx_shared_job_writer library|plain PATH SECTIONS MIN_GAP_MS MAX_GAP_MS [--replace-after K]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 8) return Usage();
  const std::string writer = argv[1];
  const std::string path = argv[2];
  const int count = std::atoi(argv[3]);
  const int minGap = std::atoi(argv[4]);
  const int maxGap = std::atoi(argv[5]);
  int replaceAfter = 0;
  if (argc == 8) {
    if (std::string(argv[6]) != "--replace-after") return Usage();
    replaceAfter = std::atoi(argv[7]);
  }
  if (count < 1 || minGap < 0 || maxGap < minGap || replaceAfter < 0 || replaceAfter >= count) return Usage();
  Pacing pacing(minGap, maxGap);

  if (writer == "library") {
    if (replaceAfter > 0) {
      if (!WriteLibraryJob(path, count, replaceAfter, pacing)) return 1;
      CFile::Remove(CStringW(path.c_str()).GetString());
    }
    return WriteLibraryJob(path, count, count, pacing) ? 0 : 1;
  }
  if (writer == "plain" && replaceAfter == 0) {
    std::vector<kvxtest::PlannedSection> sections(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) sections[static_cast<std::size_t>(i)].raw = SectionBytes(i);
    const std::string failed = kvxtest::WriteForeignJob(path, "shared folder", sections, kOnePart, kNoReserve,
                                                        [&](const std::string& point) {
                                                          if (point.rfind("begun ", 0) == 0) pacing.Pause();
                                                        });
    if (failed.empty()) return 0;
    std::fprintf(stderr, "kvx_shared_job_writer: %s\n", failed.c_str());
    return 1;
  }
  return Usage();
}
