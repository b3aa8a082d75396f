#include <kvxspooldata/devices/mimaki/StrObMimakiLayers.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/platform/StringTable.h>

#include <cstdint>

IMPLEMENT_SERIAL(CStrObMimakiLayers, CStrObString, 1)

namespace {

// "Please be sure that the printer is in "remote idle" state and push OK to
// continue, or CANCEL to abort job"
constexpr int kRemoteIdlePrompt = 20766;

}  // namespace

void CStrObMimakiLayers::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_bWaitForRemoteIdle", m_bWaitForRemoteIdle);
}

void CStrObMimakiLayers::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiLayers::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObMimakiLayers::Load", __LINE__); }

void CStrObMimakiLayers::GenRawData() { RawData().Empty(); }

int CStrObMimakiLayers::DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) {
  if (port == nullptr || kvx::Aborted(abort)) return 0;
  if (!m_bWaitForRemoteIdle) return 1;
  if (sensor != nullptr && sensor->IsPrinterReady()) return 1;
  for (;;) {
    const int answer =
        kvx::MessageBoxW(kvx::LoadString(kRemoteIdlePrompt), kvx::Identity().ApplicationName(), kvx::MB_OKCANCEL);
    if (answer != kvx::IDOK) {
      // The prompt says Cancel aborts the job: hand the port back and stop.
      std::uint64_t token = 0;
      port->PausePort(0);
      port->ReleasePort(&token);
      return 0;
    }
    if (sensor == nullptr || sensor->IsPrinterReady()) return 1;
    if (kvx::Aborted(abort)) return 0;
  }
}
