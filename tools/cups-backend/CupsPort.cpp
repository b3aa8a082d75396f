/*
 * Wraps another port, raising and lowering queue state reasons around connecting and released
 * waits, and recording the port's last error after each call that reports one.
 */
#include "CupsPort.h"

#include "Command.h"

namespace kvxcups {

namespace {
constexpr const char* kConnecting = "connecting-to-device";
constexpr const char* kWaiting = "media-needed";
}  // namespace

void CupsPort::Open() {
  messages_.Raise(kConnecting);
  try {
    port_.Open();
  } catch (...) {
    // A failed open drops the connecting reason but leaves offline-report, which only a successful
    // open clears.
    messages_.Lower(kConnecting);
    throw;
  }
  messages_.Lower(kConnecting);
  messages_.Clear(kOfflineReason);
}

void CupsPort::ReleasePort(void* token) {
  ++released_;
  messages_.Raise(kWaiting);
  port_.ReleasePort(token);
}

int CupsPort::ReacquirePort(void* token) {
  int result = Track(port_.ReacquirePort(token));
  if (released_ > 0) {
    --released_;
    messages_.Lower(kWaiting);
  }
  return result;
}

}  // namespace kvxcups
