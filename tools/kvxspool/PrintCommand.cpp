// kvxspool print FILE --port URI: the output stage. Sends a job, following
// it while it is written, to a file or device, a raw socket printer or the
// virtual printer.
#include "Command.h"
#include "JobAbort.h"
#include "MsJpkKeyFile.h"
#include "Language.h"
#include "OutputStage.h"
#include "PortUri.h"
#include "PrintTarget.h"
#include "Progress.h"
#include "SimUuidSource.h"
#include "ToolPrompt.h"

#include <SensorTarget.h>
#include <StatusSensorFactory.h>
#include <kvxspooldata/services/LogReporter.h>

#include <unistd.h>

#include <csignal>

#include <iostream>
#include <memory>
#include <optional>

namespace kvxspool {

namespace {

// The values the command-line parser fills in for one print run; the run callback reads them only
// after parsing.
struct PrintOptions {
  std::string file;
  std::string port;
  std::string transcript;
  std::string answer;
  std::string msjpkKeyFile;
  std::string sensor;  // a printer's sensor URI; empty: the port's sensor
  std::string sensorAuthFile;
  std::string language;  // empty: the locale's
  double timeout = 0;
  bool quiet = false;
  PortSettings settings;
};

// Ignores a signal for the lifetime of the object.
class IgnoredSignal {
 public:
  // Installs SIG_IGN and keeps the previous action for the destructor to put back, so the change
  // lasts exactly as long as the object.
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

// Empty means no preset answer; any other text than ok is cancel, and the option's check admits
// only ok and cancel.
std::optional<PromptAnswer> ParseAnswer(const std::string& answer) {
  if (answer.empty()) return std::nullopt;
  return answer == "ok" ? PromptAnswer::Ok : PromptAnswer::Cancel;
}

// Checks the options, makes the sensor, the target, its port, prompt and stage, and runs the
// stage. The port URI is parsed first, so usage errors come before any other setting. The prompt,
// UUID source and ignored SIGPIPE are held by scoped objects for the length of the run. The
// transcript is saved both after a finished run and after a ToolError.
int RunPrint(const PrintOptions& options) {
  PortUri uri = PortUri::Parse(options.port);
  // Only the virtual printer records calls, so a transcript with a file or tcp port is a usage
  // error.
  if (!options.transcript.empty() && uri.kind != PortUri::Kind::Sim) {
    FailUsage("--transcript needs the virtual printer (--port sim:CONFIG.json)");
  }
  // The objects' message boxes take their texts from the string table in
  // this language.
  UseLanguage(options.language);

  if (!options.msjpkKeyFile.empty()) UseMsJpkKeyFile(options.msjpkKeyFile);

  // The progress line is drawn only on a terminal and without --quiet.
  Progress progress(!options.quiet && ::isatty(STDERR_FILENO) != 0);
  auto note = [&progress](const std::string& text) { progress.Note(text); };
  // This check comes before any sensor is made.
  if (options.sensor.empty() && !options.sensorAuthFile.empty()) FailUsage("--sensor-auth needs --sensor");
  std::unique_ptr<kvxsnmp::HostStatusSensor> sensor;
  if (!options.sensor.empty()) {
    kvxsnmp::SensorSettings sensorSettings;
    // What the operator must know (a printer that stops answering, a reply
    // not trusted) is a note; the rest goes to the log.
    sensorSettings.log = [note](int level, const std::string& text) {
      // Levels at or below Warning reach the user as notes; all others go to the log.
      if (level <= DebugLevels::Warning) {
        note("kvxspool: sensor " + text);
      } else {
        COvLogReporter::Instance()->Report(level, L"PrintCommand.cpp", __LINE__, CStringW(kvx::Utf8ToWide(text)));
      }
    };
    try {
      sensor = kvxsnmp::MakeStatusSensor(options.sensor, options.sensorAuthFile, sensorSettings);
    } catch (const kvxsnmp::SensorConfigError& error) {
      FailUsage(error.what());
    }
  }
  JobAbort abort;

  PrintTarget target(uri, options.settings);
  OutputPort& port = target.Port();
  // Status texts go to the progress line; notes go through the same note function as the sensor's,
  // with a "kvxspool: " prefix.
  port.SetListeners([&progress](const std::string& text) { progress.SetStatus(text); },
                    [note](const std::string& text) { note("kvxspool: " + text); });

  auto toolPrompt = target.MakePrompt(ParseAnswer(options.answer), note);
  ScopedPrompt prompt(toolPrompt);
  // The prompt installed for the run falls back to the one it replaced.
  toolPrompt->SetFallback(prompt.Previous());

  OutputStage stage(port, abort, target.Record(), progress);
  target.Attach(stage, abort, *toolPrompt);
  ScopedUuidSource uuids(target.Uuids());
  // A printer's sensor wins over the virtual printer's scripted one.
  if (sensor) target.AttachSensor(stage, *sensor);
  // A device or pipe that goes away makes writes fail instead of ending the
  // program.
  IgnoredSignal ignorePipe(SIGPIPE);
  // On a ToolError, the progress line is finished and the transcript saved before the error goes
  // on to the caller.
  try {
    stage.Run(options.file, options.timeout);
  } catch (const ToolError&) {
    progress.Finish();
    // The transcript of a stopped job shows how it ended.
    if (!options.transcript.empty()) target.Record()->Save(options.transcript);
    throw;
  }
  // Other exceptions than ToolError leave without a transcript; this call covers the finished run.
  if (!options.transcript.empty()) target.Record()->Save(options.transcript);
  return kExitOk;
}

}  // namespace

// Defines the print subcommand and returns it with a callback that calls RunPrint once parsing is
// done; the options sit in a shared_ptr, so the callback keeps them alive after this function
// returns.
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
  // The default 0 means the stage waits for ever.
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
  command->add_option("--sensor", options->sensor,
                      "The printer's status sensor: snmp://[COMMUNITY@]HOST[:PORT] (Printer MIB over SNMP); "
                      "with a sim: port it replaces the config's sensor");
  command->add_option("--sensor-auth", options->sensorAuthFile,
                      "A file with the sensor's community or SNMPv3 user, protocols and passwords (never on the "
                      "command line)");
  AddLanguageOption(command, &options->language, "the message boxes");
  command->add_flag("--quiet", options->quiet, "No progress line, even on a terminal");
  return {command, [options] { return RunPrint(*options); }};
}

}  // namespace kvxspool
