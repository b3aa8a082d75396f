/*
 * Sends a subclass's command text over a port, at most once per generation. DoPortCommunication
 * applies any port parameters, calls GenRawData, writes RawData and logs a short write using the
 * subclass's traits. GenRawData builds the text through the virtual BuildCommandText only while
 * m_bGenerated is clear, and then sets it. Later calls therefore leave RawData empty until the
 * flag is cleared, as the subclass Load methods do.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiOneShot.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/LogReporter.h>

#include <cstdint>

IMPLEMENT_DYNAMIC(CStrObMimakiOneShot, CStrObString)

void CStrObMimakiOneShot::GenRawData() {
  RawData().Empty();
  // RawData is emptied before this check, so an object that has already been generated yields
  // empty data rather than the old text.
  if (m_bGenerated) return;
  CStringA text;
  BuildCommandText(text);
  RawData() = preProcess(text);
  m_bGenerated = 1;
}

int CStrObMimakiOneShot::DoPortCommunication(IPort* port, CAbortable* abort) {
  if (port == nullptr || kvx::Aborted(abort)) return 0;
  const SendTraits& traits = Traits();
  // Parameters are applied and committed only when the subclass returns non-null, non-empty text.
  // Otherwise the port keeps its current settings.
  if (const CStringW* parameters = PortParameterText(); parameters != nullptr && !parameters->IsEmpty()) {
    port->SetPortParameters(*parameters, static_cast<std::uint32_t>(PortParameterValue()));
    port->CommitPortParameters();
  }
  // Generation happens here, after the port is set up. On a repeat call it produces no bytes, and
  // the write sends zero.
  GenRawData();
  const CStringA& data = RawData();
  const auto size = static_cast<std::uint32_t>(data.GetLength());
  std::uint32_t written = 0;
  const int result = port->Write(data.GetString(), size, &written);
  // A short write is only logged, and the return value still comes from the port's result.
  if (written != size) {
    // logsWriteResult picks the longer message, which also shows the port's return value.
    if (traits.logsWriteResult) {
      KvxLog(DebugLevels::Error, traits.sourceFile, __LINE__, L"***%s: dwToBeWritten=%d dwWritten=%d bRet %d",
             traits.function, static_cast<int>(size), static_cast<int>(written), result);
    } else {
      KvxLog(DebugLevels::Error, traits.sourceFile, __LINE__, L"***%s: dwToBeWritten=%d dwWritten=%d", traits.function,
             static_cast<int>(size), static_cast<int>(written));
    }
  }
  // Only the low bit is returned, so a result of 3 gives 1 and a result of 2 gives 0.
  return result & 1;
}
