/*
 * Holds the steps shared by the operator commands. AddOperatorOptions registers --config, --json
 * and, when asked, the printer and job arguments. RunOperatorCommand loads the config, rejects an
 * unknown printer, opens the queue with operator access and runs the given change. It then wakes
 * the service and prints the change's outcome as text or JSON.
 */
#include "OperatorCommand.h"

#include "FieldJson.h"
#include "PrintService.h"

#include <iostream>

namespace kvxspool {

void AddOperatorOptions(CLI::App& command, OperatorOptions& options, bool withJob) {
  command.add_option("--config", options.config, "The service's config (it names the queue's state file)")
      ->required();
  if (withJob) {
    command.add_option("PRINTER", options.printer, "The printer's name in the config")->required();
    command.add_option("JOB", options.job, "The job's file name in the printer's folder")->required();
  }
  command.add_flag("--json", options.json, "Print the result as JSON");
}

int RunOperatorCommand(const OperatorOptions& options,
                       const std::function<std::string(JobQueue&, const ServeConfig&)>& change) {
  ServeConfig config = ServeConfig::Load(options.config);
  if (!config.Find(options.printer)) FailUsage("no printer " + options.printer + " in " + options.config);
  // Operator access only opens the state file and throws bad usage when the service has not
  // created it yet.
  JobQueue queue(config.state, JobQueue::Access::Operator);
  std::string outcome = change(queue, config);
  // Runs after the change returns, so the woken service sees the new state or request.
  WakeService(config);
  if (options.json) {
    std::cout << Json{{"printer", options.printer}, {"job", options.job}, {"outcome", outcome}}.dump() << '\n';
  } else {
    std::cout << options.printer << " " << options.job << ": " << outcome << '\n';
  }
  return kExitOk;
}

}  // namespace kvxspool
