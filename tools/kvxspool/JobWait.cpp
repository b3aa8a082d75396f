#include "JobWait.h"

#include <algorithm>
#include <cstdio>

namespace kvxspool {

JobWait::JobWait(const std::string& path, double timeoutSeconds)
    : watch_(CStringW(path.c_str())), timeoutSeconds_(timeoutSeconds), lastProgress_(Clock::now()) {}

bool JobWait::Wait() {
  long long waitMs = watch_.UsesEvents() ? kEventSafetyNetMs : intervalMs_;
  if (timeoutSeconds_ > 0) {
    auto deadline = lastProgress_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(timeoutSeconds_));
    Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    waitMs = std::min<long long>(waitMs, std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
  }
  watch_.Wait(static_cast<DWORD>(waitMs));
  intervalMs_ = std::min(intervalMs_ * 2, kLastIntervalMs);
  return true;
}

std::string JobWait::TimeoutText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", timeoutSeconds_);
  return text;
}

void JobWait::Progress() {
  lastProgress_ = Clock::now();
  intervalMs_ = kFirstIntervalMs;
}

}  // namespace kvxspool
