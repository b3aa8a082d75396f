/*
 * Runs a private cupsd for tests. The constructor makes a temporary folder, picks a free loopback
 * port, writes the configuration and links the system's CUPS programs into it. It then forks the
 * daemon with its output going to a log file, and polls until the daemon answers. Client runs CUPS
 * tools with CUPS_SERVER pointed at that port, ErrorLog and WaitForJobLog read the daemon's log,
 * and the destructor stops the daemon and deletes the folder. The folder and port are set in the
 * constructor and shared by all of these.
 */
#include "PrivateCupsd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace kvxtest {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kSystemServerBin = "/usr/lib/cups";

// Binding port 0 lets the kernel choose a free port; getsockname reads the chosen port back before
// the socket is closed.
int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no free port on 127.0.0.1");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

// True when something on loopback accepts a TCP connection on the port; WaitUntilUp uses it to see
// that the daemon listens.
bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return connected;
}

void MakeFolder(const std::string& path, mode_t mode) {
  fs::create_directories(path);
  // Set apart from the umask: the backend runs as the unprivileged user lp
  // and must reach its program and write its temporary files.
  ::chmod(path.c_str(), mode);
}

// Truncates any earlier content and throws when the stream has failed after the write.
void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Example: "request id is Q-3 (1 file(s))" leaves "Q-3 (1 file(s))", which is cut at the space to
// "Q-3", and the text after the last dash gives "3". Using rfind keeps queue names that contain
// dashes whole, and a missing marker or dash gives an empty string.
std::string JobIdOf(const std::string& lpOutput) {
  // "request id is Q-3 (1 file(s))"
  const std::string marker = "request id is ";
  std::size_t at = lpOutput.find(marker);
  if (at == std::string::npos) return std::string();
  std::string request = lpOutput.substr(at + marker.size());
  request = request.substr(0, request.find(' '));
  std::size_t dash = request.rfind('-');
  return dash == std::string::npos ? std::string() : request.substr(dash + 1);
}

PrivateCupsd::PrivateCupsd(const InstalledBackend& installed) {
  // mkdtemp replaces the X characters in place, so pattern then holds the created folder's path.
  char pattern[] = "/tmp/kvx-cupsd-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  ::chmod(folder_.c_str(), 0755);
  port_ = FreeLoopbackPort();
  WriteConfiguration(installed);

  const std::string log = folder_ + "/log/cupsd.out";
  const std::string filesConf = folder_ + "/root/cups-files.conf";
  const std::string cupsdConf = folder_ + "/root/cupsd.conf";
  // The log and configuration paths are built before the fork, so the child only opens, duplicates
  // and execs.
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // In the child, stdin comes from /dev/null and stdout and stderr go to the log; -f keeps cupsd
    // in the foreground, so pid_ is the daemon itself.
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::execl(kCupsd, kCupsd, "-f", "-c", cupsdConf.c_str(), "-s", filesConf.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  WaitUntilUp();
}

void PrivateCupsd::WriteConfiguration(const InstalledBackend& installed) {
  for (const char* name : {"root", "bin", "bin/backend", "log", "cache", "state", "spool"}) {
    MakeFolder(folder_ + "/" + name, 0755);
  }
  // Sticky and writable by everyone, like /tmp, because the lp user writes its temporary files
  // here.
  MakeFolder(folder_ + "/tmp", 01777);
  // The system's filters, daemons and backends (ipp for a queue on another
  // host), and the backend under test as a program of this daemon's own.
  for (const auto& entry : fs::directory_iterator(kSystemServerBin)) {
    // Skipped so that bin/backend is a real folder, which holds links to the system's backends and
    // a copy of the backend under test.
    if (entry.path().filename() == "backend") continue;
    fs::create_symlink(entry.path(), folder_ + "/bin/" + entry.path().filename().string());
  }
  for (const auto& entry : fs::directory_iterator(std::string(kSystemServerBin) + "/backend")) {
    fs::create_symlink(entry.path(), folder_ + "/bin/backend/" + entry.path().filename().string());
  }
  const std::string backend = folder_ + "/bin/backend/kvx";
  // Copied rather than linked, so the chmod below changes only this daemon's copy.
  fs::copy_file(installed.backend, backend);
  ::chmod(backend.c_str(), 0755);
  for (const char* name : {"kvxspool.types", "kvxspool.convs"}) {
    fs::copy_file(installed.configFolder + "/" + name, folder_ + "/root/" + name);
  }

  // Points every root, program, spool, temporary and log path into the private folder.
  Write(folder_ + "/root/cups-files.conf",
        "ServerRoot " + folder_ + "/root\n"
        "ServerBin " + folder_ + "/bin\n"
        "RequestRoot " + folder_ + "/spool\n"
        "TempDir " + folder_ + "/tmp\n"
        "CacheDir " + folder_ + "/cache\n"
        "StateDir " + folder_ + "/state\n"
        "ErrorLog " + folder_ + "/log/error_log\n"
        "AccessLog " + folder_ + "/log/access_log\n"
        "PageLog " + folder_ + "/log/page_log\n"
        "SystemGroup root\n");
  // Listens only on the chosen loopback port; KVX_SOURCE_DIR is a macro joined into the string
  // literal at compile time.
  Write(folder_ + "/root/cupsd.conf",
        "Listen 127.0.0.1:" + std::to_string(port_) + "\n"
        "LogLevel debug\n"
        "MaxLogSize 0\n"
        "Browsing No\n"
        "WebInterface No\n"
        // A job that could not be sent is tried again after a second (the
        // scheduler looks at held jobs every few seconds).
        "JobRetryInterval 1\n"
        "DefaultAuthType None\n"
        "SetEnv KVX_RESOURCE_DIR " KVX_SOURCE_DIR "/resources\n"
        "<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow from 127.0.0.1\n  </Limit>\n</Policy>\n");
}

void PrivateCupsd::WaitUntilUp() {
  // Polls every 100 ms for up to 20 seconds.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // A reaped child means cupsd has exited. pid_ is cleared so the destructor sends no signal,
    // and the error carries the daemon's output and error log.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("cupsd ended at start: " + ReadFile(folder_ + "/log/cupsd.out") + ErrorLog());
    }
    // An open port alone is not enough: lpstat -r must also report the scheduler as running.
    if (Accepts(port_) && Client("lpstat", {"-r"}).out.find("scheduler is running") != std::string::npos) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  throw std::runtime_error("cupsd did not come up on " + Server() + ": " + ErrorLog());
}

PrivateCupsd::~PrivateCupsd() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    // waitpid returns 0 while the child still runs; the reaped pid or an error ends the loop.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  std::error_code ignored;
  // The error_code overload keeps removal failures from throwing out of the destructor.
  fs::remove_all(folder_, ignored);
}

ToolResult PrivateCupsd::Client(const std::string& program, const std::vector<std::string>& args) const {
  std::string path = "/usr/bin/" + program;
  // User tools live in /usr/bin; administrative ones such as lpadmin may live in /usr/sbin
  // instead.
  if (!fs::exists(path)) path = "/usr/sbin/" + program;
  ToolOptions options;
  options.path = path;
  options.environment = {"CUPS_SERVER=" + Server()};
  return RunTool(args, options, 60);
}

std::string PrivateCupsd::ErrorLog() const {
  // A missing log reads as an empty string.
  std::ifstream in(folder_ + "/log/error_log", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool PrivateCupsd::WaitForJobLog(const std::string& jobId, const std::string& text, int timeoutSeconds) const {
  // Example: job 3 and "Job completed" match a line holding "[Job 3] " and that text; the closing
  // bracket keeps job 30's lines from matching.
  const std::string job = "[Job " + jobId + "] ";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    std::istringstream lines(ErrorLog());
    for (std::string line; std::getline(lines, line);) {
      if (line.find(job) != std::string::npos && line.find(text) != std::string::npos) return true;
    }
    // The whole log is read again every 200 ms, and the deadline is checked after each scan, so a
    // line already present is found even with a zero timeout.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

}  // namespace kvxtest
