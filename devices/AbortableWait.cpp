#include <kvxspooldata/devices/AbortableWait.h>

#include <kvxspooldata/platform/Host.h>

#include <algorithm>

namespace kvx {

bool SleepUnlessAborted(std::uint64_t milliseconds, std::uint64_t stepMilliseconds, CAbortable* abort) {
  // Elapsed time comes from the clock rather than from the steps slept, so a
  // sleep that overruns does not lengthen the wait.
  IClock& clock = Clock();
  const std::uint64_t start = clock.NowMilliseconds();
  const std::uint64_t step = std::max<std::uint64_t>(stepMilliseconds, 1);
  for (;;) {
    const std::uint64_t elapsed = clock.NowMilliseconds() - start;
    if (elapsed >= milliseconds) return true;
    clock.Sleep(static_cast<DWORD>(std::min(step, milliseconds - elapsed)));
    if (Aborted(abort)) return false;
  }
}

}  // namespace kvx
