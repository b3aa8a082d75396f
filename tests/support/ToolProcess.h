// Runs the kvxspool binary for the end-to-end tests: to completion with its
// output collected, or in the background with its standard output read line
// by line.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kvxtest {

struct ToolResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The path of the kvxspool binary under test.
const char* ToolPath();

// How a run differs from the default: another binary (empty: ToolPath())
// and changes to its environment, "NAME=VALUE" to set and "NAME" to remove.
// Every run starts without the locale variables (LC_ALL, LC_MESSAGES, LANG,
// LANGUAGE), so that what the tool shows does not depend on who runs the
// tests.
struct ToolOptions {
  std::string path;
  std::vector<std::string> environment;
};

// Runs kvxspool with args and waits for it (at most timeoutSeconds; a tool
// still running then is killed and the result's exitCode is -1).
ToolResult RunTool(const std::vector<std::string>& args, int timeoutSeconds = 60);
ToolResult RunTool(const std::vector<std::string>& args, const ToolOptions& options, int timeoutSeconds = 60);

class ToolProcess {
 public:
  explicit ToolProcess(const std::vector<std::string>& args, const ToolOptions& options = {});
  ~ToolProcess();
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;

  // The next line of standard output without its newline; false at end of
  // output or after timeoutSeconds.
  bool ReadLine(std::string* line, int timeoutSeconds = 30);
  // Waits for the end (killing the process after timeoutSeconds) and returns
  // the exit code; the rest of standard output and all of standard error are
  // in the result.
  ToolResult Wait(int timeoutSeconds = 60);
  // Sends a signal to the running tool (SIGINT: the operator's Ctrl-C).
  void Signal(int signalNumber);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string pendingOut_;
  std::string err_text_;
};

// A fresh folder under the temporary folder, removed with its contents.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Bytes as lowercase hexadecimal without separators, as the tool's JSON
// shows them.
std::string LowerHex(const std::string& bytes);
// The raw data of every object of a job, in order, from "kvxspool raw
// --json"; a failing run fails the test and gives none.
std::vector<std::string> ObjectRawHex(const std::string& job);

// Writes folder/NAME.kvl with "kvxspool create" from a description (the
// file readable by all, for programs that run as another user); a failing
// run fails the test. Returns the job's path.
std::string CreateJob(const TempFolder& folder, const std::string& name, const std::string& description);
// The bytes "kvxspool raw" gives for a job (the output stage's bytes); a
// failing run fails the test.
std::string RawJobBytes(const std::string& job);

}  // namespace kvxtest
