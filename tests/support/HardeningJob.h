// A seeded print job for the hardening tests: what the job holds (sections,
// objects, previews, part size), a writer that stores it through a container
// and tells an observer what each operation did, a reader that reads a job
// back the way the output stage does, and checks of what was read against
// what was planned.
#pragma once

#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include "support/HostFakes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvx::hardening {

struct PlannedObject {
  enum class Type { Wait, Human, ByteStream };
  Type type = Type::Wait;
  std::wstring text;
  int number = 0;
  // CStrObHuman: the first block; CStrObByteStream: the bytes appended after
  // the class name.
  std::string bytes;
};

struct PlannedSection {
  int kind = 2;
  bool sequence = false;
  std::string data;  // raw sections
  std::vector<PlannedObject> objects;  // sequence sections
};

struct PlannedPreview {
  int page = 0;
  std::vector<std::uint8_t> bitmap;  // a packed 24-bit DIB
};

struct JobStep {
  enum class Type { Section, Preview };
  Type type = Type::Section;
  std::size_t index = 0;
};

struct JobPlan {
  std::int64_t partSize = 0;  // 0: the default (one file)
  int reserve = 0;
  std::wstring jobName;
  std::string properties;
  std::wstring comment;
  int previewCount = 0;
  std::vector<PlannedSection> sections;
  std::vector<PlannedPreview> previews;
  std::vector<JobStep> steps;  // writing order of sections and previews
};

struct JobShape {
  int sections = 10;
  std::size_t maxRawSize = 6000;
  int maxObjects = 4;
  int previews = 3;
  std::int64_t partSize = 0;
  int reserve = 0;
};

// The first section is of kind 2 so that a reader starting at the start
// section sees every section.
JobPlan MakeJobPlan(std::uint32_t seed, const JobShape& shape);

std::unique_ptr<CStrOb> MakeObject(const PlannedObject& planned);
// An object as its record stores it: Save's bytes, and for a CStrObByteStream
// the bytes of its stream after them.
std::string ObjectRecordBytes(CStrOb& object);
// The data bytes of a section as the writer lays them down.
std::string ExpectedSectionData(const PlannedSection& section);

class JobWriteObserver {
 public:
  virtual ~JobWriteObserver() = default;
  // Every container operation with an int result.
  virtual void Result(const char* operation, int result) {
    (void)operation;
    (void)result;
  }
  // An operation that threw one of the exceptions it is specified to throw.
  virtual void Threw(const char* operation, const std::string& what) {
    (void)operation;
    (void)what;
  }
  // Section i ended with every operation of it successful.
  virtual void SectionEnded(std::size_t index) { (void)index; }
  virtual void PreviewStored(std::size_t index) { (void)index; }
  // Something a correct container never does.
  virtual void Problem(const std::string& text) { (void)text; }
};

// Writes the plan to path. Goes on after failures, as far as the container
// lets it; the caller deletes the container.
void WriteJob(CSpoolData& spool, const std::wstring& path, const JobPlan& plan, JobWriteObserver& observer);

struct SectionRead {
  bool sequence = false;
  bool kind3Or5 = false;
  int counter = 0;
  std::string data;
  bool dataFailed = false;  // short read, exception or no stream
  std::vector<std::string> objects;
  bool objectsFailed = false;  // GetNextObject threw
};

struct IterationRead {
  std::vector<SectionRead> sections;
  int notYetAvailable = 0;  // the flag of the final GetNextSection
  int error = 0;  // the container's error after the iteration
  bool overrun = false;  // more sections than any job here has
};

// Drops log records while it lives (damaged input logs an error per record).
class ScopedQuietLog {
 public:
  ScopedQuietLog();
  ~ScopedQuietLog();
  ScopedQuietLog(const ScopedQuietLog&) = delete;
  ScopedQuietLog& operator=(const ScopedQuietLog&) = delete;

 private:
  std::shared_ptr<ILogSink> previous_;
};

struct JobRead {
  int openResult = 0;
  // Whether a section that starts an iteration has ended. Until then a
  // forward iteration from the start section returns nothing with the
  // not-yet-available flag clear: a follower waits for HasStartSection.
  bool hasStartSection = false;
  std::wstring jobName;
  std::string properties;
  std::wstring comment;
  int previewCount = 0;
  std::map<int, std::string> previews;  // the pages that loaded
  bool previewFailed = false;
  IterationRead forward;  // start mode 0
  IterationRead reverse;  // start mode 4
  std::vector<std::string> exceptions;  // specified exceptions met on the way
};

// Reads the job at path as the output stage does: the items, a forward
// iteration from the start section, and a reverse one from the last section
// in a second container. Catches only the exceptions the operations are
// specified to throw; anything else reaches the caller.
JobRead ReadJob(const std::wstring& path);

// What a reader of the plan's job must see.
SectionRead ExpectedSectionRead(const JobPlan& plan, std::size_t index);
// Describes how read differs from the planned section index ("" when equal).
std::string CompareSection(const JobPlan& plan, std::size_t index, const SectionRead& read);

// The bytes of the job's files: the main file and its part files in order.
std::vector<std::string> ReadJobFiles(const std::wstring& path);
void RemoveJobFiles(const std::wstring& path);

// The tests' fake clock (support/HostFakes.h).
using kvx::test::CountingClock;
using kvx::test::ScopedCountingClock;

// A fresh directory under the temporary folder, removed with its files.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::wstring File(const char* name) const;

 private:
  std::string path_;
};

}  // namespace kvx::hardening
