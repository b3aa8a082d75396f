// kvxspool raw FILE: the bytes that the output stage would send, in order:
// each raw section's data and each object's raw data.
#include "Command.h"
#include "FieldJson.h"
#include "FileRangeSend.h"
#include "Hex.h"
#include "JobFile.h"
#include "VirtualClock.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace kvxspool {

namespace {

struct RawOptions {
  std::string file;
  std::string out;
  IterationOptions iteration;
  bool json = false;
};

// Where the bytes go: a file, standard output, or a hex dump on a terminal.
class ByteOutput {
 public:
  explicit ByteOutput(const std::string& path) : path_(path) {
    if (!path.empty()) {
      file_ = std::fopen(path.c_str(), "wb");
      if (!file_) FailJob(path + ": " + std::strerror(errno));
    } else {
      file_ = stdout;
      hexDump_ = ::isatty(STDOUT_FILENO) != 0;
    }
  }
  ~ByteOutput() {
    if (file_ && file_ != stdout) std::fclose(file_);
  }
  ByteOutput(const ByteOutput&) = delete;
  ByteOutput& operator=(const ByteOutput&) = delete;

  void Write(const std::uint8_t* data, std::size_t size) {
    if (hexDump_) {
      for (std::size_t i = 0; i < size; ++i) DumpByte(data[i]);
      return;
    }
    if (size && std::fwrite(data, 1, size, file_) != size) Fail();
  }

  // Bytes of an open file, straight from it where the output is a file or a
  // pipe; returns how many went (0: none, use Write).
  std::uint64_t WriteFromFile(int source, std::uint64_t offset, std::uint64_t count) {
    if (hexDump_) return 0;
    if (std::fflush(file_) != 0) Fail();
    std::string error;
    const std::int64_t sent = SendFileRange(::fileno(file_), source, offset, count, &error);
    if (sent < 0) FailJob((path_.empty() ? std::string("standard output") : path_) + ": " + error);
    return static_cast<std::uint64_t>(sent);
  }

  void Finish() {
    if (hexDump_ && column_ != 0) std::fputc('\n', file_);
    if (std::fflush(file_) != 0) Fail();
    if (file_ != stdout) {
      FILE* file = file_;
      file_ = nullptr;
      if (std::fclose(file) != 0) Fail();
    }
  }

 private:
  void DumpByte(std::uint8_t byte) {
    if (column_ == 0) std::fprintf(file_, "%08llx ", static_cast<unsigned long long>(offset_));
    std::fprintf(file_, " %02x", byte);
    ++offset_;
    if (++column_ == 16) {
      std::fputc('\n', file_);
      column_ = 0;
    }
  }
  [[noreturn]] void Fail() { FailJob((path_.empty() ? std::string("standard output") : path_) + ": " + std::strerror(errno)); }

  std::string path_;
  FILE* file_ = nullptr;
  bool hexDump_ = false;
  std::uint64_t offset_ = 0;
  int column_ = 0;
};

int RunRaw(const RawOptions& options) {
  // An object's raw data may come with a wait (a timed wait object sleeps
  // when asked for its data); looking at the bytes should not wait. Only
  // the objects get this clock: the container's lock retries keep real time.
  auto objectClock = std::make_shared<VirtualClock>();
  std::unique_ptr<JobFile> job = JobFile::Open(options.file);
  std::unique_ptr<ByteOutput> output;
  if (!options.json || !options.out.empty()) output = std::make_unique<ByteOutput>(options.out);
  Json sections = Json::array();

  bool ended = job->ForEachSection(options.iteration, [&](IReadSectionInfo& section,
                                                         const SpoolSectionHeaderFields& header) {
    Json entry = {{"offset", header.offset}, {"kind", header.kind}, {"type", header.type}};
    if (section.IsSequence()) {
      Json objects = Json::array();
      job->ForEachObject(section, header, [&](CStrOb* object, const std::string& className) {
        // A record of an unknown class yields no object and so no bytes.
        std::vector<std::uint8_t> bytes;
        if (object) {
          ScopedClock clock(objectClock);
          bytes = ObjectRawData(*object, job->Path() + ": section at offset " + std::to_string(header.offset));
        }
        if (output) output->Write(bytes.data(), bytes.size());
        if (options.json) objects.push_back(Json{{"class", className}, {"raw_hex", ToHex(bytes)}});
      });
      entry["objects"] = objects;
    } else if (options.json) {
      std::string hex;
      job->ReadSectionData(section, header, [&](const std::uint8_t* data, std::size_t size) {
        if (output) output->Write(data, size);
        hex += ToHex(data, size);
      });
      entry["data_hex"] = hex;
    } else {
      job->SendSectionData(
          section, header,
          [&](int source, std::uint64_t offset, std::uint64_t count) {
            return output->WriteFromFile(source, offset, count);
          },
          [&](const std::uint8_t* data, std::size_t size) { output->Write(data, size); });
    }
    if (options.json) sections.push_back(entry);
  });

  if (output) output->Finish();
  if (options.json) std::cout << sections.dump() << '\n';
  if (!ended) NoteGrowingJob(*job);
  return kExitOk;
}

}  // namespace

CommandSetup AddRawCommand(CLI::App& app) {
  auto options = std::make_shared<RawOptions>();
  CLI::App* command = app.add_subcommand(
      "raw", "Write the bytes the output stage would send: raw sections' data and each object's raw data, in order");
  command->add_option("FILE", options->file, "The spool file")->required();
  command->add_option("--out", options->out, "Write the bytes to this file (default: standard output, as a hex "
                                             "dump when it is a terminal)");
  AddIterationOptions(*command, options->iteration);
  command->add_flag("--json", options->json,
                    "Print a JSON array with one entry per section: {offset, kind, type, data_hex} for a raw section, "
                    "{offset, kind, type, objects: [{class, raw_hex}]} for a sequence");
  return {command, [options] { return RunRaw(*options); }};
}

}  // namespace kvxspool
