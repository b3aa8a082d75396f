// Damaged spool files, made from a job that the library wrote: cut short at
// many points, and single fields of the header, of each section header and of
// each object record replaced by hostile values (zero, offsets into and past
// the file, the largest numbers, a section pointing at itself or back at the
// one before). Reading each of them in every way the output stage can (the
// same code as the spool-file fuzz target) must end with error codes and the
// specified exceptions only: no crash, no sanitizer report, no huge
// allocation and no iteration that goes round in circles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/HardeningJob.h"
#include "support/SpoolFileExercise.h"

namespace {

using namespace kvx::hardening;

struct Damage {
  std::string what;
  std::string bytes;
};

std::uint64_t Get64(const std::string& bytes, std::uint64_t offset) {
  std::uint64_t value = 0;
  if (offset + 8 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 8);
  return value;
}

std::uint32_t Get32(const std::string& bytes, std::uint64_t offset) {
  std::uint32_t value = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

template <class T>
std::string With(std::string bytes, std::uint64_t offset, T value) {
  if (offset + sizeof value <= bytes.size()) std::memcpy(bytes.data() + offset, &value, sizeof value);
  return bytes;
}

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

std::vector<Damage> Damages(const std::string& job) {
  std::vector<Damage> damages;
  const std::uint64_t size = job.size();

  for (std::uint64_t length = 0; length < size; length += 1 + length / 10) {
    damages.push_back({"cut to " + std::to_string(length) + " bytes", job.substr(0, length)});
  }

  const std::vector<std::uint64_t> offsets64 = {0, 1, size - 1, size, 0xFFFFFFFFull, 0x7FFFFFFFFFFFFFFFull,
                                                0xFFFFFFFFFFFFFFFFull};
  for (std::uint64_t field : {16, 24, 32, 48, 56, 64, 72, 80, 88, 96, 112, 128, 136}) {
    for (std::uint64_t value : offsets64) {
      damages.push_back({"header field at " + std::to_string(field) + " := " + Hex(value), With(job, field, value)});
    }
  }
  const std::vector<std::uint32_t> numbers32 = {0, 1, 5, 7, 0x7FFFFFFFu, 0xFFFFFFFFu};
  for (std::uint64_t field : {4, 8, 12, 40, 104}) {
    for (std::uint32_t value : numbers32) {
      damages.push_back({"header field at " + std::to_string(field) + " := " + Hex(value), With(job, field, value)});
    }
  }

  // The sections, along their next links from the start section.
  std::vector<std::uint64_t> sections;
  for (std::uint64_t at = Get64(job, 72); at >= 144 && at + 40 <= size && sections.size() < 64; at = Get64(job, at + 8)) {
    if (!sections.empty() && at <= sections.back()) break;
    sections.push_back(at);
  }
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const std::uint64_t at = sections[i];
    const std::string name = "section " + std::to_string(i);
    std::vector<std::uint64_t> links = {0, at, at + 1, at + 39, size, 0xFFFFFFFFFFFFFFFFull};
    if (i > 0) links.push_back(sections[i - 1]);  // back to the one before: a circle
    if (i + 1 < sections.size()) links.push_back(sections[i + 1]);  // forward from the previous link: a circle in reverse
    for (std::uint64_t value : links) {
      damages.push_back({name + " next := " + Hex(value), With(job, at + 8, value)});
      damages.push_back({name + " previous := " + Hex(value), With(job, at + 32, value)});
    }
    for (std::uint32_t value : numbers32) {
      damages.push_back({name + " data size := " + Hex(value), With(job, at + 16, value)});
      damages.push_back({name + " type := " + Hex(value), With(job, at + 28, value)});
    }
    damages.push_back({name + " kind := 4", With(job, at + 20, std::uint32_t{4})});
    damages.push_back({name + " header overwritten", With(With(job, at, ~std::uint64_t{0}), at + 8, ~std::uint64_t{0})});

    // Its object records, when it is a sequence.
    if (Get32(job, at + 28) != 2) continue;
    const std::uint64_t end = at + 40 + Get32(job, at + 16);
    int record = 0;
    for (std::uint64_t head = at + 40; head + 12 <= end && Get32(job, head) == 0xFFFFFFFFu; ++record) {
      const std::string recordName = name + " record " + std::to_string(record);
      for (std::uint32_t value : numbers32) {
        damages.push_back({recordName + " length := " + Hex(value), With(job, head + 4, value)});
        damages.push_back({recordName + " class name length := " + Hex(value), With(job, head + 8, value)});
        // The first field after the class name: the layout version.
        const std::uint64_t version = head + 12 + Get32(job, head + 8);
        damages.push_back({recordName + " version := " + Hex(value), With(job, version, value)});
      }
      damages.push_back({recordName + " marker := 0", With(job, head, std::uint32_t{0})});
      head += 8 + Get32(job, head + 4);
    }
  }
  return damages;
}

class DamagedSpoolFile : public ::testing::Test {
 protected:
  ScopedCountingClock clock_;  // a short header is retried 100 times, 100 ms apart
  ScopedQuietLog quiet_;
  ScopedTempDir dir_;
};

TEST_F(DamagedSpoolFile, EveryDamageIsReadToACleanEnd) {
  const std::wstring written = dir_.File("written.kvl");
  {
    const JobPlan plan = MakeJobPlan(99u, JobShape{6, 300, 3, 2, 0, 0});
    std::unique_ptr<CSpoolData> spool(CreateSpoolData());
    JobWriteObserver ignore;
    WriteJob(*spool, written, plan, ignore);
  }
  const std::string job = ReadJobFiles(written).at(0);
  ASSERT_GT(job.size(), 1000u);
  ASSERT_EQ(ExerciseSpoolFile(written), "");

  const std::vector<Damage> damages = Damages(job);
  ASSERT_GT(damages.size(), 250u);  // the walk found the sections and records
  const std::wstring path = dir_.File("damaged.kvl");
  int failures = 0;
  for (const Damage& damage : damages) {
    {
      std::ofstream out(kvx::WideToUtf8(path), std::ios::binary | std::ios::trunc);
      out.write(damage.bytes.data(), static_cast<std::streamsize>(damage.bytes.size()));
    }
    const std::string problem = ExerciseSpoolFile(path);
    if (!problem.empty()) {
      ADD_FAILURE() << damage.what << ": " << problem;
      if (++failures >= 10) return;
    }
  }
}

}  // namespace
