/*
 * Sends a stored heater command to the port, then waits until the status sensor reports the
 * heaters ready. The sensor is polled every 50 ms, and each poll checks for an abort. Every
 * failure stores a string-table reason in m_strAbortReason, logs a trace line and returns 0;
 * success returns 1. The record holds only the command bytes and the raw data is always empty, so
 * all output to the printer happens in this dialogue.
 */
#include <kvxspooldata/devices/roland/StrObRolandInitHeaters.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/platform/StringTable.h>
#include <kvxspooldata/services/LogReporter.h>

IMPLEMENT_SERIAL(CStrObRolandInitHeaters, CStrObString, 1)

namespace {

const wchar_t kSourceFile[] = L"StrObRolandInitHeaters";
const wchar_t kDialogue[] = L"CStrObRolandInitHeaters::DoStatusSensorCommunication";

constexpr DWORD kPollMilliseconds = 50;

// String table entries of the dialogue.
constexpr int kPortNotAvailable = 20872;
constexpr int kStatusMonitorNotAvailable = 20873;
constexpr int kWritingFailed = 20874;
constexpr int kUserAborted = 20875;
constexpr int kWaitingForHeaters = 20876;

}  // namespace

void CStrObRolandInitHeaters::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_vecHeaterCommand", m_vecHeaterCommand);
}

void CStrObRolandInitHeaters::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObRolandInitHeaters::Load(CReadByteStream* stream) {
  LoadRecord(stream, L"CStrObRolandInitHeaters::Load", __LINE__);
}

void CStrObRolandInitHeaters::CopyData(const CStrOb& other) { CopyRecord(other); }

void CStrObRolandInitHeaters::GenRawData() { RawData().Empty(); }

int CStrObRolandInitHeaters::DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) {
  // Stops the job with a reason from the string table and a trace line.
  const auto stop = [this](int line, const wchar_t* what, int reason) {
    KvxLog(DebugLevels::Trace, kSourceFile, line, L"%s[%d]: %s", kDialogue, line, what);
    m_strAbortReason = kvx::LoadString(reason);
    return 0;
  };

  // The port is checked before the sensor, so a call missing both reports the port.
  if (port == nullptr) return stop(__LINE__, L"Port was missing.", kPortNotAvailable);
  if (sensor == nullptr) return stop(__LINE__, L"Status sensor was missing.", kStatusMonitorNotAvailable);
  // In port mode 1 the dialogue succeeds without writing or waiting.
  if (port->GetPortMode() == 1) return 1;

  if (!m_vecHeaterCommand.empty()) {
    std::uint32_t written = 0;
    // Only a zero result counts as a failure. A short write is not checked here.
    if (port->Write(m_vecHeaterCommand.data(), static_cast<std::uint32_t>(m_vecHeaterCommand.size()), &written) == 0) {
      return stop(__LINE__, L"Writing to port failed.", kWritingFailed);
    }
  }
  // The abort is checked even when there was no command to send.
  if (kvx::Aborted(abort)) return stop(__LINE__, L"User aborted waiting for heaters.", kUserAborted);
  // Without a command there is nothing to wait for.
  if (m_vecHeaterCommand.empty()) return 1;

  port->SetStatusText(L"- " + kvx::LoadString(kWaitingForHeaters));
  // There is no time limit. Only readiness or an abort ends the loop, and both exits clear the
  // status text.
  while (!sensor->AreHeatersReady()) {
    kvx::Sleep(kPollMilliseconds);
    if (kvx::Aborted(abort)) {
      port->SetStatusText(L"");
      return stop(__LINE__, L"User aborted waiting for heaters.", kUserAborted);
    }
  }
  port->SetStatusText(L"");
  return 1;
}
