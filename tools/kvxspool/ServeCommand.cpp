// kvxspool serve --config FILE: the print service (see PrintService.h).
#include "Command.h"
#include "PrintService.h"
#include "ServeConfig.h"

#include <unistd.h>

#include <climits>

namespace kvxspool {

namespace {

// This program, which the service starts again for each job.
std::string OwnPath() {
  char path[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) FailJob("cannot find the kvxspool program (/proc/self/exe)");
  return std::string(path, static_cast<std::size_t>(length));
}

}  // namespace

CommandSetup AddServeCommand(CLI::App& app) {
  auto configPath = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand(
      "serve", "Run the print service: print the jobs that appear in the printers' folders, keeping a durable queue");
  command->add_option("--config", *configPath, "The service's config (JSON; see docs/kvxspool.md)")->required();
  return {command, [configPath] {
            PrintService service(ServeConfig::Load(*configPath), OwnPath());
            return service.Run();
          }};
}

}  // namespace kvxspool
