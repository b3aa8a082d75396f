// Waiting for a growing job: sleeps until one of the job's files changes
// (file-system events, see kvx::JobFileWatch), so a new section is seen as
// soon as the writer publishes it and nothing runs while the job stands
// still. Where events do not come (network file systems) it polls with an
// interval that grows from 5 ms to 20 ms while nothing happens and starts
// short again after progress. Real time on purpose: the library's clock may
// be the virtual printer's, whose sleeps take no time.
#pragma once

#include <kvxspooldata/spooldata/JobFileWatch.h>

#include <chrono>
#include <string>

namespace kvxspool {

class JobWait {
 public:
  // Watches the job at path (which need not exist yet). Gives up after
  // timeoutSeconds without progress; 0 or less: never.
  JobWait(const std::string& path, double timeoutSeconds);

  // Waits until the job may have changed. Returns false, without waiting,
  // once the time-out has passed since the last progress.
  bool Wait();
  // Records progress: the time-out starts anew (and polling is quick again).
  void Progress();

  double TimeoutSeconds() const { return timeoutSeconds_; }
  // The time-out for messages, such as "1.5 s".
  std::string TimeoutText() const;

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFirstIntervalMs = 5;
  static constexpr int kLastIntervalMs = 20;
  // Even with events the job is looked at this often, in case a change
  // went unreported (a writer that maps the file into memory, say).
  static constexpr int kEventSafetyNetMs = 1000;

  kvx::JobFileWatch watch_;
  double timeoutSeconds_;
  Clock::time_point lastProgress_;
  int intervalMs_ = kFirstIntervalMs;
};

}  // namespace kvxspool
