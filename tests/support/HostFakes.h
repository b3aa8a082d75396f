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

class CountingClock final : public IClock {
 public:
  std::uint64_t NowMilliseconds() override { return now; }
  // Advances the time and records the sleep; then runs onSleep if set.
  void Sleep(DWORD milliseconds) override;

  std::uint64_t now = 0;
  std::vector<DWORD> sleeps;
  std::function<void()> onSleep;
  // The wall clock's reading, fixed (0 unless a test sets it).
  std::int64_t UnixTimeSeconds() override { return unixSeconds; }
  std::int64_t unixSeconds = 0;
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
  std::shared_ptr<CountingClock> clock_;
  std::shared_ptr<ScriptedPrompt> prompt_;
  std::shared_ptr<IClock> previousClock_;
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

 private:
  std::shared_ptr<CMemoryLogSink> sink_;
  std::shared_ptr<ILogSink> previous_;
};

}  // namespace kvx::test
