// Waiting for a growing job: sleeps until one of the job's files changes
// (file-system events, see kvx::JobFileWatch), so a new section is seen as
// soon as the writer publishes it and nothing runs while the job stands
// still. Where events do not come (network file systems) it polls on
// kvx::PollSchedule: often right after progress, less and less often while
// the job stands still. Time is the real clock's by default, not the
// library's installed one: that may be the virtual printer's, whose sleeps
// take no time.
//
// A job that stands still for a long time while the caller waits for ever
// (no time-out) is reported once on the notice stream, so a stall is never
// silent: "PATH: no new section for 60 s; still waiting".
#pragma once

#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/spooldata/JobFileWatch.h>
#include <kvxspooldata/spooldata/PollSchedule.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace kvxspool {

class JobWait {
 public:
  static constexpr std::uint64_t kDefaultStallNoticeMs = 60000;

  struct Options {
    kvx::JobFileWatch::Mode mode = kvx::JobFileWatch::Mode::kEvents;
    std::shared_ptr<kvx::IClock> clock;  // null: the real clock
    std::ostream* notices = nullptr;     // null: standard error
    std::uint64_t stallNoticeMs = kDefaultStallNoticeMs;
  };

  // Watches the job at path (which need not exist yet). Gives up after
  // timeoutSeconds without progress; 0 or less: never.
  JobWait(const std::string& path, double timeoutSeconds);
  JobWait(const std::string& path, double timeoutSeconds, const Options& options);

  // Waits until the job may have changed. Returns false, without waiting,
  // once the time-out has passed since the last progress.
  bool Wait();
  // Records progress: the time-out starts anew (and polling is quick again).
  void Progress();

  double TimeoutSeconds() const { return timeoutSeconds_; }
  // The time-out for messages, such as "1.5 s".
  std::string TimeoutText() const;

 private:
  // Even with events the job is looked at this often, in case a change
  // went unreported (a writer that maps the file into memory, say).
  static constexpr int kEventSafetyNetMs = 1000;

  void NoticeStall(std::uint64_t nowMs);

  std::string path_;
  kvx::JobFileWatch watch_;
  double timeoutSeconds_;
  std::shared_ptr<kvx::IClock> clock_;
  std::ostream* notices_;
  std::uint64_t stallNoticeMs_;
  std::uint64_t lastProgressMs_;
  kvx::PollSchedule schedule_;
  bool stallNoticed_ = false;
};

}  // namespace kvxspool
