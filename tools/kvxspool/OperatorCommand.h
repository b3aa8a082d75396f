// What the operator commands (queue, cancel, answer, release) share: the
// --config option, the printer named on the command line and the queue.
#pragma once

#include "Command.h"
#include "JobQueue.h"
#include "ServeConfig.h"

#include <memory>
#include <string>

namespace kvxspool {

struct OperatorOptions {
  std::string config;
  std::string printer;
  std::string job;
  bool json = false;
};

// Adds --config, and PRINTER JOB when withJob.
void AddOperatorOptions(CLI::App& command, OperatorOptions& options, bool withJob);

// Runs change (a JobQueue command) on the job named in options, wakes the
// service and reports the outcome: "PRINTER JOB: OUTCOME", or with --json
// {"printer","job","outcome"}.
int RunOperatorCommand(const OperatorOptions& options,
                       const std::function<std::string(JobQueue&, const ServeConfig&)>& change);

}  // namespace kvxspool
