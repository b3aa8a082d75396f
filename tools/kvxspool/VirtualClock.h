// A clock whose time passes only when someone sleeps: the stream objects'
// waits take no real time. Used while looking into a job (raw, objects) and
// for the virtual printer, where each sleep is also reported to a listener.
#pragma once

#include <kvxspooldata/platform/Host.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace kvxspool {

class VirtualClock : public kvx::IClock {
 public:
  using SleepListener = std::function<void(DWORD milliseconds)>;

  std::uint64_t NowMilliseconds() override { return now_; }
  std::uint64_t NowMillisecondsConst() const { return now_; }
  void Sleep(DWORD milliseconds) override {
    if (realPace_) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    now_ += milliseconds;
    if (listener_) listener_(milliseconds);
  }

  // Lets time pass without a sleep (no listener is told).
  void Advance(std::uint64_t milliseconds) { now_ += milliseconds; }

  void SetSleepListener(SleepListener listener) { listener_ = std::move(listener); }

  // Each sleep also takes its time for real: for a virtual printer whose
  // status comes from a real printer, which changes in real time.
  void SetRealPace(bool realPace) { realPace_ = realPace; }

  // The wall clock: when a start is set, that many seconds since 1970 at
  // virtual time 0, advancing with the virtual time; otherwise the system's.
  std::int64_t UnixTimeSeconds() override {
    return unixStart_ ? *unixStart_ + static_cast<std::int64_t>(now_ / 1000) : IClock::UnixTimeSeconds();
  }
  void SetUnixTimeStart(std::int64_t unixSeconds) { unixStart_ = unixSeconds; }

 private:
  std::uint64_t now_ = 0;
  SleepListener listener_;
  bool realPace_ = false;
  std::optional<std::int64_t> unixStart_;
};

// Installs a clock for the lifetime of the object and puts the previous one
// back afterwards.
class ScopedClock {
 public:
  explicit ScopedClock(std::shared_ptr<kvx::IClock> clock) : previous_(kvx::SetClock(std::move(clock))) {}
  ~ScopedClock() { kvx::SetClock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  std::shared_ptr<kvx::IClock> previous_;
};

}  // namespace kvxspool
