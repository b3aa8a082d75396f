// kvxspool print FILE --port URI: the output stage. Sends a job, following
// it while it is written, to a file or device, a raw socket printer or the
// virtual printer.
#include "Command.h"
#include "FilePort.h"
#include "JobAbort.h"
#include "MsJpkKeyFile.h"
#include "Language.h"
#include "OutputStage.h"
#include "PortUri.h"
#include "Progress.h"
#include "SimPrinter.h"
#include "SimUuidSource.h"
#include "TcpPort.h"
#include "ToolPrompt.h"
#include "VirtualClock.h"

#include <unistd.h>

#include <csignal>

#include <iostream>
#include <memory>
#include <optional>

namespace kvxspool {

namespace {

struct PrintOptions {
  std::string file;
  std::string port;
  std::string transcript;
  std::string answer;
  std::string msjpkKeyFile;
  std::string language;  // empty: the locale's
  double timeout = 0;
  bool quiet = false;
  PortSettings settings;
};

// Ignores a signal for the lifetime of the object.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int signalNumber) : signal_(signalNumber) {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(signal_, &ignore, &previous_);
  }
  ~IgnoredSignal() { sigaction(signal_, &previous_, nullptr); }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

 private:
  int signal_;
  struct sigaction previous_{};
};

// The virtual time a user takes to answer a prompt of the virtual printer:
// a dialogue that asks again and again still reaches the time limit.
constexpr std::uint64_t kPromptAnswerMilliseconds = 1000;

std::optional<PromptAnswer> ParseAnswer(const std::string& answer) {
  if (answer.empty()) return std::nullopt;
  return answer == "ok" ? PromptAnswer::Ok : PromptAnswer::Cancel;
}

int RunPrint(const PrintOptions& options) {
  PortUri uri = PortUri::Parse(options.port);
  if (!options.transcript.empty() && uri.kind != PortUri::Kind::Sim) {
    FailUsage("--transcript needs the virtual printer (--port sim:CONFIG.json)");
  }
  // The objects' message boxes take their texts from the string table in
  // this language.
  UseLanguage(options.language);

  if (!options.msjpkKeyFile.empty()) UseMsJpkKeyFile(options.msjpkKeyFile);

  Progress progress(!options.quiet && ::isatty(STDERR_FILENO) != 0);
  auto note = [&progress](const std::string& text) { progress.Note(text); };
  JobAbort abort;

  std::unique_ptr<SimPrinter> sim;
  std::unique_ptr<OutputPort> devicePort;
  OutputPort* port = nullptr;
  switch (uri.kind) {
    case PortUri::Kind::File:
      devicePort = std::make_unique<FilePort>(uri.path, options.settings);
      port = devicePort.get();
      break;
    case PortUri::Kind::Tcp:
      devicePort = std::make_unique<TcpPort>(uri.host, uri.service, options.settings);
      port = devicePort.get();
      break;
    case PortUri::Kind::Sim:
      sim = std::make_unique<SimPrinter>(uri.path);
      port = &sim->Port();
      break;
  }
  port->SetListeners([&progress](const std::string& text) { progress.SetStatus(text); },
                     [note](const std::string& text) { note("kvxspool: " + text); });

  auto toolPrompt = std::make_shared<ToolPrompt>(ParseAnswer(options.answer), sim ? &sim->Prompts() : nullptr,
                                                 sim ? &sim->Record() : nullptr, note);
  // The virtual printer's waits pass in virtual time, each one recorded,
  // and so does the time a user takes to answer a prompt; past its time
  // limit the job is aborted, as an operator would. A config may also abort
  // the job at a given virtual time (0: before the first call).
  if (sim) {
    std::uint64_t limit = sim->TimeLimitMilliseconds();
    VirtualClock* virtualClock = sim->Clock().get();
    Transcript* transcript = &sim->Record();
    auto scriptedAbort = std::make_shared<std::optional<std::uint64_t>>(sim->AbortAtMilliseconds());
    auto abortWhenDue = [virtualClock, transcript, scriptedAbort, &abort] {
      if (!*scriptedAbort || virtualClock->NowMillisecondsConst() < **scriptedAbort) return;
      transcript->Add(Json{{"call", "Abort"}, {"ms", **scriptedAbort}});
      abort.Abort("the virtual printer's abort at " + std::to_string(**scriptedAbort) + " ms (abort_at_ms)");
      scriptedAbort->reset();
    };
    abortWhenDue();
    auto timePassed = [virtualClock, limit, abortWhenDue, &abort] {
      abortWhenDue();
      if (virtualClock->NowMillisecondsConst() > limit) {
        abort.Abort("the virtual printer's time limit of " + std::to_string(limit) + " ms was reached");
      }
    };
    virtualClock->SetSleepListener([transcript, timePassed](DWORD milliseconds) {
      transcript->Add(Json{{"call", "Sleep"}, {"ms", milliseconds}});
      timePassed();
    });
    toolPrompt->SetAfterAnswer([virtualClock, timePassed] {
      virtualClock->Advance(kPromptAnswerMilliseconds);
      timePassed();
    });
  }
  ScopedPrompt prompt(toolPrompt);
  toolPrompt->SetFallback(prompt.Previous());

  OutputStage stage(*port, abort, sim ? &sim->Record() : nullptr, progress);
  if (sim) stage.SetObjectClock(sim->Clock());
  ScopedUuidSource uuids(sim ? sim->Uuids() : nullptr);
  // A device or pipe that goes away makes writes fail instead of ending the
  // program.
  IgnoredSignal ignorePipe(SIGPIPE);
  try {
    stage.Run(options.file, options.timeout);
  } catch (const ToolError&) {
    progress.Finish();
    // The transcript of a stopped job shows how it ended.
    if (!options.transcript.empty()) sim->Record().Save(options.transcript);
    throw;
  }
  if (!options.transcript.empty()) sim->Record().Save(options.transcript);
  return kExitOk;
}

}  // namespace

CommandSetup AddPrintCommand(CLI::App& app) {
  auto options = std::make_shared<PrintOptions>();
  CLI::App* command = app.add_subcommand(
      "print", "Send a job to a printer as the output stage does, following it while it is written");
  command->add_option("FILE", options->file, "The spool file")->required();
  command->add_option("--port", options->port, "file:PATH, tcp://HOST[:PORT] (default port 9100) or sim:CONFIG.json")
      ->required();
  command->add_option("--transcript", options->transcript,
                      "With a sim: port, write every call on port, sensor and prompt to this JSON file");
  command->add_option("--answer", options->answer, "Answer every user prompt with ok or cancel (unattended runs)")
      ->check(CLI::IsMember({"ok", "cancel"}));
  command->add_option("--timeout", options->timeout,
                      "Give up after this many seconds without a new section of a growing job (default: never; a 60 s stall is reported once)")
      ->check(CLI::NonNegativeNumber);
  command->add_option("--connect-timeout", options->settings.connectTimeoutSeconds,
                      "Seconds to wait for a tcp connection (default 10)")
      ->check(CLI::PositiveNumber);
  command->add_option("--write-timeout", options->settings.writeTimeoutSeconds,
                      "Seconds a printer may take no data before the job fails (default 60)")
      ->check(CLI::PositiveNumber);
  command->add_option("--read-timeout", options->settings.readTimeoutSeconds,
                      "Seconds to wait for an answer on the back channel (default 5)")
      ->check(CLI::PositiveNumber);
  command->add_option("--retries", options->settings.retries,
                      "Connection attempts after a refused or lost tcp connection (default 3)")
      ->check(CLI::Range(0, 100));
  command->add_option("--copies", options->settings.copies, "Copies the port reports (file and tcp; default 1)")
      ->check(CLI::Range(0, 100000));
  command->add_option("--port-mode", options->settings.mode, "The port mode the port reports (file and tcp; default 0)");
  command->add_option("--msjpk-key-file", options->msjpkKeyFile,
                      "A file with the MS JPK printers' handshake key (44 hexadecimal digits), when the printers "
                      "were given another key than the one they are delivered with");
  AddLanguageOption(command, &options->language, "the message boxes");
  command->add_flag("--quiet", options->quiet, "No progress line, even on a terminal");
  return {command, [options] { return RunPrint(*options); }};
}

}  // namespace kvxspool
