/*
 * Polls a path until a spool file with a complete header appears there. Each pass sorts the state
 * it finds. A missing file, a file too short for the header, or a not-enough-data open all count
 * as still being written and lead to another wait. Any other stat or open error, or a directory,
 * ends at once through FailJob. lastProblem keeps the latest reason, so a time-out message says
 * what was still missing.
 */
#include "GrowingJob.h"

#include "Command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace kvxspool {

std::unique_ptr<JobFile> OpenGrowingJob(const std::string& path, JobWait& wait, const std::function<bool()>& stop) {
  std::string lastProblem;
  for (;;) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) FailJob(path + ": " + std::strerror(errno));
      lastProblem = "the file does not exist";
    } else if (S_ISDIR(info.st_mode)) {
      FailJob(path + ": is a directory, not a spool file");
    } else if (static_cast<std::uint64_t>(info.st_size) < SpoolFileHeaderFields::kSize) {
      // The writer creates the file and then writes its header.
      lastProblem = "the file is shorter than a spool file header";
    } else {
      int error = 0;
      std::string message;
      std::unique_ptr<JobFile> job = TryOpenJob(path, &error, &message);
      if (error == 0) return job;
      if (error != SPOOLDATA_ERR_NOT_ENOUGH_DATA) FailJob(message);
      lastProblem = "the header is not complete";
    }
    // stop is checked once per pass, before the next wait.
    if (stop && stop()) FailJob(path + ": stopped while waiting for the job");
    if (!wait.Wait()) {
      FailJob(path + ": gave up after " + wait.TimeoutText() + " of waiting: " + lastProblem);
    }
  }
}

}  // namespace kvxspool
