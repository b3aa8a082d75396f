// The wait object: pauses output for the operator (a message) or for the
// printer (its status), releasing the port while it waits.
#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/devices/AbortableWait.h>

#include <cstdint>

IMPLEMENT_SERIAL(CStrObWait, CStrObString, 1)

namespace {

constexpr DWORD kStatusPollMilliseconds = 500;
constexpr DWORD kReleaseMilliseconds = 1000;

}  // namespace

void CStrObWait::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_strMessage", m_strMessage);
  visitor.Field("m_nMode", m_nMode);
}

void CStrObWait::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObWait::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObWait::Load", __LINE__); }

void CStrObWait::CopyData(const CStrOb& other) { CopyRecord(other); }

// These three modes act on the port. The two status modes are handled through the status sensor,
// and any other mode needs neither.
int CStrObWait::NeedsPortCommunication() {
  return m_nMode == kShowMessage || m_nMode == kReleasePort || m_nMode == kReleaseForASecond;
}

int CStrObWait::NeedsStatusCommunication() { return m_nMode == kUntilReady || m_nMode == kWhileJobActive; }

int CStrObWait::DoPortCommunication(IPort* port, CAbortable* abort) {
  if (!port) return 0;
  // An aborted job starts from 0, and the message mode then does nothing.
  int result = kvx::Aborted(abort) ? 0 : 1;
  std::uint64_t token = 0;
  switch (m_nMode) {
    case kShowMessage:
      if (result != 1) break;
      port->PausePort(0);
      port->ReleasePort(&token);
      // The operator's answer does not matter: the message only holds output
      // until it is confirmed.
      kvx::MessageBoxW(m_strMessage, kvx::Identity().ApplicationName(), kvx::MB_OKCANCEL);
      token = 0;
      port->ReacquirePort(&token);
      port->ResumePort(0);
      result = 1;
      break;
    case kReleasePort:
      // Done even for an aborted job: the port must be given back.
      port->PausePort(0);
      port->ReleasePort(&token);
      // The result is ResumePort's when reacquiring succeeds, otherwise 0.
      result = port->ReacquirePort(&token) ? port->ResumePort(0) : 0;
      break;
    // The result stays as the abort check set it. An aborted job still has the port paused,
    // released for 1000 ms and taken back, but returns 0.
    case kReleaseForASecond:
      port->PausePort(0);
      port->ReleasePort(&token);
      kvx::Sleep(kReleaseMilliseconds);
      port->ReacquirePort(&token);
      port->ResumePort(0);
      break;
    default:
      break;
  }
  return result;
}

int CStrObWait::DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) {
  // Without a sensor there is nothing to wait for, and the result is 1.
  if (!sensor) return 1;
  // Readiness is checked before the port is released, so a ready printer never loses the port.
  if (m_nMode == kUntilReady && !sensor->IsPrinterReady()) {
    std::uint64_t token = 0;
    if (port) {
      port->PausePort(0);
      port->ReleasePort(&token);
    }
    do {
      kvx::Sleep(kStatusPollMilliseconds);
      // Abort ends the wait, but the port is still reacquired and resumed below.
      if (kvx::Aborted(abort)) break;
    } while (!sensor->IsPrinterReady());
    if (port) {
      port->ReacquirePort(&token);
      port->ResumePort(0);
    }
  } else if (m_nMode == kWhileJobActive && sensor->GetPrinterState() == 9) {
    for (int state = sensor->GetJobState(); state == 1 || state == 2; state = sensor->GetJobState()) {
      kvx::Sleep(kStatusPollMilliseconds);
      if (kvx::Aborted(abort)) break;
    }
  }
  return 1;
}

void CStrObWait::GenRawData() { RawData().Empty(); }
