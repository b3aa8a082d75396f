#include "Backend.h"

#include "Command.h"
#include "CupsLogSink.h"
#include "CupsPort.h"
#include "CupsPrompt.h"
#include "JobAbort.h"
#include "JobFile.h"
#include "JobInput.h"
#include "JobOptions.h"
#include "OutputStage.h"
#include "PortUri.h"
#include "PrintTarget.h"
#include "Progress.h"
#include "SensorUri.h"
#include "SimUuidSource.h"
#include "ToolPrompt.h"
#include "Transcript.h"

#include <cups/backend.h>
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>

#include <cstdlib>
#include <memory>

namespace kvxcups {

using kvxspool::FailJob;
using kvxspool::FailUsage;
using kvxspool::ToolError;

namespace {

constexpr const char* kScheme = "kvx:";
// CUPS hands the backend a finished file: a job that does not go on at
// once is damaged, not still being written.
constexpr double kFinishedJobWaitSeconds = 1;
// The most copies a job may ask for (as kvxspool print --copies).
constexpr int kMaxCopies = 100000;
// The longest text of a transcript value shown in a DEBUG line.
constexpr std::size_t kDebugValueLength = 128;

// The port URI inside the device URI; a URI the backend cannot use is a
// queue set up wrongly.
kvxspool::PortUri PortOfDeviceUri(const std::string& deviceUri) {
  const std::string expected = " (expected kvx:tcp://HOST[:PORT], kvx:file:PATH or kvx:sim:CONFIG.json)";
  if (deviceUri.empty()) FailUsage("no device URI (DEVICE_URI is not set)" + expected);
  if (deviceUri.rfind(kScheme, 0) != 0) FailUsage("device URI " + deviceUri + ": not a kvx: URI" + expected);
  const std::string port = deviceUri.substr(std::char_traits<char>::length(kScheme));
  try {
    return kvxspool::PortUri::Parse(port);
  } catch (const ToolError& error) {
    // The port's own message names it as kvxspool print's --port option.
    std::string why = error.what();
    const std::string optionPrefix = "--port " + port + ": ";
    if (why.rfind(optionPrefix, 0) == 0) why.erase(0, optionPrefix.size());
    FailUsage("device URI " + deviceUri + ": " + why);
  }
}

int ParseCopies(const std::string& text) {
  char* end = nullptr;
  long copies = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || copies < 1 || copies > kMaxCopies) {
    FailJob("copies \"" + text + "\": expected a whole number from 1 to " + std::to_string(kMaxCopies));
  }
  return static_cast<int>(copies);
}

// Checks the job before the port is opened: CUPS passes on a finished
// file, so a job that is not a spool file, not complete or spread over
// part files (only the main file travels through CUPS) fails at once.
void CheckFinishedJob(const std::string& path) {
  std::unique_ptr<kvxspool::JobFile> job = kvxspool::JobFile::Open(path);
  SpoolFileHeaderFields header = job->Header();
  if (header.highestPart > 0) {
    FailJob(path + ": the job is spread over " + std::to_string(header.highestPart + 1) +
            " part files and only its main file came through CUPS; print it with kvxspool print");
  }
  if (!header.complete) FailJob(path + ": the job is not complete (its writer did not finish it)");
}

// A transcript entry for a DEBUG line: long values (the hex of data) are
// shortened.
std::string DebugText(const kvxspool::Json& entry) {
  kvxspool::Json shown = entry;
  if (shown.is_object()) {
    for (auto& [key, value] : shown.items()) {
      if (value.is_string() && value.get_ref<const std::string&>().size() > kDebugValueLength) {
        const std::string& text = value.get_ref<const std::string&>();
        value = text.substr(0, kDebugValueLength) + "... (" + std::to_string(text.size()) + " characters)";
      }
    }
  }
  return "transcript: " + shown.dump(-1, ' ', false, kvxspool::Json::error_handler_t::replace);
}

// Replaces the file's path in a message by the job's name: the path is a
// file in the scheduler's spool folder, which says nothing to the user.
std::string ForUser(std::string message, const std::string& path, const std::string& jobName) {
  if (path.empty()) return message;
  for (std::size_t at = message.find(path); at != std::string::npos; at = message.find(path, at + jobName.size())) {
    message.replace(at, path.size(), jobName);
  }
  return message;
}

class BackendJob {
 public:
  BackendJob(const BackendRun& run, CupsMessages& messages)
      : run_(run), messages_(messages), jobName_("job " + run.args[1] + " (" + run.args[3] + ")") {}

  // Prints the job; throws what the output stage throws.
  void Print();
  // The exit code and message for the exception being handled.
  int Failed();

 private:
  const BackendRun& run_;
  CupsMessages& messages_;
  std::string jobName_;
  std::string path_;
  std::string policy_;
  std::shared_ptr<CupsPrompt> prompt_;
};

void BackendJob::Print() {
  kvxspool::PortUri uri = PortOfDeviceUri(run_.deviceUri);
  const int copies = ParseCopies(run_.args[4]);
  JobOptions options = JobOptions::Parse(run_.args[5]);
  policy_ = std::string(kPromptsOption) + "=" + (options.prompts == kvxspool::PromptAnswer::Ok ? "ok" : "cancel");

  JobInput input(run_.args.size() > 6 ? run_.args[6] : std::string(), run_.input, run_.tempFolder);
  path_ = input.Path();
  CheckFinishedJob(path_);

  kvxspool::PortSettings settings;
  settings.copies = copies;
  kvxspool::PrintTarget target(uri, settings);
  auto info = [this](const std::string& text) { messages_.Info(ForUser(text, path_, jobName_)); };
  target.Port().SetListeners(info, info);
  CupsPort port(target.Port(), messages_);
  // The objects get the sensor the queue names (kvx-sensor), else the
  // port's own (the virtual printer's) or none. A URI the backend cannot use
  // is bad usage: the queue is set up wrongly.
  std::shared_ptr<IStatusSensor> sensor;
  if (!options.sensor.empty()) sensor = kvxspool::MakeSensor(options.sensor);

  auto answerer = target.MakePrompt(options.prompts, info);
  prompt_ = std::make_shared<CupsPrompt>(answerer, messages_, policy_);
  kvxspool::ScopedPrompt scopedPrompt(prompt_);

  // Every call of a virtual printer, and the result of every dialogue on
  // any port, as DEBUG lines while they happen.
  kvxspool::Transcript ownTranscript;
  kvxspool::Transcript* transcript = target.Record() ? target.Record() : &ownTranscript;
  transcript->SetListener([this](const kvxspool::Json& entry) { messages_.Debug(DebugText(entry)); });

  kvxspool::JobAbort abort;
  // CUPS cancels a job with SIGTERM: the objects' waits end and the job
  // stops as after Ctrl-C in kvxspool print.
  abort.AbortOnTerminate();
  kvxspool::Progress progress(false);
  progress.SetNoteSink([this](const std::string& text) { messages_.Warning(ForUser(text, path_, jobName_)); });
  kvxspool::OutputStage stage(port, abort, transcript, progress);
  target.Attach(stage, abort, *answerer);
  if (sensor) target.AttachSensor(stage, *sensor);
  kvxspool::ScopedUuidSource uuids(target.Uuids());

  for (int copy = 1; copy <= copies; ++copy) {
    if (copies > 1) messages_.Info("printing copy " + std::to_string(copy) + " of " + std::to_string(copies));
    try {
      stage.Run(path_, kFinishedJobWaitSeconds);
    } catch (const kvxspool::PortUnreachable& error) {
      // Trying the whole job again would print the copies made so far
      // once more.
      if (copy == 1) throw;
      FailJob(std::string(error.what()) + " before copy " + std::to_string(copy) + " of " + std::to_string(copies) +
              "; the copies before it were printed");
    }
  }
  messages_.LowerAll();
  messages_.Info("printed to " + port.Name() +
                 (copies > 1 ? " (" + std::to_string(copies) + " copies)" : std::string()));
}

int BackendJob::Failed() {
  messages_.LowerAll();
  auto report = [this](const std::string& message) { messages_.Error(ForUser(message, path_, jobName_)); };
  try {
    throw;
  } catch (const kvxspool::PortUnreachable& error) {
    messages_.Raise(kOfflineReason);
    messages_.Warning(ForUser(error.what(), path_, jobName_) + "; the printer cannot be reached, CUPS tries again later");
    return CUPS_BACKEND_RETRY;
  } catch (const kvxspool::DialogueStopped& error) {
    std::string message = error.what();
    if (prompt_ && !prompt_->LastRefused().empty()) {
      message += "; the prompt \"" + prompt_->LastRefused() + "\" was answered by " + policy_;
    }
    report(message + "; the job is held for the operator");
    return CUPS_BACKEND_HOLD;
  } catch (const ToolError& error) {
    report(error.what());
    return error.ExitCode() == kvxspool::kExitUsage ? CUPS_BACKEND_STOP : CUPS_BACKEND_FAILED;
  } catch (const CStringException& error) {
    report(error.what());
  } catch (const CFileException& error) {
    report(kvx::WideToUtf8(error.GetErrorMessage().view()));
  } catch (const CStringW& error) {
    report(kvx::WideToUtf8(error.view()));
  } catch (const std::exception& error) {
    report(error.what());
  }
  return CUPS_BACKEND_FAILED;
}

}  // namespace

std::string DiscoveryLine() {
  return "network kvx \"Unknown\" \"KvxSpool spool jobs (kvx:tcp://HOST:PORT, kvx:file:PATH, kvx:sim:CONFIG.json)\"";
}

int RunBackend(const BackendRun& run, CupsMessages& messages, const std::function<void(const std::string&)>& out) {
  if (run.args.size() <= 1) {
    out(DiscoveryLine() + "\n");
    return CUPS_BACKEND_OK;
  }
  if (run.args.size() != 6 && run.args.size() != 7) {
    messages.Error("usage: kvx job-id user title copies options [file]");
    return CUPS_BACKEND_FAILED;
  }
  ScopedLogSink log(std::make_shared<CupsLogSink>(messages));
  BackendJob job(run, messages);
  try {
    job.Print();
    return CUPS_BACKEND_OK;
  } catch (...) {
    return job.Failed();
  }
}

}  // namespace kvxcups
