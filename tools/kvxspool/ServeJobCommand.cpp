// kvxspool serve-job: prints one job for "kvxspool serve", which starts it
// in a process of its own. The library's host services (clock, prompt,
// string table, abort signal) belong to the process, so each job gets its
// own process and with it its own prompts, clock, abort and transcript.
// It talks to the service over its standard input and output (see
// JobChannel.h); its standard error is the job's log. Not for users: the
// command is hidden from --help.
#include "Command.h"
#include "JobChannel.h"
#include "JobFile.h"
#include "JobQueue.h"
#include "OutputStage.h"
#include "PortUri.h"
#include "PrintTarget.h"
#include "Progress.h"
#include "SensorUri.h"
#include "SimUuidSource.h"
#include "ToolPrompt.h"

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <optional>

namespace kvxspool {

namespace {

struct ServeJobOptions {
  std::string file;
  std::string port;
  std::string sensor;
  std::string prompts = "ask";
  std::string transcript;
  PortSettings settings;
};

const char* const kCancelReason = "cancelled by the operator";
const char* const kStopReason = "the service is stopping";
const char* const kGoneReason = "the service went away";

// What the service has asked of this job so far.
class ServiceRequests {
 public:
  // Takes every message that has arrived, without waiting.
  void Poll() {
    while (auto line = input_.NextAvailable()) Handle(*line);
  }
  // Waits for the next message (or the end of input).
  void WaitForMessage() {
    if (auto line = input_.Next(-1)) Handle(*line);
  }
  bool Cancelled() const { return cancel_; }
  bool Stopping() const { return stop_; }
  bool Gone() const { return input_.Ended(); }
  std::optional<std::string> TakeAnswer() {
    std::optional<std::string> answer = std::move(answer_);
    answer_.reset();
    return answer;
  }

 private:
  void Handle(const std::string& line) {
    Json message = ParseMessage(line);
    if (message.contains("cancel")) cancel_ = true;
    if (message.contains("stop")) stop_ = true;
    if (message.contains("answer") && message["answer"].is_string()) answer_ = message["answer"].get<std::string>();
  }

  LineReader input_{STDIN_FILENO};
  bool cancel_ = false;
  bool stop_ = false;
  std::optional<std::string> answer_;
};

enum class AbortCause { None, Cancel, Stop, Other };

// The job's abort: the operator's cancel, the service's stop (taken only
// where the job stands between sections or waits, so that a stopped job
// ends at a section boundary) and what the virtual printer sets.
class ServiceJobAbort : public JobAbort {
 public:
  explicit ServiceJobAbort(ServiceRequests& requests) : requests_(requests) {}

  int IsAborted() override {
    requests_.Poll();
    if (requests_.Cancelled()) {
      AbortFor(AbortCause::Cancel, kCancelReason);
    } else if (requests_.Gone()) {
      AbortFor(AbortCause::Stop, kGoneReason);
    } else if (requests_.Stopping() && betweenSections_) {
      AbortFor(AbortCause::Stop, kStopReason);
    }
    return JobAbort::IsAborted();
  }

  void AbortFor(AbortCause cause, const std::string& reason) {
    if (cause_ == AbortCause::None) cause_ = cause;
    Abort(reason);
  }
  AbortCause Cause() const {
    if (cause_ == AbortCause::None && !Reason().empty()) return AbortCause::Other;
    return cause_;
  }
  void SetBetweenSections(bool between) { betweenSections_ = between; }

 private:
  ServiceRequests& requests_;
  AbortCause cause_ = AbortCause::None;
  bool betweenSections_ = true;
};

int ButtonResult(const std::string& answer) {
  if (answer == "ok") return kvx::IDOK;
  if (answer == "yes") return kvx::IDYES;
  if (answer == "no") return kvx::IDNO;
  if (answer == "retry") return kvx::IDRETRY;
  return kvx::IDCANCEL;
}

// A prompt answered by the operator through the service ("kvxspool answer").
class OperatorPrompt : public kvx::IPrompt {
 public:
  OperatorPrompt(ServiceRequests& requests, ServiceJobAbort& abort) : requests_(requests), abort_(abort) {}

  int MessageBox(const CStringW& text, const CStringW& caption, UINT type) override {
    const int stopping = ButtonResult(StoppingAnswer(type));
    if (abort_.IsAborted()) return stopping;
    SendLine(STDOUT_FILENO, Json{{"event", "prompt"},
                                 {"text", kvx::WideToUtf8(text.view())},
                                 {"caption", kvx::WideToUtf8(caption.view())},
                                 {"type", type}});
    for (;;) {
      requests_.WaitForMessage();
      if (auto answer = requests_.TakeAnswer()) return ButtonResult(*answer);
      // Nobody answers a job that is cancelled or stopped: the box gives the
      // answer that stops the job.
      if (requests_.Stopping()) abort_.AbortFor(AbortCause::Stop, kStopReason);
      if (abort_.IsAborted()) return stopping;
    }
  }

 private:
  ServiceRequests& requests_;
  ServiceJobAbort& abort_;
};

// Thrown at a section boundary once the service asks the job to stop.
struct StoppedAtBoundary {};

// Whether a job stopped at a section boundary had been sent whole: the
// boundary was the end of a complete job.
bool SentWhole(const std::string& path, int sectionsSent) {
  try {
    std::unique_ptr<JobFile> job = JobFile::Open(path);
    if (!job->Header().complete) return false;
    int sections = 0;
    bool atEnd = job->ForEachSection(IterationOptions{},
                                     [&](IReadSectionInfo&, const SpoolSectionHeaderFields&) { ++sections; });
    return atEnd && sections == sectionsSent;
  } catch (const ToolError&) {
    return false;
  }
}

std::optional<PromptAnswer> FixedAnswer(const std::string& prompts) {
  if (prompts == "ok") return PromptAnswer::Ok;
  if (prompts == "cancel") return PromptAnswer::Cancel;
  return std::nullopt;
}

int RunServeJob(const ServeJobOptions& options) {
  // A terminal's Ctrl-C and a stop of the service reach the service, which
  // stops the job at a section boundary.
  std::signal(SIGPIPE, SIG_IGN);
  ServiceRequests requests;
  ServiceJobAbort abort(requests);
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_IGN);

  Progress progress(false);
  Transcript ownTranscript;
  Transcript* transcript = &ownTranscript;
  std::string state = job_state::kDone;
  std::string result;
  int sections = 0;
  std::uint64_t bytes = 0;
  std::unique_ptr<PrintTarget> target;
  try {
    target = std::make_unique<PrintTarget>(PortUri::Parse(options.port), options.settings);
    std::shared_ptr<IStatusSensor> sensor;
    if (!options.sensor.empty()) sensor = MakeSensor(options.sensor);
    if (target->Record()) transcript = target->Record();
    OutputPort* port = &target->Port();
    port->SetListeners({}, [&progress](const std::string& text) { progress.Note("kvxspool: " + text); });

    progress.SetListener([&](int sectionCount, std::uint64_t byteCount, bool sectionEnded) {
      sections = sectionCount;
      bytes = byteCount;
      abort.SetBetweenSections(sectionEnded);
      if (!sectionEnded) return;
      SendLine(STDOUT_FILENO, Json{{"event", "progress"}, {"sections", sectionCount}, {"bytes", byteCount}});
      requests.Poll();
      if (requests.Stopping()) throw StoppedAtBoundary{};
    });

    auto toolPrompt = target->MakePrompt(FixedAnswer(options.prompts), nullptr, transcript);
    toolPrompt->SetFallback(std::make_shared<OperatorPrompt>(requests, abort));
    ScopedPrompt prompt(toolPrompt);
    OutputStage stage(*port, abort, transcript, progress);
    target->Attach(stage, abort, *toolPrompt);
    if (sensor) target->AttachSensor(stage, *sensor);
    ScopedUuidSource uuids(target->Uuids());
    auto sent = [&] { return std::to_string(sections) + " sections, " + std::to_string(bytes) + " bytes"; };
    try {
      stage.Run(options.file, 0);
      result = "printed " + sent();
    } catch (const StoppedAtBoundary&) {
      // Hand on what the section sent before the port closes.
      port->Finish();
      if (SentWhole(options.file, sections)) {
        result = "printed " + sent();
      } else {
        state = job_state::kInterrupted;
        result = "stopped by the service after " + sent();
      }
    }
  } catch (const ToolError& error) {
    result = error.what();
    switch (abort.Cause()) {
      case AbortCause::Cancel: state = job_state::kCancelled; break;
      case AbortCause::Stop: state = job_state::kInterrupted; break;
      default: state = job_state::kFailed; break;
    }
  } catch (const std::exception& error) {
    state = job_state::kFailed;
    result = error.what();
  }
  if (state != job_state::kDone) progress.Note("kvxspool: " + result);
  if (!options.transcript.empty()) {
    try {
      transcript->Save(options.transcript);
    } catch (const ToolError& error) {
      progress.Note(std::string("kvxspool: ") + error.what());
    }
  }
  SendLine(STDOUT_FILENO, Json{{"event", "end"},
                               {"state", state},
                               {"result", result},
                               {"abort_reason", abort.Reason()},
                               {"sections", sections},
                               {"bytes", bytes}});
  return state == job_state::kDone ? kExitOk : kExitJobError;
}

}  // namespace

CommandSetup AddServeJobCommand(CLI::App& app) {
  auto options = std::make_shared<ServeJobOptions>();
  CLI::App* command = app.add_subcommand("serve-job", "");
  command->group("");  // internal: started by "kvxspool serve"
  command->add_option("FILE", options->file)->required();
  command->add_option("--port", options->port)->required();
  command->add_option("--sensor", options->sensor);
  command->add_option("--prompts", options->prompts)->check(CLI::IsMember({"ask", "ok", "cancel"}));
  command->add_option("--transcript", options->transcript);
  command->add_option("--retries", options->settings.retries)->check(CLI::Range(0, 100));
  command->add_option("--retry-first-ms", options->settings.firstRetryMs)->check(CLI::Range(1, 3600000));
  command->add_option("--retry-max-ms", options->settings.longestRetryMs)->check(CLI::Range(1, 3600000));
  return {command, [options] { return RunServeJob(*options); }};
}

}  // namespace kvxspool
