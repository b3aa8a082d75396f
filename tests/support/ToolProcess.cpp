/*
 * Starts the kvxspool binary as a child process whose standard input is /dev/null and whose
 * standard output and standard error go to two pipes, with an environment that drops the locale
 * variables. ReadLine and Wait both poll the two pipes together, so a full standard-error pipe
 * cannot stall a child that is still writing lines. Text that ReadLine has read past the last line
 * it returned stays in pendingOut_, and Wait hands it back at the start of the result's out.
 * RunTool wraps one run. The other helpers build jobs and read them back through the tool, and
 * each check fails the test when a run does not exit 0.
 */
#include "support/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kvxtest {

const char* ToolPath() {
#ifdef KVX_TOOL_PATH
  return KVX_TOOL_PATH;
#else
  return "kvxspool";
#endif
}

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll treats a negative timeout as waiting forever; a deadline passed by 5
// ms gives 0, so poll returns at once.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Reads what is available from fd into text; false at end of file.
bool Drain(int fd, std::string* text) {
  char buffer[4096];
  // True both when bytes arrived and on EINTR, where the caller simply polls again; a read of 0
  // (end of file) or any other error gives false, and the caller then closes the descriptor.
  ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0) {
    text->append(buffer, static_cast<std::size_t>(got));
    return true;
  }
  return got < 0 && errno == EINTR;
}

// This process's environment without the locale variables, with changes
// ("NAME=VALUE" sets, "NAME" removes) applied.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  // Each changed name is removed from the inherited environment too, so "NAME=VALUE" replaces an
  // inherited NAME instead of adding a second entry. A bare "NAME" is only removed, because nameOf
  // returns the whole entry when it has no '='.
  std::vector<std::string> removed = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  for (const std::string& change : changes) removed.push_back(nameOf(change));
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (std::find(removed.begin(), removed.end(), nameOf(text)) == removed.end()) environment.push_back(text);
  }
  for (const std::string& change : changes) {
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

}  // namespace

ToolProcess::ToolProcess(const std::vector<std::string>& args, const ToolOptions& options) {
  // Everything the child needs is made before the fork: after it, only
  // calls that allocate nothing are safe while other threads run.
  const std::string path = options.path.empty() ? std::string(ToolPath()) : options.path;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> environment = ChildEnvironment(options.environment);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  int outPipe[2];
  int errPipe[2];
  // With O_CLOEXEC the pipe ends close at exec; only the dup2 copies on descriptors 1 and 2
  // survive in the tool, because dup2 clears that flag on the new descriptor.
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // Reading standard input in the tool sees end of file at once instead of waiting on the test's
    // terminal.
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::dup2(outPipe[1], STDOUT_FILENO);
    ::dup2(errPipe[1], STDERR_FILENO);
    ::execve(path.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  out_ = outPipe[0];
  err_ = errPipe[0];
}

ToolProcess::~ToolProcess() {
  // A process that Wait has already reaped has pid_ -1 and is left alone.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

void ToolProcess::Signal(int signalNumber) {
  if (pid_ > 0) ::kill(pid_, signalNumber);
}

// The deadline covers the whole call, not each poll. Standard error is drained alongside standard
// output so that the child never blocks writing to it.
bool ToolProcess::ReadLine(std::string* line, int timeoutSeconds) {
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    std::size_t newline = pendingOut_.find('\n');
    if (newline != std::string::npos) {
      *line = pendingOut_.substr(0, newline);
      pendingOut_.erase(0, newline + 1);
      return true;
    }
    if (out_ < 0) return false;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    int ready = ::poll(fds, err_ >= 0 ? 2 : 1, MillisecondsLeft(deadline));
    if (ready == 0) return false;
    // A failed poll (for example EINTR) is retried with the time that is left.
    if (ready < 0) continue;
    // POLLHUP also sets revents; Drain then reads 0 and the descriptor is closed, which ends
    // ReadLine once no newline remains.
    if (fds[0].revents && !Drain(out_, &pendingOut_)) {
      ::close(out_);
      out_ = -1;
    }
    if (err_ >= 0 && fds[1].revents && !Drain(err_, &err_text_)) {
      ::close(err_);
      err_ = -1;
    }
  }
}

ToolResult ToolProcess::Wait(int timeoutSeconds) {
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  ToolResult result;
  while (out_ >= 0 || err_ >= 0) {
    pollfd fds[2];
    int count = 0;
    int* owners[2];
    std::string* texts[2];
    if (out_ >= 0) {
      fds[count] = {out_, POLLIN, 0};
      owners[count] = &out_;
      texts[count++] = &pendingOut_;
    }
    if (err_ >= 0) {
      fds[count] = {err_, POLLIN, 0};
      owners[count] = &err_;
      texts[count++] = &err_text_;
    }
    int ready = ::poll(fds, static_cast<nfds_t>(count), MillisecondsLeft(deadline));
    // The deadline has passed; after SIGKILL, the waitpid below returns promptly.
    if (ready == 0) {
      ::kill(pid_, SIGKILL);
      break;
    }
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents && !Drain(*owners[i], texts[i])) {
        ::close(*owners[i]);
        *owners[i] = -1;
      }
    }
  }
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // A child ended by a signal, including the timeout kill above, gives -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = pendingOut_;
  result.err = err_text_;
  return result;
}

ToolResult RunTool(const std::vector<std::string>& args, int timeoutSeconds) {
  return RunTool(args, ToolOptions{}, timeoutSeconds);
}

ToolResult RunTool(const std::vector<std::string>& args, const ToolOptions& options, int timeoutSeconds) {
  ToolProcess process(args, options);
  return process.Wait(timeoutSeconds);
}

TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkdtemp fills in the XXXXXX in place.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/kvxspool-test-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// High nibble first: the bytes 0x0a 0xff give "0aff".
std::string LowerHex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 0xF];
  }
  return hex;
}

std::vector<std::string> ObjectRawHex(const std::string& job) {
  ToolResult raw = RunTool({"raw", job, "--json"});
  EXPECT_EQ(raw.exitCode, 0) << raw.err;
  std::vector<std::string> hex;
  if (raw.exitCode != 0) return hex;
  // Sections without an "objects" key are skipped; nlohmann::json::parse throws if the output is
  // not JSON.
  for (const nlohmann::json& section : nlohmann::json::parse(raw.out)) {
    if (!section.contains("objects")) continue;
    for (const nlohmann::json& object : section["objects"]) hex.push_back(object["raw_hex"]);
  }
  return hex;
}

std::string CreateJob(const TempFolder& folder, const std::string& name, const std::string& description) {
  WriteFile(folder.Path(name + ".json"), description);
  const std::string path = folder.Path(name + ".kvl");
  ToolResult created = RunTool({"create", path, "--from", folder.Path(name + ".json")});
  EXPECT_EQ(created.exitCode, 0) << created.err;
  // Sets mode 0644 whatever mode create left, so the job is readable by other users.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  return path;
}

std::string RawJobBytes(const std::string& job) {
  // The raw output lands beside the job as job + ".raw".
  const std::string out = job + ".raw";
  ToolResult raw = RunTool({"raw", job, "--out", out});
  EXPECT_EQ(raw.exitCode, 0) << raw.err;
  return ReadFile(out);
}

}  // namespace kvxtest
