/*
 * Implements the test fakes: the counting clock adds each sleep to its time and records it, the
 * scripted prompt records each message box and answers from its queue, and the scoped objects swap
 * these fakes and a memory log sink in, restoring the previous ones on destruction.
 */
#include "support/HostFakes.h"

namespace kvx::test {

void CountingClock::Sleep(DWORD milliseconds) {
  now += milliseconds;
  sleeps.push_back(milliseconds);
  // onSleep runs after now has advanced and the sleep is recorded, so the callback sees both.
  if (onSleep) onSleep();
}

std::uint64_t CountingClock::Slept() const {
  std::uint64_t total = 0;
  for (DWORD milliseconds : sleeps) total += milliseconds;
  return total;
}

int ScriptedPrompt::MessageBox(const CStringW& text, const CStringW& caption, UINT type) {
  shown.push_back({text, caption, type});
  // An empty script answers IDCANCEL, so a test that scripts nothing cancels every prompt.
  if (answers.empty()) return IDCANCEL;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

ScopedHostFakes::ScopedHostFakes() : prompt_(std::make_shared<ScriptedPrompt>()) {
  previousPrompt_ = SetPrompt(prompt_);
}

ScopedHostFakes::~ScopedHostFakes() { SetPrompt(previousPrompt_); }

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CMemoryLogSink>()) {
  previous_ = COvLogReporter::Instance()->SetSink(sink_);
  COvLogReporter::ReleaseInstance();
}

ScopedLogCapture::~ScopedLogCapture() {
  COvLogReporter::Instance()->SetSink(previous_);
  COvLogReporter::ReleaseInstance();
}

int ScopedLogCapture::Errors() const {
  int errors = 0;
  for (const LogRecord& record : sink_->Records()) errors += record.level == DebugLevels::Error ? 1 : 0;
  return errors;
}

}  // namespace kvx::test
