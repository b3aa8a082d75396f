// kvx: the CUPS backend that prints spool jobs (see Backend.h and
// docs/cups.md).
#include "Backend.h"

#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  kvx::EnsureStreamObjectClassesLinked();
  // A printer or pipe that goes away makes writes fail instead of ending
  // the backend.
  std::signal(SIGPIPE, SIG_IGN);

  kvxcups::BackendRun run;
  run.args.assign(argv, argv + argc);
  run.deviceUri = Environment("DEVICE_URI");
  run.input = STDIN_FILENO;
  run.tempFolder = Environment("TMPDIR");

  std::size_t maxLine = kvxcups::CupsMessages::kDefaultMaxLine;
  if (long fromScheduler = std::strtol(Environment("CUPS_MAX_MESSAGE").c_str(), nullptr, 10); fromScheduler > 0) {
    maxLine = static_cast<std::size_t>(fromScheduler);
  }
  kvxcups::CupsMessages messages(
      [](const std::string& line) {
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
      },
      maxLine);
  return kvxcups::RunBackend(run, messages, [](const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
  });
}
