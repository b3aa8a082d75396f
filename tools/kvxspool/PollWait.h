// Waiting for a growing job without busy-waiting: sleeps in real time with an
// interval that grows from 5 ms to 250 ms while nothing happens and starts
// short again after progress. Real time on purpose: the library's clock may
// be the virtual printer's, whose sleeps take no time.
#pragma once

#include <chrono>
#include <string>

namespace kvxspool {

class PollWait {
 public:
  // Gives up after timeoutSeconds without progress; 0 or less: never.
  explicit PollWait(double timeoutSeconds);

  // Sleeps one interval. Returns false, without sleeping, once the time-out
  // has passed since the last progress.
  bool Wait();
  // Records progress: short intervals again, and the time-out starts anew.
  void Progress();

  double TimeoutSeconds() const { return timeoutSeconds_; }
  // The time-out for messages, such as "1.5 s".
  std::string TimeoutText() const;

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFirstIntervalMs = 5;
  static constexpr int kLastIntervalMs = 250;

  double timeoutSeconds_;
  Clock::time_point lastProgress_;
  int intervalMs_ = kFirstIntervalMs;
};

}  // namespace kvxspool
