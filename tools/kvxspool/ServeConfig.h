// The config of "kvxspool serve" and of the operator commands that read the
// same queue: where the queue's state lives and, per printer, the folder it
// takes jobs from, its port, how its prompts are answered, what a job cut
// off by a crash or a stop gets, and how a refusing port is retried. The
// format is in docs/kvxspool.md.
#pragma once

#include <string>
#include <vector>

namespace kvxspool {

enum class PromptPolicy { Ask, Ok, Cancel };
enum class InterruptedPolicy { Hold, Restart };

struct RetryPolicy {
  int attempts = 3;
  int firstMs = 500;
  int maxMs = 5000;
};

struct PrinterConfig {
  std::string name;
  std::string folder;  // absolute
  std::string port;    // a port URI as "print --port" takes it; relative paths made absolute
  std::string sensor;  // empty: the port's own sensor (the virtual printer's) or none
  PromptPolicy prompts = PromptPolicy::Ask;
  InterruptedPolicy interrupted = InterruptedPolicy::Hold;
  RetryPolicy retry;
};

struct ServeConfig {
  std::string path;   // the config file
  std::string state;  // the queue's SQLite file, absolute
  std::vector<PrinterConfig> printers;

  // Reads and checks the config. Throws ToolError (bad usage) naming the
  // file, the place and the fault; paths are taken relative to the config's
  // folder.
  static ServeConfig Load(const std::string& path);

  // The printer of that name, or null.
  const PrinterConfig* Find(const std::string& name) const;
  // The folder beside the state that keeps each job's log and transcript.
  std::string JobRecordFolder() const { return state + ".jobs"; }
  // The file an operator command touches to wake the service.
  std::string WakeFile() const { return state + ".wake"; }
  // The file the service locks while it (or a job it started) runs.
  std::string LockFile() const { return state + ".lock"; }
};

const char* PromptPolicyName(PromptPolicy policy);

}  // namespace kvxspool
