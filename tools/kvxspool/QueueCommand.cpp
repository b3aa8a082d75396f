// kvxspool queue --config FILE [--printer NAME] [--json]: the jobs of the
// print service's queue, one per line, oldest first.
#include "OperatorCommand.h"
#include "PrintService.h"

#include <iostream>

namespace kvxspool {

namespace {

int RunQueue(const OperatorOptions& options) {
  ServeConfig config = ServeConfig::Load(options.config);
  // A --printer that the config does not name fails as bad usage before the queue is opened; the
  // check runs only when --printer was given.
  if (!options.printer.empty() && !config.Find(options.printer)) {
    FailUsage("no printer " + options.printer + " in " + options.config);
  }
  // This is the same SQLite file the service keeps (config.state), opened with operator access.
  JobQueue queue(config.state, JobQueue::Access::Operator);
  std::vector<QueuedJob> jobs = queue.List(options.printer);
  if (options.json) {
    Json list = Json::array();
    for (const QueuedJob& job : jobs) {
      // Each JSON entry adds the job's log and transcript paths to the queued job's own fields, so
      // a script can open them without knowing the record folder's layout.
      Json entry = QueuedJobJson(job);
      entry["log"] = JobLogPath(config, job.id);
      entry["transcript"] = JobTranscriptPath(config, job.id);
      list.push_back(std::move(entry));
    }
    std::cout << list.dump(2) << '\n';
    return kExitOk;
  }
  for (const QueuedJob& job : jobs) {
    std::cout << job.printer << "  " << job.file << "  " << job.state << "  " << job.sectionsSent << " sections  "
              << job.bytesSent << " bytes";
    // The attempt count appears only from the second attempt on.
    if (job.attempts > 1) std::cout << "  attempt " << job.attempts;
    if (!job.result.empty()) std::cout << "  " << job.result;
    // A job waiting on a prompt shows the prompt text in quotes and its buttons space-separated in
    // brackets.
    if (job.prompt) {
      std::cout << "  prompt \"" << job.prompt->text << "\" [";
      for (std::size_t index = 0; index < job.prompt->buttons.size(); ++index) {
        std::cout << (index ? " " : "") << job.prompt->buttons[index];
      }
      std::cout << "]";
    }
    std::cout << '\n';
  }
  return kExitOk;
}

}  // namespace

CommandSetup AddQueueCommand(CLI::App& app) {
  // The options live in a shared_ptr so that the run callback, invoked after CLI parsing fills
  // them, still holds them.
  auto options = std::make_shared<OperatorOptions>();
  CLI::App* command = app.add_subcommand("queue", "List the jobs of the print service's queue");
  AddOperatorOptions(*command, *options, false);
  command->add_option("--printer", options->printer, "Only this printer's jobs");
  return {command, [options] { return RunQueue(*options); }};
}

}  // namespace kvxspool
