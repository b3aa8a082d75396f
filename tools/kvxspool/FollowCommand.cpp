// kvxspool follow FILE: waits for a job that is still being written and
// prints each section as it ends, until the job is complete.
#include "Command.h"
#include "GrowingJob.h"
#include "SectionText.h"

#include <iostream>

namespace kvxspool {

namespace {

struct FollowOptions {
  std::string file;
  double timeout = 0;
  bool json = false;
};

int RunFollow(const FollowOptions& options) {
  JobWait wait(options.file, options.timeout);
  std::unique_ptr<JobFile> job = OpenGrowingJob(options.file, wait);
  wait.Progress();
  IReadSectionIterator* iterator = job->CreateIterator(IterationOptions{});
  if (!options.json) std::cout << SectionTableHeading() << std::endl;
  int sections = 0;
  for (;;) {
    int notYetAvailable = 0;
    IReadSectionInfo* section = iterator->GetNextSection(&notYetAvailable);
    if (section) {
      SpoolSectionHeaderFields header = job->SectionHeader(*section);
      // One line per section, flushed at once, so that a reader of the pipe
      // sees each section when it ends.
      if (options.json) {
        std::cout << SectionToJson(header).dump() << std::endl;
      } else {
        std::cout << SectionTableLine(header) << std::endl;
      }
      ++sections;
      wait.Progress();
      continue;
    }
    job->CheckError();
    if (!notYetAvailable) break;
    if (!wait.Wait()) {
      FailJob(options.file + ": no new section for " + wait.TimeoutText() + "; the job is not complete");
    }
  }
  if (!job->Header().complete) {
    FailJob(options.file + ": iteration ended after " + std::to_string(sections) +
            " sections but the job is not marked complete (damaged file?)");
  }
  if (!options.json) std::cout << "job complete: " << sections << (sections == 1 ? " section" : " sections") << std::endl;
  return kExitOk;
}

}  // namespace

CommandSetup AddFollowCommand(CLI::App& app) {
  auto options = std::make_shared<FollowOptions>();
  CLI::App* command = app.add_subcommand(
      "follow", "Wait for a job that is being written and print each section as it ends, until the job is complete");
  command->add_option("FILE", options->file, "The spool file (it may not exist yet)")->required();
  command->add_option("--timeout", options->timeout,
                      "Give up after this many seconds without a new section (default: wait for ever; a 60 s stall is reported once)")
      ->check(CLI::NonNegativeNumber);
  command->add_flag("--json", options->json, "Print one JSON object per section and line");
  return {command, [options] { return RunFollow(*options); }};
}

}  // namespace kvxspool
