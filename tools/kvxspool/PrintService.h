// The print service of "kvxspool serve": watches each printer's folder,
// takes a job as soon as its start section is readable, prints the jobs of
// a printer one after another in the order they appeared and the printers
// side by side, and keeps every job's state in the durable queue.
//
// Each job is printed by a process of its own ("kvxspool serve-job"): the
// library's host services (clock, prompt, string table) belong to a
// process, and two jobs must not share them. The service talks to each job
// over a pipe (JobChannel.h), waits in one poll() on the folders' and the
// state folder's file-system events, its signals and the jobs' pipes, and
// so uses no CPU while nothing changes.
//
// A job process dies with the service (PR_SET_PDEATHSIG) and holds the
// service's lock on the queue until it has gone, so that a service started
// after a crash never prints alongside a job of the one before.
#pragma once

#include "JobChannel.h"
#include "JobQueue.h"
#include "ServeConfig.h"

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace kvxspool {

class PrintService {
 public:
  // toolPath: the kvxspool binary that prints a job (this program).
  PrintService(ServeConfig config, std::string toolPath);
  ~PrintService();
  PrintService(const PrintService&) = delete;
  PrintService& operator=(const PrintService&) = delete;

  // Runs until SIGINT or SIGTERM: then takes no more jobs, lets each
  // running job reach its next section boundary, records where it
  // stopped and returns 0. Throws ToolError when it cannot start.
  int Run();

 private:
  struct RunningJob {
    pid_t pid = -1;
    int toJob = -1;
    std::unique_ptr<LineReader> fromJob;
    std::int64_t id = 0;
    Json end;  // the job's end message, once it came
  };
  struct Printer {
    const PrinterConfig* config = nullptr;
    int watch = -1;
    std::optional<RunningJob> running;
  };

  void TakeLock();
  void WatchFolders();
  void ScanFolder(Printer& printer);
  void Consider(Printer& printer, const std::string& name);
  void StartJobs();
  void StartJob(Printer& printer, const QueuedJob& job);
  pid_t SpawnJob(const Printer& printer, const QueuedJob& job, int toJob, int fromJob, int log);
  void ReadJob(Printer& printer);
  void FinishJob(Printer& printer);
  void HandleRequests();
  void HandleFileEvents();
  void HandleSignals();
  void Log(std::int64_t id, const std::string& line);
  std::string LogPath(std::int64_t id) const;
  std::string TranscriptPath(std::int64_t id) const;

  ServeConfig config_;
  std::string toolPath_;
  std::unique_ptr<JobQueue> queue_;
  std::vector<Printer> printers_;
  std::set<std::tuple<std::string, std::string, std::int64_t>> known_;
  int lock_ = -1;
  int events_ = -1;
  int signals_ = -1;
  int stateWatch_ = -1;
  std::string wakeName_;
  bool stopping_ = false;
};

// The job's log and transcript beside the queue's state.
std::string JobLogPath(const ServeConfig& config, std::int64_t id);
std::string JobTranscriptPath(const ServeConfig& config, std::int64_t id);

// Tells a running service to look at the queue's requests (touches the
// wake file it watches).
void WakeService(const ServeConfig& config);

}  // namespace kvxspool
