// Waiting inside a printer dialogue. The host's abort flag is polled while
// the host clock runs, so an aborted job stops within one step of the wait
// rather than after it.
#pragma once

#include <kvxspooldata/host/HostInterfaces.h>

#include <cstdint>

namespace kvx {

// True when the host handed the job an abort flag and it is set.
inline bool Aborted(CAbortable* abort) { return abort != nullptr && abort->IsAborted() != 0; }

// Sleeps `milliseconds` on the host clock in steps of at most
// `stepMilliseconds`, polling abort after each step. False when the job was
// aborted before the time was up.
bool SleepUnlessAborted(std::uint64_t milliseconds, std::uint64_t stepMilliseconds, CAbortable* abort);

}  // namespace kvx
