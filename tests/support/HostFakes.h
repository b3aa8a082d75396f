// The host's clock and prompt for tests, installed for the lifetime of a
// scope: a clock that only counts (no real waiting) and a prompt that answers
// from a script; and a capture of the log.
#pragma once

#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/LogReporter.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace kvx::test {

// The clock of every test that waits: Sleep only advances the time (no real
// waiting) and records the sleep; then onSleep runs, when set (a test
// releases a lock there, looking at Sleeps()).
class CountingClock final : public IClock {
 public:
  std::uint64_t NowMilliseconds() override { return now; }
  void Sleep(DWORD milliseconds) override;

  // The sleeps since the start or the last Reset: how many, and how long
  // in all.
  int Sleeps() const { return static_cast<int>(sleeps.size()); }
  std::uint64_t Slept() const;
  void Reset() { sleeps.clear(); }

  std::uint64_t now = 0;
  std::vector<DWORD> sleeps;
  std::function<void()> onSleep;
  // The wall clock's reading, fixed (0 unless a test sets it).
  std::int64_t UnixTimeSeconds() override { return unixSeconds; }
  std::int64_t unixSeconds = 0;
};

// Installs a CountingClock for the scope and restores the previous clock.
class ScopedCountingClock {
 public:
  ScopedCountingClock() : clock_(std::make_shared<CountingClock>()), previous_(SetClock(clock_)) {}
  ~ScopedCountingClock() { SetClock(previous_); }
  ScopedCountingClock(const ScopedCountingClock&) = delete;
  ScopedCountingClock& operator=(const ScopedCountingClock&) = delete;

  CountingClock& operator*() { return *clock_; }
  CountingClock* operator->() { return clock_.get(); }

 private:
  std::shared_ptr<CountingClock> clock_;
  std::shared_ptr<IClock> previous_;
};

class ScriptedPrompt final : public IPrompt {
 public:
  struct Shown {
    CStringW text;
    CStringW caption;
    UINT type = 0;
  };
  // Answers from the script in order; IDCANCEL once it is used up.
  int MessageBox(const CStringW& text, const CStringW& caption, UINT type) override;

  std::deque<int> answers;
  std::vector<Shown> shown;
};

// Installs a CountingClock and a ScriptedPrompt and restores the previous
// ones at the end of the scope.
class ScopedHostFakes {
 public:
  ScopedHostFakes();
  ~ScopedHostFakes();
  ScopedHostFakes(const ScopedHostFakes&) = delete;
  ScopedHostFakes& operator=(const ScopedHostFakes&) = delete;

  CountingClock& clock() { return *clock_; }
  ScriptedPrompt& prompt() { return *prompt_; }

 private:
  ScopedCountingClock clock_;
  std::shared_ptr<ScriptedPrompt> prompt_;
  std::shared_ptr<IPrompt> previousPrompt_;
};

// Keeps every log record made during its lifetime.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  CMemoryLogSink& sink() { return *sink_; }
  bool Contains(const CStringW& text) const { return sink_->Contains(text); }
  // The number of records at the error level.
  int Errors() const;

 private:
  std::shared_ptr<CMemoryLogSink> sink_;
  std::shared_ptr<ILogSink> previous_;
};

}  // namespace kvx::test
