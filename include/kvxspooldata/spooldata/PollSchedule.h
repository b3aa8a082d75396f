// How often a reader looks at a growing job where no file-system events
// arrive (a job that another host writes through a network file system).
//
// A writer that has just published a section usually publishes the next one
// within a second or so, so for kActiveMs after the job last changed the
// reader looks every kActiveIntervalMs (starting at kFirstIntervalMs and
// doubling up to it): a new section is seen within about that interval plus
// the cost of one look. While the job stands still longer, the interval
// keeps doubling up to kLastIntervalMs, so an idle follower wakes a few
// times a second and no more; that is also the longest a section waits to be
// seen.
#pragma once

#include <kvxspooldata/platform/WinTypes.h>

#include <cstdint>

namespace kvx {

class PollSchedule {
 public:
  static constexpr DWORD kFirstIntervalMs = 2;
  static constexpr DWORD kActiveIntervalMs = 10;
  static constexpr std::uint64_t kActiveMs = 2000;
  static constexpr DWORD kLastIntervalMs = 500;

  explicit PollSchedule(std::uint64_t nowMs) : changedMs_(nowMs) {}

  // The job changed (a new section, a new file) at nowMs.
  void Changed(std::uint64_t nowMs);
  // The pause before the next look, when it starts at nowMs.
  DWORD NextIntervalMs(std::uint64_t nowMs);

 private:
  std::uint64_t changedMs_;
  DWORD intervalMs_ = kFirstIntervalMs;
  bool first_ = true;
};

}  // namespace kvx
