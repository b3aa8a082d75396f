/*
 * Turns the CUPS option string into a name-to-value map, then reads the prompt policy and sensor
 * URI out of it.
 */
#include "JobOptions.h"

#include "Command.h"

#include <cups/cups.h>

namespace kvxcups {

JobOptions JobOptions::Parse(const std::string& text) {
  JobOptions options;
  cups_option_t* parsed = nullptr;
  int count = cupsParseOptions(text.c_str(), 0, &parsed);
  // A name given twice keeps the value stored last; an option with no value is kept as empty text.
  for (int i = 0; i < count; ++i) options.all[parsed[i].name] = parsed[i].value ? parsed[i].value : "";
  cupsFreeOptions(count, parsed);

  auto prompts = options.all.find(kPromptsOption);
  if (prompts != options.all.end()) {
    // The comparison is exact: "cancel" keeps the Cancel default, while "OK" or "yes" fails the
    // job.
    if (prompts->second == "ok") {
      options.prompts = kvxspool::PromptAnswer::Ok;
    } else if (prompts->second != "cancel") {
      kvxspool::FailJob(std::string(kPromptsOption) + "=" + prompts->second + ": expected ok or cancel");
    }
  }
  auto sensor = options.all.find(kSensorOption);
  if (sensor != options.all.end()) options.sensor = sensor->second;
  return options;
}

}  // namespace kvxcups
