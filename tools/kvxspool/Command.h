// The subcommands of kvxspool and how they join the program.
//
// Each subcommand lives in its own file, <Name>Command.cpp, and defines
//
//   CommandSetup Add<Name>Command(CLI::App& app);
//
// which adds the subcommand with its options to app and returns the action
// that runs it once the command line has been parsed. The list of
// subcommands is Commands.inc: to add one, write its file and add the line
// KVXSPOOL_COMMAND(<Name>) there (CMake picks up every .cpp file of this
// folder, so nothing else changes).
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <stdexcept>
#include <string>

namespace kvxspool {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitJobError = 1;  // the job, its file or the device failed
constexpr int kExitUsage = 2;     // the request is wrong (options, port, description)

struct CommandSetup {
  CLI::App* command = nullptr;
  // Runs the command; returns the exit code or throws ToolError.
  std::function<int()> run;
};

// An error that ends the program with a one-line message ("kvxspool: " and
// the message, which names the file or port and the cause) and an exit code.
class ToolError : public std::runtime_error {
 public:
  ToolError(int exitCode, const std::string& message) : std::runtime_error(message), exitCode_(exitCode) {}
  int ExitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

[[noreturn]] inline void FailJob(const std::string& message) { throw ToolError(kExitJobError, message); }
[[noreturn]] inline void FailUsage(const std::string& message) { throw ToolError(kExitUsage, message); }

// Job errors that a spooler treats apart from the others (kvxspool itself
// ends with exit 1 for both): the printer could not be reached when the port
// was opened, so nothing was sent and the job may be tried again later ...
class PortUnreachable : public ToolError {
 public:
  explicit PortUnreachable(const std::string& message) : ToolError(kExitJobError, message) {}
};
// ... and a stream object's dialogue stopped the job (a prompt answered
// Cancel, a printer that answered wrongly), which an operator should see to.
class DialogueStopped : public ToolError {
 public:
  explicit DialogueStopped(const std::string& message) : ToolError(kExitJobError, message) {}
};

#define KVXSPOOL_COMMAND(name) CommandSetup Add##name##Command(CLI::App& app);
#include "Commands.inc"
#undef KVXSPOOL_COMMAND

}  // namespace kvxspool
