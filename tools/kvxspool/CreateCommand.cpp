// kvxspool create OUT --from JOB.json: writes a spool job from a description.
#include "Command.h"
#include "JobDescription.h"

namespace kvxspool {

namespace {

struct CreateOptions {
  std::string out;
  std::string from;
};

// Reads the whole description first, so nothing is written to OUT when the description cannot be
// read.
int RunCreate(const CreateOptions& options) {
  JobDescription job = ReadJobDescription(options.from);
  WriteJob(job, options.out);
  return kExitOk;
}

}  // namespace

// The options sit in a shared_ptr that the action captures, so the fields CLI11 fills while
// parsing are still alive when the action runs.
CommandSetup AddCreateCommand(CLI::App& app) {
  auto options = std::make_shared<CreateOptions>();
  CLI::App* command = app.add_subcommand("create", "Write a spool job from a JSON job description");
  command->add_option("OUT", options->out, "The spool file to write")->required();
  command->add_option("--from", options->from, "The job description (JSON; see docs/kvxspool.md)")->required();
  return {command, [options] { return RunCreate(*options); }};
}

}  // namespace kvxspool
