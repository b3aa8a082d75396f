#include "JobFile.h"

#include "Command.h"
#include "LibraryError.h"

#include <kvxspooldata/platform/FileSystemKind.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace kvxspool {

void AddIterationOptions(CLI::App& command, IterationOptions& options) {
  command.add_flag("--reverse", options.reverse, "Iterate from the last section backwards");
  command.add_option("--start-mode", options.startMode,
                     "Where iteration starts: 0 start section, 1 first kind-2 section, 2 mark A, 3 mark B, "
                     "4 last section (reverse only); default 0 forward, 4 reverse")
      ->check(CLI::Range(0, 4));
  command.add_option("--stop-mode", options.stopMode,
                     "Where iteration stops: 0 at the end, 2 before mark A, 3 before mark B")
      ->check(CLI::Range(0, 3));
}

std::string ContainerErrorCause(CSpoolData& container, int error) {
  switch (error) {
    case SPOOLDATA_ERR_INVALID_FORMAT:
      return "not a spool file (invalid file format)";
    case SPOOLDATA_ERR_INVALID_VERSION:
      return "spool file version not supported (invalid file version)";
    case SPOOLDATA_ERR_NOT_ENOUGH_DATA:
      return "damaged or truncated spool file (not enough data)";
    default:
      break;
  }
  if (error >= 1 && error <= 1000 && container.GetOsError() != 0) return std::strerror(container.GetOsError());
  std::string text = kvx::WideToUtf8(container.GetErrorText().view());
  const std::string prefix = "SpoolData: ";
  if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
  return text;
}

std::uint64_t JobFile::FileSize(const std::string& path) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) FailJob(path + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) FailJob(path + ": is a directory, not a spool file");
  return static_cast<std::uint64_t>(info.st_size);
}

std::unique_ptr<JobFile> TryOpenJob(const std::string& path, int* error, std::string* message) {
  std::unique_ptr<CSpoolData> container(CreateSpoolData());
  CStringW widePath(path.c_str());
  *error = container->Open(widePath.GetString());
  if (*error != 0) *message = path + ": " + ContainerErrorCause(*container, *error);
  return std::make_unique<JobFile>(path, std::move(container));
}

bool HeaderNotWrittenYet(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return false;  // the container names the cause
  char bytes[SpoolFileHeaderFields::kSize] = {};
  in.read(bytes, sizeof bytes);
  return std::all_of(bytes, bytes + in.gcount(), [](char b) { return b == 0; });
}

std::unique_ptr<JobFile> JobFile::Open(const std::string& path) {
  // A writer creates the file and writes its header after the bytes that
  // the header publishes: an empty file, or one whose header is still
  // zero, is a job being created.
  std::uint64_t size = FileSize(path);
  if (HeaderNotWrittenYet(path)) {
    FailJob(path + ": the spool file header is not written yet (" + std::to_string(size) +
            " bytes; a job that is being created?)");
  }
  // A shorter file cannot be a spool job. Checked here because the
  // container waits for a short header to grow before it gives up, which
  // suits a reader following a new job but not a look at a file.
  if (size < SpoolFileHeaderFields::kSize) {
    FailJob(path + ": not a spool file (" + std::to_string(size) + " bytes, shorter than the " +
            std::to_string(SpoolFileHeaderFields::kSize) + "-byte spool file header)");
  }
  int error = 0;
  std::string message;
  std::unique_ptr<JobFile> job = TryOpenJob(path, &error, &message);
  if (error != 0) FailJob(message);
  return job;
}

SpoolFileHeaderFields JobFile::Header() {
  SpoolFileHeaderFields fields;
  if (!container_->GetHeaderFields(fields)) FailJob(path_ + ": the library cannot report the file header");
  return fields;
}

IReadSectionIterator* JobFile::CreateIterator(const IterationOptions& options) {
  int start = options.EffectiveStartMode();
  IReadSectionIterator* iterator = options.reverse ? container_->CreateSectionIteratorReverse(start, options.stopMode)
                                                   : container_->CreateSectionIterator(start, options.stopMode);
  if (!iterator) FailJob(path_ + ": cannot iterate the sections: " + ErrorMessage());
  return iterator;
}

SpoolSectionHeaderFields JobFile::SectionHeader(IReadSectionInfo& section) {
  SpoolSectionHeaderFields fields;
  if (!section.GetHeaderFields(fields)) FailJob(path_ + ": the library cannot report section headers");
  return fields;
}

bool JobFile::ForEachSection(const IterationOptions& options,
                             const std::function<void(IReadSectionInfo&, const SpoolSectionHeaderFields&)>& visit) {
  IReadSectionIterator* iterator = CreateIterator(options);
  bool any = false;
  SpoolSectionHeaderFields last;
  for (;;) {
    int notYetAvailable = 0;
    IReadSectionInfo* section = iterator->GetNextSection(&notYetAvailable);
    if (!section) {
      CheckError();
      if (notYetAvailable) return false;
      // The iterator ends quietly where a link names a section it cannot
      // read; in a whole chain the last link leads to the end of the data
      // (forward) or to nothing (backward).
      if (any && options.stopMode == 0) {
        SpoolFileHeaderFields file = Header();
        if (!options.reverse && last.next < file.endOfData) {
          FailJob(path_ + ": damaged or truncated spool file: the section at offset " + std::to_string(last.next) +
                  " (after the one at " + std::to_string(last.offset) + ") cannot be read");
        }
        if (options.reverse && last.previous != 0) {
          FailJob(path_ + ": damaged or truncated spool file: the section at offset " +
                  std::to_string(last.previous) + " (before the one at " + std::to_string(last.offset) +
                  ") cannot be read");
        }
      }
      return true;
    }
    last = SectionHeader(*section);
    any = true;
    visit(*section, last);
  }
}

void NoteGrowingJob(const JobFile& job) {
  std::cerr << "kvxspool: " << job.Path() << ": the job is still being written; shown up to the last ended section\n";
}

std::string JobFile::ErrorMessage() {
  int error = container_->GetError();
  return path_ + ": " + ContainerErrorCause(*container_, error);
}

void JobFile::CheckError() {
  if (container_->GetError() != 0) FailJob(ErrorMessage());
}

void JobFile::ReadSectionData(IReadSectionInfo& section, const SpoolSectionHeaderFields& header,
                              const DataSink& sink) {
  CReadByteStream* stream = nullptr;
  section.GetByteStream(stream);
  if (!stream) FailJob(ErrorMessage());
  const unsigned int size = stream->GetSize();
  std::vector<std::uint8_t> buffer(std::min<std::size_t>(size, kDataChunkSize));
  unsigned int done = 0;
  while (done < size) {
    unsigned int want = static_cast<unsigned int>(std::min<std::size_t>(size - done, kDataChunkSize));
    unsigned int got = 0;
    try {
      got = stream->ReadBytes(buffer.data(), want);
    } catch (...) {
      FailJob(path_ + ": section at offset " + std::to_string(header.offset) + ": " + DescribeCurrentException());
    }
    if (got != want) {
      FailJob(path_ + ": section at offset " + std::to_string(header.offset) + ": data ends after " +
              std::to_string(done + got) + " of " + std::to_string(size) + " bytes (damaged or truncated file)");
    }
    sink(buffer.data(), got);
    done += got;
  }
}

JobFile::~JobFile() {
  if (dataFd_ >= 0) ::close(dataFd_);
}

namespace {
// Whether fd is still the file that path names.
bool StillNamedBy(int fd, const std::string& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}
}  // namespace

int JobFile::DataFile(const CStringW& path) {
  const std::string name = kvx::WideToUtf8(path.view());
  // The data must come from the file the container reads. On a local disk
  // it keeps the file it opened, whatever its name names later; on a
  // network file system it opens a job name that was deleted and written
  // again (by another host, say), and so does this.
  if (dataFd_ >= 0 && path == dataPath_ && (!dataShared_ || StillNamedBy(dataFd_, name))) return dataFd_;
  if (dataFd_ >= 0) ::close(dataFd_);
  dataPath_ = path;
  dataFd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  dataShared_ = dataFd_ >= 0 && kvx::FileSystemKindOfFile(dataFd_) == kvx::FileSystemKind::kNetwork;
  return dataFd_;
}

void JobFile::SendSectionData(IReadSectionInfo& section, const SpoolSectionHeaderFields& header,
                              const FileRangeSink& fromFile, const DataSink& sink) {
  CStringW file;
  std::uint64_t position = 0;
  // Small sections go through the buffers: one call per section to send
  // them would cost more than the copy it saves.
  const bool large = header.dataSize >= kDataChunkSize;
  const int fd = large && section.GetDataLocation(file, position) ? DataFile(file) : -1;
  if (fd < 0) {
    ReadSectionData(section, header, sink);
    return;
  }
  const std::uint64_t size = header.dataSize;
  std::uint64_t done = 0;
  while (done < size) {
    const std::uint64_t sent = fromFile(fd, position + done, size - done);
    if (sent == 0) break;
    done += std::min(sent, size - done);
  }
  // What could not be sent from the file: read here and handed on.
  std::vector<std::uint8_t> buffer;
  while (done < size) {
    if (buffer.empty()) buffer.resize(kDataChunkSize);
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, buffer.size()));
    const ssize_t got = ::pread(fd, buffer.data(), want, static_cast<off_t>(position + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      FailJob(path_ + ": section at offset " + std::to_string(header.offset) + ": data ends after " +
              std::to_string(done) + " of " + std::to_string(size) + " bytes" +
              (got < 0 ? std::string(": ") + std::strerror(errno) : std::string(" (damaged or truncated file)")));
    }
    sink(buffer.data(), static_cast<std::size_t>(got));
    done += static_cast<std::uint64_t>(got);
  }
}

void JobFile::ForEachObject(IReadSectionInfo& section, const SpoolSectionHeaderFields& header,
                            const ObjectVisitor& visit) {
  ForEachOwnedObject(section, header, [&](std::unique_ptr<CStrOb>& object, const std::string& className) {
    visit(object.get(), className);
  });
}

void JobFile::ForEachOwnedObject(IReadSectionInfo& section, const SpoolSectionHeaderFields& header,
                                 const OwnedObjectVisitor& visit) {
  std::unique_ptr<CReadStrObSequence> sequence(section.CreateSequence());
  if (!sequence) FailJob(ErrorMessage());
  for (int index = 0;; ++index) {
    std::unique_ptr<CStrOb> object;
    std::string className;
    try {
      object.reset(sequence->GetNextObject());
      className = object ? ClassNameOf(*object) : std::string(sequence->GetLastClassName().GetString());
    } catch (...) {
      FailJob(path_ + ": section at offset " + std::to_string(header.offset) + ", record " + std::to_string(index) +
              ": " + DescribeCurrentException());
    }
    if (!object && className.empty()) break;  // the end of the sequence
    visit(object, className);
  }
  CheckError();
}

std::vector<std::uint8_t> ObjectRawData(CStrOb& object, const std::string& context) {
  std::vector<std::uint8_t> bytes;
  unsigned int got = 0;
  try {
    CReadByteStream* stream = nullptr;
    object.GetReadByteStream(stream);
    if (!stream) return bytes;
    bytes.resize(stream->GetSize());
    if (bytes.empty()) return bytes;
    // The raw data stream of an object serves its data from the first byte
    // at every call, so it is read in one piece.
    got = stream->ReadBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
  } catch (...) {
    FailJob(context + ": raw data of " + ClassNameOf(object) + ": " + DescribeCurrentException());
  }
  if (got != bytes.size()) {
    FailJob(context + ": raw data of " + ClassNameOf(object) + " ends after " + std::to_string(got) + " of " +
            std::to_string(bytes.size()) + " bytes");
  }
  return bytes;
}

std::string ClassNameOf(const CStrOb& object) {
  const CRuntimeClass* runtimeClass = object.GetRuntimeClass();
  return runtimeClass && runtimeClass->m_lpszClassName ? runtimeClass->m_lpszClassName : "?";
}

}  // namespace kvxspool
