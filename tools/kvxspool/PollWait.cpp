/*
 * Sleeps in steps that double from 5 ms to at most 250 ms, and measures the time-out on the steady
 * clock from the last recorded progress; Progress resets both the step and the start of the
 * time-out.
 */
#include "PollWait.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace kvxspool {

PollWait::PollWait(double timeoutSeconds) : timeoutSeconds_(timeoutSeconds), lastProgress_(Clock::now()) {}

bool PollWait::Wait() {
  if (timeoutSeconds_ > 0) {
    auto deadline = lastProgress_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(timeoutSeconds_));
    Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // The last sleep is cut to the time left plus 1 ms, so the next call finds the deadline
    // passed; for example, 3 ms left and a 40 ms interval sleep 4 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(intervalMs_, left + 1)));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs_));
  }
  intervalMs_ = std::min(intervalMs_ * 2, kLastIntervalMs);
  return true;
}

std::string PollWait::TimeoutText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", timeoutSeconds_);
  return text;
}

void PollWait::Progress() {
  lastProgress_ = Clock::now();
  intervalMs_ = kFirstIntervalMs;
}

}  // namespace kvxspool
