// A CUPS scheduler of a test's own: cupsd from the system's packages with a
// private ServerRoot, ServerBin (the system's CUPS programs linked in, plus
// the backend and MIME files that "cmake --install" installs), TempDir, log
// and spool folders, listening on a free port of 127.0.0.1. Clients reach it
// through CUPS_SERVER; the machine's own CUPS is never touched. The daemon
// is stopped and its folder removed when the object goes, also when a test
// fails.
#pragma once

#include "support/ToolProcess.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace kvxtest {

// Where the backend and MIME files were installed (cmake --install of the
// "cups" component into a private folder): the backend program and the
// folder with kvxspool.types and kvxspool.convs.
struct InstalledBackend {
  std::string backend;
  std::string configFolder;
};

class PrivateCupsd {
 public:
  // Starts the daemon; throws std::runtime_error when it does not come up.
  explicit PrivateCupsd(const InstalledBackend& installed);
  ~PrivateCupsd();
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  int Port() const { return port_; }
  // "127.0.0.1:PORT", for CUPS_SERVER.
  std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
  // A CUPS client program (lp, lpadmin, lpstat ...) run against this
  // daemon.
  ToolResult Client(const std::string& program, const std::vector<std::string>& args) const;
  // The scheduler's log so far.
  std::string ErrorLog() const;
  // Waits until the log has a line that holds both "[Job ID]" and text;
  // false after timeoutSeconds.
  bool WaitForJobLog(const std::string& jobId, const std::string& text, int timeoutSeconds = 60) const;

 private:
  void WriteConfiguration(const InstalledBackend& installed);
  void WaitUntilUp();

  std::string folder_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// The job id ("Q-3" gives "3") of lp's "request id is Q-3 (1 file(s))".
std::string JobIdOf(const std::string& lpOutput);

}  // namespace kvxtest
