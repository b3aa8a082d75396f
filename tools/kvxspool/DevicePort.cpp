#include "OutputPort.h"

namespace kvxspool {

// A file or socket port is held for the whole job: a printer on a raw socket
// ends its job when the connection closes, so releasing the port for an
// operator's wait only makes sure that everything sent has been taken, and
// taking it back checks that the port is still there.
void DevicePort::PausePort(int /*reserved*/) { Drain(); }

void DevicePort::ReleasePort(void* /*token*/) { Drain(); }

int DevicePort::ReacquirePort(void* /*token*/) { return Usable() ? 1 : 0; }

int DevicePort::ResumePort(int /*reserved*/) { return Usable() ? 1 : 0; }

int DevicePort::SendDeviceBlock(const void*, int, int deviceKind, int, const wchar_t*) {
  lastError_ = "this port has no driver for parameter blocks (device kind " + std::to_string(deviceKind) +
               "); that needs a universal port";
  return 0;
}

void DevicePort::SetPortParameters(const CStringW& text, std::uint32_t value) {
  if (statusListener_) statusListener_("port parameters: " + kvx::WideToUtf8(text.view()) + " " + std::to_string(value));
}

void DevicePort::SetStatusText(const CStringW& text) {
  if (statusListener_) statusListener_(kvx::WideToUtf8(text.view()));
}

}  // namespace kvxspool
