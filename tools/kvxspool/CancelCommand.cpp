// kvxspool cancel --config FILE PRINTER JOB: cancels a job of the service's
// queue. A job not yet printing is cancelled at once; a running one gets
// its abort set, its objects' abort paths run, and it ends "cancelled".
#include "OperatorCommand.h"

namespace kvxspool {

CommandSetup AddCancelCommand(CLI::App& app) {
  auto options = std::make_shared<OperatorOptions>();
  CLI::App* command = app.add_subcommand("cancel", "Cancel a job of the print service's queue");
  AddOperatorOptions(*command, *options, true);
  return {command, [options] {
            return RunOperatorCommand(*options, [&](JobQueue& queue, const ServeConfig&) {
              return queue.Cancel(options->printer, options->job);
            });
          }};
}

}  // namespace kvxspool
