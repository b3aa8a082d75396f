// kvxspool answer --config FILE PRINTER JOB ANSWER: answers the prompt a
// job of the service's queue is waiting on.
#include "OperatorCommand.h"

namespace kvxspool {

CommandSetup AddAnswerCommand(CLI::App& app) {
  auto options = std::make_shared<OperatorOptions>();
  auto answer = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("answer", "Answer the pending prompt of a job of the print service");
  AddOperatorOptions(*command, *options, true);
  command->add_option("ANSWER", *answer, "ok, cancel, yes, no or retry (one of the prompt's buttons)")
      ->required()
      ->check(CLI::IsMember({"ok", "cancel", "yes", "no", "retry"}));
  return {command, [options, answer] {
            return RunOperatorCommand(*options, [&](JobQueue& queue, const ServeConfig&) {
              return queue.Answer(options->printer, options->job, *answer);
            });
          }};
}

}  // namespace kvxspool
