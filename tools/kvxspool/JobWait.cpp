/*
 * Makes the wait between looks at a growing job. Wait works out how long to block: the safety-net
 * interval when events work, else the poll schedule's next interval. It caps that by the time left
 * before the time-out, then blocks on the watch or sleeps on the clock. Progress resets the
 * time-out's starting point, the schedule and the stall flag, so a caller calls Wait between reads
 * and Progress each time it sees a new section.
 */
#include "JobWait.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace kvxspool {

JobWait::JobWait(const std::string& path, double timeoutSeconds) : JobWait(path, timeoutSeconds, Options{}) {}

// Members start in declaration order, so clock_ is set before lastProgressMs_ reads it, and
// lastProgressMs_ before schedule_ starts from it.
JobWait::JobWait(const std::string& path, double timeoutSeconds, const Options& options)
    : path_(path),
      watch_(CStringW(path.c_str()), options.mode),
      timeoutSeconds_(timeoutSeconds),
      clock_(options.clock ? options.clock : kvx::RealClock()),
      notices_(options.notices ? options.notices : &std::cerr),
      stallNoticeMs_(options.stallNoticeMs),
      lastProgressMs_(clock_->NowMilliseconds()),
      schedule_(lastProgressMs_) {}

bool JobWait::Wait() {
  const std::uint64_t now = clock_->NowMilliseconds();
  long long waitMs = watch_.UsesEvents() ? kEventSafetyNetMs : schedule_.NextIntervalMs(now);
  if (timeoutSeconds_ > 0) {
    // Rounded up to whole milliseconds: 1.5 s gives 1500 ms, so with progress at 10000 and now at
    // 11200 the wait is capped at 300 ms.
    const auto timeoutMs = static_cast<std::uint64_t>(std::ceil(timeoutSeconds_ * 1000));
    const std::uint64_t deadline = lastProgressMs_ + timeoutMs;
    if (now >= deadline) return false;
    waitMs = std::min<long long>(waitMs, static_cast<long long>(deadline - now));
  } else {
    // Only a wait with no time-out can stall for ever; with a time-out, Wait returning false is
    // the report.
    NoticeStall(now);
  }
  if (watch_.UsesEvents()) {
    watch_.Wait(static_cast<DWORD>(waitMs));
  } else {
    clock_->Sleep(static_cast<DWORD>(waitMs));
  }
  return true;
}

void JobWait::NoticeStall(std::uint64_t nowMs) {
  // Reported at most once per stall, since Progress clears the flag; a stallNoticeMs_ of 0 turns
  // the notice off.
  if (stallNoticed_ || stallNoticeMs_ == 0 || nowMs < lastProgressMs_ + stallNoticeMs_) return;
  stallNoticed_ = true;
  char seconds[32];
  // %g drops a needless fraction: 60000 ms shows as "60", 1500 ms as "1.5".
  std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(stallNoticeMs_) / 1000.0);
  *notices_ << "kvxspool: " << path_ << ": no new section for " << seconds << " s; still waiting" << std::endl;
}

std::string JobWait::TimeoutText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", timeoutSeconds_);
  return text;
}

void JobWait::Progress() {
  lastProgressMs_ = clock_->NowMilliseconds();
  schedule_.Changed(lastProgressMs_);
  stallNoticed_ = false;
}

}  // namespace kvxspool
