// A spool job opened for reading by the tool: opening with errors that name
// the file and the cause, section iteration as the output stage does it,
// section data in chunks, the objects of a sequence and their raw data.
#pragma once

#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include <CLI/CLI.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvxspool {

class JobFile;

// The iteration options that sections, objects and raw share.
struct IterationOptions {
  bool reverse = false;
  int startMode = -1;  // -1: 0 forward (start section), 4 reverse (last section)
  int stopMode = 0;

  int EffectiveStartMode() const { return startMode >= 0 ? startMode : (reverse ? 4 : 0); }
};

void AddIterationOptions(CLI::App& command, IterationOptions& options);

// The data of one section is handed out in pieces of at most this size.
constexpr std::size_t kDataChunkSize = 64 * 1024;

using DataSink = std::function<void(const std::uint8_t* data, std::size_t size)>;
// Sends up to count bytes of the open descriptor fd from offset on straight
// from the file; returns how many it sent (0: it cannot, the rest goes to a
// DataSink). Throws ToolError when the destination fails.
using FileRangeSink = std::function<std::uint64_t(int fd, std::uint64_t offset, std::uint64_t count)>;
// Gets each record of a sequence: the object (null for a class that is not
// registered; the tool keeps ownership) and the class name stored in it.
using ObjectVisitor = std::function<void(CStrOb* object, const std::string& className)>;
// The same, handing over the object: the visitor may keep it by moving it
// out of the pointer.
using OwnedObjectVisitor = std::function<void(std::unique_ptr<CStrOb>& object, const std::string& className)>;

class JobFile {
 public:
  // Opens a finished or growing job that is already on disk. Throws ToolError
  // (exit 1) naming the file and the cause: missing, unreadable, too short
  // for a spool file header, not a spool file, damaged.
  static std::unique_ptr<JobFile> Open(const std::string& path);

  // The file's state before a container is involved: throws ToolError for a
  // missing or unreadable path; returns its size.
  static std::uint64_t FileSize(const std::string& path);

  const std::string& Path() const { return path_; }
  CSpoolData& Container() { return *container_; }

  // The header as the container holds it.
  SpoolFileHeaderFields Header();

  // A new iterator, owned by the container (the previous one is deleted).
  IReadSectionIterator* CreateIterator(const IterationOptions& options);

  SpoolSectionHeaderFields SectionHeader(IReadSectionInfo& section);

  // Iterates once over the sections that have ended, calling visit for each.
  // Returns false when iteration stopped at a section that is not written
  // yet (the job is still growing), true at the end of the job.
  bool ForEachSection(const IterationOptions& options,
                      const std::function<void(IReadSectionInfo&, const SpoolSectionHeaderFields&)>& visit);

  // Hands the section's data to sink in chunks; throws ToolError when the
  // data cannot be read whole.
  void ReadSectionData(IReadSectionInfo& section, const SpoolSectionHeaderFields& header, const DataSink& sink);

  // Hands a raw section's data to fromFile straight from the job's file,
  // and whatever fromFile does not take (all of it where the data cannot be
  // sent from the file, or the section is smaller than kDataChunkSize) to
  // sink, in order; throws ToolError as ReadSectionData does.
  void SendSectionData(IReadSectionInfo& section, const SpoolSectionHeaderFields& header,
                       const FileRangeSink& fromFile, const DataSink& sink);

  // Reads every record of a sequence section in order.
  void ForEachObject(IReadSectionInfo& section, const SpoolSectionHeaderFields& header, const ObjectVisitor& visit);
  void ForEachOwnedObject(IReadSectionInfo& section, const SpoolSectionHeaderFields& header,
                          const OwnedObjectVisitor& visit);

  // Throws ToolError when the container has recorded an error.
  void CheckError();

  // "<path>: <cause>" for the container's current error.
  std::string ErrorMessage();

  JobFile(std::string path, std::unique_ptr<CSpoolData> container)
      : path_(std::move(path)), container_(std::move(container)) {}
  ~JobFile();
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;

 private:
  // The descriptor of the file (main or part) that holds a section's data,
  // kept open while sections come from the same file (on a network file
  // system: while its name still names it); -1 when it cannot be opened.
  int DataFile(const CStringW& path);

  std::string path_;
  std::unique_ptr<CSpoolData> container_;
  CStringW dataPath_;
  int dataFd_ = -1;
  bool dataShared_ = false;  // the data file lies on a network file system
};

// Writes the note that a listing stops at the end of a job still being
// written.
void NoteGrowingJob(const JobFile& job);

// Whether path is a job whose header is not written yet: empty, or its
// header bytes (as many as there are) all zero.
bool HeaderNotWrittenYet(const std::string& path);

// Opens a container on path without the size check and returns it with its
// error code (0 on success). For callers that wait for a growing job.
std::unique_ptr<JobFile> TryOpenJob(const std::string& path, int* error, std::string* message);

// The raw printer data of an object (GetReadByteStream, which runs
// GenRawData). Throws ToolError, beginning with context, when the data cannot
// be made or read whole.
std::vector<std::uint8_t> ObjectRawData(CStrOb& object, const std::string& context);

std::string ClassNameOf(const CStrOb& object);

// The cause text of a container error code.
std::string ContainerErrorCause(CSpoolData& container, int error);

}  // namespace kvxspool
