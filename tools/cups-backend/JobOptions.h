// The options CUPS hands a backend (its fifth argument, in CUPS's option
// encoding): the job's own options and the queue's defaults for those the
// job does not set (lpadmin -o NAME-default=VALUE).
#pragma once

#include "ToolPrompt.h"

#include <map>
#include <string>

namespace kvxcups {

// How the objects' prompts and waits for the operator are answered:
// "kvx-prompts" is "ok" or "cancel".
constexpr const char* kPromptsOption = "kvx-prompts";
// The printer's status sensor, by its URI (snmp://[COMMUNITY@]HOST[:PORT]):
// "kvx-sensor"; none when it is not set.
constexpr const char* kSensorOption = "kvx-sensor";

struct JobOptions {
  // The answer to every prompt; Cancel unless the job or queue says ok.
  kvxspool::PromptAnswer prompts = kvxspool::PromptAnswer::Cancel;
  // The sensor URI; empty: the port's own sensor (a virtual printer's) or none.
  std::string sensor;
  // Every option by name, for options read where they are used.
  std::map<std::string, std::string> all;

  // Parses text; throws ToolError (job error) for a kvx-prompts value that
  // is neither ok nor cancel.
  static JobOptions Parse(const std::string& text);
};

}  // namespace kvxcups
