// kvxspool: inspects, writes, follows and prints spool jobs.
#include "Command.h"

#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <vector>

namespace {

// Reports a failure on standard error under the tool's name and returns the given exit code, so
// main can return it directly.
int Fail(int exitCode, const std::string& message) {
  // Standard output is flushed first so that output already written does not appear after the
  // error message.
  std::fflush(stdout);
  std::cerr << "kvxspool: " << message << '\n';
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kvxspool;
  kvx::EnsureStreamObjectClassesLinked();

  CLI::App app{"kvxspool - inspect, write, follow and print spool jobs", "kvxspool"};
  app.set_version_flag("--version", std::string("kvxspool ") + KVXSPOOL_VERSION);
  app.footer("Exit codes: 0 success, 1 job error (file, device or dialogue), 2 bad usage.\n"
             "Each command has --help; docs/kvxspool.md is the reference.");
  // Exactly one subcommand must be given, and with fallthrough off an option a subcommand does not
  // know is not tried on the main app.
  app.require_subcommand(1);
  app.fallthrough(false);

  std::vector<CommandSetup> commands;
// Commands.inc names each command through KVXSPOOL_COMMAND, so each expansion adds that command to
// app and keeps its setup in commands for the run below.
#define KVXSPOOL_COMMAND(name) commands.push_back(Add##name##Command(app));
#include "Commands.inc"
#undef KVXSPOOL_COMMAND

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version end with 0; every other parse error is bad usage.
    return app.exit(error) == 0 ? kExitOk : kExitUsage;
  }

  try {
    for (const CommandSetup& command : commands) {
      // Only the subcommand the parser chose runs, and its return value becomes the process exit
      // code.
      if (command.command->parsed()) return command.run();
    }
    return Fail(kExitUsage, "no command given (see kvxspool --help)");
  } catch (const ToolError& error) {
    // A ToolError carries its own exit code; each other exception type caught below ends as a job
    // error, with wide texts converted to UTF-8 for the message.
    return Fail(error.ExitCode(), error.what());
  } catch (const CStringException& error) {
    return Fail(kExitJobError, error.what());
  } catch (const CFileException& error) {
    return Fail(kExitJobError, kvx::WideToUtf8(error.GetErrorMessage().view()));
  } catch (const CStringW& error) {
    return Fail(kExitJobError, kvx::WideToUtf8(error.view()));
  } catch (const std::exception& error) {
    return Fail(kExitJobError, error.what());
  }
}
