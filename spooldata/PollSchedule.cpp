/*
 * Paces polling for a growing job. Changed resets the pause to kFirstIntervalMs, and that first
 * pause comes back undoubled. Each later call doubles the pause, capped at kActiveIntervalMs
 * within kActiveMs of the last change and at kLastIntervalMs after that.
 */
#include <kvxspooldata/spooldata/PollSchedule.h>

#include <algorithm>

namespace kvx {

void PollSchedule::Changed(std::uint64_t nowMs) {
  changedMs_ = nowMs;
  intervalMs_ = kFirstIntervalMs;
  first_ = true;
}

DWORD PollSchedule::NextIntervalMs(std::uint64_t nowMs) {
  if (first_) {
    first_ = false;
    return intervalMs_;
  }
  const bool active = nowMs < changedMs_ + kActiveMs;
  intervalMs_ = std::min(intervalMs_ * 2, active ? kActiveIntervalMs : kLastIntervalMs);
  return intervalMs_;
}

}  // namespace kvx
