// The real clock: a steady clock that never goes backwards, and real sleeps.
#include <kvxspooldata/platform/Host.h>

#include <chrono>
#include <thread>

#include "platform/ServiceSlot.h"

namespace kvx {

// Reads the wall clock (system_clock), not the steady clock, so the value follows changes to the
// system time; it is whole seconds since the Unix epoch.
std::int64_t IClock::UnixTimeSeconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

namespace {

class SteadyClock : public IClock {
 public:
  // Counts from the steady clock's own epoch, so only the difference between two readings means
  // anything.
  std::uint64_t NowMilliseconds() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  void Sleep(DWORD milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

std::shared_ptr<IClock> BuiltInClock() {
  // Made once on the first call; every caller, and RealClock, gets the same instance.
  static const std::shared_ptr<IClock> clock = std::make_shared<SteadyClock>();
  return clock;
}

detail::ServiceSlot<IClock>& ClockSlot() {
  // One slot for the whole process, constructed with BuiltInClock as its source.
  static detail::ServiceSlot<IClock> slot(BuiltInClock);
  return slot;
}

}  // namespace

IClock& Clock() { return ClockSlot().Get(); }

// Returns the built-in clock even after SetClock has put another one in the slot, so a replacement
// can still reach real time.
std::shared_ptr<IClock> RealClock() { return BuiltInClock(); }

std::shared_ptr<IClock> SetClock(std::shared_ptr<IClock> clock) { return ClockSlot().Set(std::move(clock)); }

}  // namespace kvx
