// kvxspool decode: what a job tells the printer, command by command. For a
// job FILE, each object's bytes as the output stage would send them (what its
// dialogues write to the port, then its raw data) and the head of each raw
// section; with --capture, bytes captured from a port. See docs/kvxspool.md.
#include "Command.h"
#include "FieldJson.h"
#include "Hex.h"
#include "JobAbort.h"
#include "JobFile.h"
#include "LibraryError.h"
#include "SimPort.h"
#include "SimStatusSensor.h"
#include "ToolPrompt.h"
#include "Transcript.h"
#include "VirtualClock.h"

#include <ClassLanguages.h>
#include <DecodeOutput.h>
#include <Decoder.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

namespace kvxspool {

namespace {

namespace decode = kvx::decode;

// Without --all a raw section is decoded this far.
constexpr std::size_t kRawHeadBytes = 4096;
// A dialogue that waits longer than this in virtual time is given up.
constexpr std::uint64_t kVirtualTimeLimitMs = 3600 * 1000;

// object -1 stands for every object; --object accepts only non-negative numbers.
struct DecodeOptions {
  std::string file;
  int object = -1;
  bool json = false;
  bool all = false;
  bool capture = false;
  bool transcript = false;
  std::string language;  // empty: by class, or recognised; "auto": recognised
};

// Null means no forced language; the decoder then chooses by class or recognises the bytes.
const decode::CommandLanguage* ChosenLanguage(const std::string& name) {
  if (name.empty() || name == "auto") return nullptr;
  const decode::CommandLanguage* language = decode::FindLanguage(name);
  if (!language) {
    std::string known;
    // Each name is added with a leading ", ", so the message lists "auto" and then every language
    // name.
    for (const decode::CommandLanguage* each : decode::AllLanguages()) known += std::string(", ") + each->Name();
    FailUsage("--language " + name + ": not a command language (auto" + known + ")");
  }
  return language;
}

// What went to the port, in order: bytes, and parameter blocks for the
// port's driver in between.
struct PortEvent {
  // For a parameter block, the bytes the block carries.
  std::vector<std::uint8_t> bytes;
  std::optional<Json> deviceBlock;  // the SendDeviceBlock entry of the transcript
};

// Bytes written after the last event: they join its bytes unless it is a
// parameter block.
void AddWrittenBytes(const std::vector<std::uint8_t>& bytes, std::vector<PortEvent>& events) {
  // Consecutive writes merge into one event, so bytes split over several Write calls are decoded
  // as one stream.
  if (events.empty() || events.back().deviceBlock) events.emplace_back();
  events.back().bytes.insert(events.back().bytes.end(), bytes.begin(), bytes.end());
}

void AddTranscriptEntry(const Json& entry, std::vector<PortEvent>& events) {
  // Entries without a call are skipped; a missing or non-text hex reads as "".
  if (!entry.is_object() || !entry.contains("call")) return;
  const Json& call = entry["call"];
  const std::string hex = entry.contains("hex") && entry["hex"].is_string() ? entry["hex"].get<std::string>() : "";
  if (call == "Write") {
    // A Write whose hex does not convert is dropped, while a SendDeviceBlock is kept with no
    // bytes.
    std::optional<std::vector<std::uint8_t>> bytes = FromHex(hex);
    if (bytes) AddWrittenBytes(*bytes, events);
  } else if (call == "SendDeviceBlock") {
    events.push_back(PortEvent{FromHex(hex).value_or(std::vector<std::uint8_t>()), entry});
  }
}

// offset is the count of written bytes before the block; the block's own bytes do not count toward
// later offsets.
decode::Command DeviceBlockCommand(const PortEvent& event, std::size_t offset) {
  decode::Command command;
  command.offset = offset;
  command.size = event.bytes.size();
  command.language = "port";
  command.command = "SendDeviceBlock";
  command.title = "parameter block for the port's driver";
  const Json& entry = *event.deviceBlock;
  // A missing or non-integer key reads as 0.
  auto number = [&](const char* key) -> std::int64_t {
    return entry.contains(key) && entry[key].is_number_integer() ? entry[key].get<std::int64_t>() : 0;
  };
  command.params.push_back({"kind", number("kind"), "kind " + std::to_string(number("kind"))});
  command.params.push_back({"param", number("param"), "param " + std::to_string(number("param"))});
  command.params.push_back({"size", static_cast<std::int64_t>(event.bytes.size()),
                            std::to_string(event.bytes.size()) + " bytes"});
  if (entry.contains("text") && entry["text"].is_string()) {
    const std::string text = entry["text"].get<std::string>();
    command.params.push_back({"text", text, "text \"" + text + "\""});
  }
  command.bytes = event.bytes;
  return command;
}

// Decodes the events as one stream: offsets count the bytes written.
std::vector<decode::Command> DecodeEvents(const std::vector<PortEvent>& events, const decode::DecodeRequest& request) {
  std::vector<decode::Command> commands;
  std::size_t offset = 0;
  // A copy, so that preferred can change from event to event while request stays as given.
  decode::DecodeRequest each = request;
  for (const PortEvent& event : events) {
    if (event.deviceBlock) {
      commands.push_back(DeviceBlockCommand(event, offset));
      // Skipping the offset update keeps offsets counting only the bytes written, not those of
      // blocks.
      continue;
    }
    for (decode::Command& command : decode::Decode(event.bytes, each)) {
      // Decode counts from 0 in each event, so its offsets are shifted by the bytes written
      // before.
      command.offset += offset;
      // The next stream begins where this one's language left off.
      if (!command.language.empty() && !request.language) each.preferred = decode::FindLanguage(command.language);
      commands.push_back(std::move(command));
    }
    offset += event.bytes.size();
  }
  return commands;
}

// In text mode each line is printed at once; in JSON mode only commands are collected, and Finish
// must be called once at the end to print the array.
class Listing {
 public:
  explicit Listing(bool json) : json_(json) {}

  void Heading(const std::string& text) {
    if (!json_) std::cout << text << '\n';
  }
  void Note(const std::string& text) {
    if (!json_) std::cout << "    note: " << text << '\n';
  }
  void Commands(const std::vector<decode::Command>& commands, const Json& where) {
    for (const decode::Command& command : commands) {
      if (!json_) {
        std::cout << "  " << decode::CommandLine(command) << '\n';
        continue;
      }
      // The location fields come first, so a decoded key of the same name replaces them.
      Json entry = where;
      const Json decoded = decode::CommandToJson(command);
      for (const auto& item : decoded.items()) entry[item.key()] = item.value();
      entries_.push_back(std::move(entry));
    }
  }
  void Finish() {
    // One line without indentation; text that is not valid UTF-8 is replaced rather than making
    // the dump throw.
    if (json_) std::cout << entries_.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  }

 private:
  bool json_;
  Json entries_ = Json::array();
};

// The virtual printer the objects' dialogues talk to: ready, taking every
// byte, answering every prompt with OK, its waits taking no real time.
class DecodePrinter {
 public:
  // transcript_ and clock_ are declared before port_ and sensor_, so they are built before they
  // are handed to them; reordering the members would break this.
  DecodePrinter()
      : port_("", Json(), "decode", transcript_, clock_.get()),
        sensor_(SimStatusSensor::Make(Json::object(), "decode", transcript_, clock_.get())),
        prompt_(std::make_shared<ToolPrompt>(PromptAnswer::Ok, nullptr, &transcript_, nullptr)) {
    port_.SetSensor(sensor_->Interface());
    VirtualClock* clock = clock_.get();
    // Called at every virtual sleep; once virtual time passes an hour the shared abort is set,
    // which ends a dialogue waiting for an answer that never comes.
    clock_->SetSleepListener([clock, this](DWORD) {
      if (clock->NowMillisecondsConst() > kVirtualTimeLimitMs) abort_.Abort("waited an hour of virtual time");
    });
  }

  // Runs the object's dialogues as the output stage does and returns what
  // went to the port, its raw data last. Adds to notes what failed.
  std::vector<PortEvent> Send(CStrOb& object, const std::string& context, std::vector<std::string>& notes) {
    // The transcript grows over all objects; entries before first belong to earlier objects and
    // are left out.
    const std::size_t first = transcript_.Entries().size();
    ScopedClock clock(clock_);
    ScopedPrompt prompt(prompt_);
    // The status dialogue runs before the port dialogue, and each only when the object asks for
    // it.
    if (object.NeedsStatusCommunication()) Dialogue(object, true, notes);
    if (object.NeedsPortCommunication()) Dialogue(object, false, notes);
    std::vector<PortEvent> events;
    for (std::size_t i = first; i < transcript_.Entries().size(); ++i) AddTranscriptEntry(transcript_.Entries()[i], events);
    try {
      std::vector<std::uint8_t> raw = ObjectRawData(object, context);
      // The raw data joins the last written bytes unless a parameter block came last.
      if (!raw.empty()) AddWrittenBytes(raw, events);
    } catch (const ToolError& error) {
      // A failure to read the raw data becomes a note, so the dialogues' bytes are still listed.
      notes.push_back(error.what());
    }
    return events;
  }

 private:
  void Dialogue(CStrOb& object, bool status, std::vector<std::string>& notes) {
    const char* name = status ? "status" : "port";
    int result = 0;
    try {
      // The status dialogue gets the sensor of port_ as well as the port; both get the abort that
      // the clock's listener can set.
      result = status ? object.DoStatusSensorCommunication(port_.Sensor(), &port_, &abort_)
                      : object.DoPortCommunication(&port_, &abort_);
    } catch (const std::exception& error) {
      notes.push_back(std::string("the ") + name + " dialogue failed: " + error.what());
      return;
    } catch (...) {
      notes.push_back(std::string("the ") + name + " dialogue failed");
      return;
    }
    // 0 means the dialogue stopped the job; the object's abort reason is appended when it has one.
    if (result == 0) {
      std::string reason = kvx::WideToUtf8(object.GetAbortReason().view());
      notes.push_back(std::string("the ") + name + " dialogue stopped the job" +
                      (reason.empty() ? std::string() : ": " + reason));
    }
  }

  Transcript transcript_;
  std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>();
  SimPort port_;
  std::unique_ptr<SimStatusSensor> sensor_;
  std::shared_ptr<ToolPrompt> prompt_;
  JobAbort abort_;
};

// Reads at most limit bytes from the start of the section's stream; a missing stream, a throwing
// read and a short read each end the job with FailJob.
std::vector<std::uint8_t> ReadSectionHead(JobFile& job, IReadSectionInfo& section,
                                          const SpoolSectionHeaderFields& header, std::size_t limit) {
  CReadByteStream* stream = nullptr;
  section.GetByteStream(stream);
  if (!stream) FailJob(job.ErrorMessage());
  // With --all, limit is the section's data size, so the whole section is read.
  const std::size_t size = std::min<std::size_t>(stream->GetSize(), limit);
  std::vector<std::uint8_t> bytes(size);
  unsigned int got = 0;
  try {
    // An empty section is not read at all, and got stays 0, which equals size.
    if (size) got = stream->ReadBytes(bytes.data(), static_cast<unsigned int>(size));
  } catch (...) {
    FailJob(job.Path() + ": section at offset " + std::to_string(header.offset) + ": " + DescribeCurrentException());
  }
  if (got != size) {
    FailJob(job.Path() + ": section at offset " + std::to_string(header.offset) + ": data ends after " +
            std::to_string(got) + " bytes (damaged or truncated file)");
  }
  return bytes;
}

int RunDecodeJob(const DecodeOptions& options) {
  const decode::CommandLanguage* forced = ChosenLanguage(options.language);
  const bool recognise = options.language == "auto";
  std::unique_ptr<JobFile> job = JobFile::Open(options.file);
  Listing listing(options.json);
  DecodePrinter printer;
  int index = 0;
  bool found = false;
  const decode::CommandLanguage* printerLanguage = nullptr;

  // printerLanguage carries over from section to section, so a raw section gets as preferred
  // language the one of the last known command of the objects before it.
  bool ended = job->ForEachSection(IterationOptions{}, [&](IReadSectionInfo& section,
                                                           const SpoolSectionHeaderFields& header) {
    const std::string where = job->Path() + ": section at offset " + std::to_string(header.offset);
    if (section.IsSequence()) {
      bool headed = false;
      job->ForEachObject(section, header, [&](CStrOb* object, const std::string& className) {
        // index counts every object, skipped ones and those of unknown class included, so --object
        // numbers match the list and the error can name the total.
        const int number = index++;
        if (options.object >= 0 && number != options.object) return;
        found = true;
        // The section heading appears once, and only when a selected object lies in it; with
        // --object other sections print nothing.
        if (!headed) {
          listing.Heading("section at offset " + std::to_string(header.offset) + ": sequence, kind " +
                          std::to_string(header.kind));
          headed = true;
        }
        const std::string title = "  object " + std::to_string(number) + ": " + className;
        if (!object) {
          listing.Heading(title + ": unknown class, not decoded");
          return;
        }
        const decode::CommandLanguage* byClass = decode::LanguageOfClass(className);
        decode::DecodeRequest request;
        // A forced language wins; with "auto" none is set so the bytes are recognised; otherwise
        // the class's language, which may be null and also lead to recognition.
        request.language = forced ? forced : recognise ? nullptr : byClass;
        request.preferred = printerLanguage;
        request.model = className;
        std::vector<std::string> notes;
        std::vector<PortEvent> events = printer.Send(*object, where, notes);
        std::size_t written = 0;
        std::size_t blocks = 0;
        // Block bytes and written bytes are tallied apart for the heading.
        for (const PortEvent& event : events) (event.deviceBlock ? blocks : written) += event.bytes.size();
        std::string heading = title;
        if (written) {
          heading += ", " + std::to_string(written) + " bytes";
          if (request.language) heading += std::string(" of ") + request.language->Title();
        }
        if (blocks) heading += ", " + std::to_string(blocks) + " bytes in blocks for the port's driver";
        if (!written && !blocks) heading += ": no bytes";
        listing.Heading(heading);
        for (const std::string& note : notes) listing.Note(note);
        std::vector<decode::Command> commands = DecodeEvents(events, request);
        for (const decode::Command& command : commands) {
          // Only known commands with a language update printerLanguage, so unknown text does not
          // shift the hint for later objects.
          if (command.known && !command.language.empty()) printerLanguage = decode::FindLanguage(command.language);
        }
        listing.Commands(commands, Json{{"section", header.offset}, {"object", number}, {"class", className}});
      });
      return;
    }
    // With --object only sequence sections matter, so raw sections are neither read nor listed.
    if (options.object >= 0) return;
    const std::vector<std::uint8_t> head =
        ReadSectionHead(*job, section, header, options.all ? header.dataSize : kRawHeadBytes);
    listing.Heading("section at offset " + std::to_string(header.offset) + ": raw, kind " +
                    std::to_string(header.kind) + ", " + std::to_string(header.dataSize) + " bytes");
    decode::DecodeRequest request;
    // A raw section has no class, so only a forced language applies; otherwise the hint and
    // recognition decide.
    request.language = forced;
    request.preferred = printerLanguage;
    request.rasterFollows = true;
    // totalSize is the size of the whole section, which can exceed the head read when --all is not
    // given.
    request.totalSize = header.dataSize;
    listing.Commands(decode::Decode(head, request),
                     Json{{"section", header.offset}, {"object", nullptr}, {"class", nullptr}});
  });
  listing.Finish();
  // The listing is printed first, then NoteGrowingJob is called when the section walk returned
  // false.
  if (!ended) NoteGrowingJob(*job);
  // found stays false when the number is at least the count of objects.
  if (options.object >= 0 && !found) {
    FailUsage("--object " + std::to_string(options.object) + ": the job has " + std::to_string(index) + " objects");
  }
  return kExitOk;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // errno from the failed open names the cause, as "No such file or directory".
  if (!in) FailJob(path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) FailJob(path + ": cannot be read");
  return bytes;
}

int RunDecodeCapture(const DecodeOptions& options) {
  decode::DecodeRequest request;
  request.language = ChosenLanguage(options.language);
  std::vector<std::uint8_t> bytes = ReadWholeFile(options.file);
  std::vector<PortEvent> events;
  if (options.transcript) {
    // Parsing without exceptions yields a discarded value on bad JSON, which is not an array and
    // so ends in the same message.
    Json transcript = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!transcript.is_array()) FailJob(options.file + ": not a transcript (a JSON array of calls)");
    for (const Json& entry : transcript) AddTranscriptEntry(entry, events);
  } else {
    // Plain captured bytes are one event decoded as a single stream from offset 0.
    events.push_back(PortEvent{std::move(bytes), std::nullopt});
  }
  Listing listing(options.json);
  // The location object is empty, so JSON entries of a capture have no section, object or class
  // keys.
  listing.Commands(DecodeEvents(events, request), Json::object());
  listing.Finish();
  return kExitOk;
}

int RunDecode(const DecodeOptions& options) {
  if (options.capture) {
    // Both checks run before any file is opened, so a wrong combination of options ends with exit
    // 2.
    if (options.object >= 0) FailUsage("--object needs a job, not a capture");
    return RunDecodeCapture(options);
  }
  if (options.transcript) FailUsage("--transcript needs --capture");
  return RunDecodeJob(options);
}

}  // namespace

CommandSetup AddDecodeCommand(CLI::App& app) {
  // Shared with the action, so the values CLI11 parses into it live until RunDecode reads them.
  auto options = std::make_shared<DecodeOptions>();
  CLI::App* command = app.add_subcommand(
      "decode", "Show what a job (or bytes captured from a port) tells the printer, command by command");
  command->add_option("FILE", options->file, "The spool file, or with --capture the captured bytes")->required();
  // Without --object the field keeps -1 and every object is decoded.
  command->add_option("--object", options->object,
                      "Only this object: records counted from 0 over the sequence sections, as 'objects' lists them")
      ->check(CLI::NonNegativeNumber);
  command->add_flag("--json", options->json,
                    "Print a JSON array with one object per command: offset, size, language, command, params, text, "
                    "hex (and section, object, class for a job)");
  command->add_flag("--all", options->all, "Decode raw sections whole, not only their first 4 KiB");
  command->add_flag("--capture", options->capture,
                    "FILE holds bytes captured from a port (a file: port's output), not a job");
  command->add_flag("--transcript", options->transcript,
                    "With --capture: FILE is a sim: transcript; its Write entries are the bytes");
  command->add_option("--language", options->language,
                      "The command language: auto (recognised from the bytes) or one of the language names "
                      "(default: the object's, else auto)");
  return {command, [options] { return RunDecode(*options); }};
}

}  // namespace kvxspool
