// kvxspool release --config FILE PRINTER JOB: a held job of the service's
// queue is printed again from the start.
#include "OperatorCommand.h"

namespace kvxspool {

CommandSetup AddReleaseCommand(CLI::App& app) {
  auto options = std::make_shared<OperatorOptions>();
  CLI::App* command = app.add_subcommand("release", "Print a held job of the print service again from the start");
  AddOperatorOptions(*command, *options, true);
  return {command, [options] {
            return RunOperatorCommand(*options, [&](JobQueue& queue, const ServeConfig&) {
              return queue.Release(options->printer, options->job);
            });
          }};
}

}  // namespace kvxspool
