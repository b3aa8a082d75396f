// kvxspool sections FILE: the sections as the output stage sees them.
#include "Command.h"
#include "JobFile.h"
#include "SectionText.h"

#include <iostream>

namespace kvxspool {

namespace {

struct SectionsOptions {
  std::string file;
  IterationOptions iteration;
  bool json = false;
};

int RunSections(const SectionsOptions& options) {
  std::unique_ptr<JobFile> job = JobFile::Open(options.file);
  Json list = Json::array();
  // The heading prints before the walk, so in table mode it appears even when the file yields no
  // sections.
  if (!options.json) std::cout << SectionTableHeading() << '\n';
  // Table rows are written as each section is visited, while JSON objects are collected and
  // printed in one piece at the end.
  bool ended = job->ForEachSection(options.iteration, [&](IReadSectionInfo&, const SpoolSectionHeaderFields& section) {
    if (options.json) {
      list.push_back(SectionToJson(section));
    } else {
      std::cout << SectionTableLine(section) << '\n';
    }
  });
  if (options.json) std::cout << list.dump(2) << '\n';
  // When ForEachSection reports no end, the job gets a growing-job note, but the command still
  // returns kExitOk.
  if (!ended) NoteGrowingJob(*job);
  return kExitOk;
}

}  // namespace

CommandSetup AddSectionsCommand(CLI::App& app) {
  auto options = std::make_shared<SectionsOptions>();
  CLI::App* command = app.add_subcommand(
      "sections", "List the sections in iteration order: offset, kind, counter, type, data size, next, previous");
  command->add_option("FILE", options->file, "The spool file")->required();
  AddIterationOptions(*command, options->iteration);
  command->add_flag("--json", options->json, "Print a JSON array with one object per section");
  return {command, [options] { return RunSections(*options); }};
}

}  // namespace kvxspool
