// The job description that "kvxspool create" writes a spool job from: a JSON
// file with the job name, comment, property block, previews, sections (raw
// data, or sequences of stream objects by class name with field values by
// name or a record body in hex), the complete flag and the part size.
// docs/kvxspool.md describes the format with an example.
#pragma once

#include "PreviewBitmap.h"

#include <kvxspooldata/spooldata/StrOb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvxspool {

struct ObjectDescription {
  std::string className;
  // The object to save, or null when the record body is given in hex.
  std::unique_ptr<CStrOb> object;
  std::vector<std::uint8_t> recordBody;
};

struct SectionDescription {
  int kind = 2;
  std::optional<int> setCounter;
  bool sequence = false;
  // Raw section: the data, from hex or text, or from a file.
  std::vector<std::uint8_t> data;
  std::string dataFile;
  std::vector<ObjectDescription> objects;
};

struct JobDescription {
  std::optional<std::string> jobName;
  std::optional<std::string> comment;
  std::optional<std::vector<std::uint8_t>> properties;
  std::optional<std::int64_t> partSize;
  int partReserve = 0;
  std::optional<int> sectionCounter;
  std::vector<PreviewBitmap> previews;
  // The sections in memory (a job read back for a copy)...
  std::vector<SectionDescription> sections;
  // ... or, for a description read from a file, not kept: WriteJob reads
  // them from the file at path again, one at a time, so that memory does not
  // grow with them.
  std::string path;
  std::size_t sectionCount = 0;
  bool complete = true;
  int elapsedMilliseconds = 0;
};

// Reads and checks a description as a stream; files it names are relative to
// its folder.
// Throws ToolError (bad usage) naming the file, the place and the fault.
JobDescription ReadJobDescription(const std::string& path);

// Writes the job to out. Throws ToolError (job error) naming out and the cause.
void WriteJob(JobDescription& job, const std::string& out);

}  // namespace kvxspool
