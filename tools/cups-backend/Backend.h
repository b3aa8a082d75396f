// The CUPS backend "kvx": prints a spool job through a CUPS queue whose
// device URI is "kvx:" followed by a port URI of kvxspool print
// (kvx:tcp://HOST[:PORT], kvx:file:PATH, kvx:sim:CONFIG.json). It runs the
// output stage: every object's dialogues and printer bytes, in order.
//
// Run with no arguments it lists its device URI scheme (device discovery);
// run as "kvx job-id user title copies options [file]" it prints the job
// copies times and ends with one of the exit codes of <cups/backend.h>, as
// docs/cups.md lists them.
#pragma once

#include "CupsMessages.h"

#include <functional>
#include <string>
#include <vector>

namespace kvxcups {

struct BackendRun {
  std::vector<std::string> args;  // argv, argv[0] included
  std::string deviceUri;          // DEVICE_URI; empty when not set
  int input = 0;                  // the job when no file is named (standard input)
  std::string tempFolder;         // where standard input is copied (TMPDIR)
};

// The device-discovery line (no line end).
std::string DiscoveryLine();

// Runs the backend; discovery output goes to out, the messages for the
// scheduler to messages. Returns the exit code.
int RunBackend(const BackendRun& run, CupsMessages& messages, const std::function<void(const std::string&)>& out);

}  // namespace kvxcups
