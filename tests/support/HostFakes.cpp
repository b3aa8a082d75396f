#include "support/HostFakes.h"

namespace kvx::test {

void CountingClock::Sleep(DWORD milliseconds) {
  now += milliseconds;
  sleeps.push_back(milliseconds);
  if (onSleep) onSleep();
}

int ScriptedPrompt::MessageBox(const CStringW& text, const CStringW& caption, UINT type) {
  shown.push_back({text, caption, type});
  if (answers.empty()) return IDCANCEL;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

ScopedHostFakes::ScopedHostFakes()
    : clock_(std::make_shared<CountingClock>()), prompt_(std::make_shared<ScriptedPrompt>()) {
  previousClock_ = SetClock(clock_);
  previousPrompt_ = SetPrompt(prompt_);
}

ScopedHostFakes::~ScopedHostFakes() {
  SetClock(previousClock_);
  SetPrompt(previousPrompt_);
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CMemoryLogSink>()) {
  previous_ = COvLogReporter::Instance()->SetSink(sink_);
  COvLogReporter::ReleaseInstance();
}

ScopedLogCapture::~ScopedLogCapture() {
  COvLogReporter::Instance()->SetSink(previous_);
  COvLogReporter::ReleaseInstance();
}

}  // namespace kvx::test
