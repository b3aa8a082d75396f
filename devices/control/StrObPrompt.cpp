/*
 * Writes the stored data to the port, then asks the operator to confirm with OK or Cancel. The
 * data goes out in pieces, each Write continuing after the bytes the previous one took, with abort
 * checked between pieces. The message box is shown only when every byte has been written, and its
 * answer decides the result.
 */
#include <kvxspooldata/devices/control/StrObPrompt.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/LogReporter.h>

#include <cstdint>

IMPLEMENT_SERIAL(CStrObPrompt, CStrObString, 1)

namespace {
const wchar_t kSourceFile[] = L"StrObPrompt";
const wchar_t kDoPortCommunication[] = L"CStrObPrompt::DoPortCommunication";
}  // namespace

void CStrObPrompt::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_strData", m_strData);
  visitor.Field("m_strMessage", m_strMessage);
}

void CStrObPrompt::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObPrompt::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObPrompt::Load", __LINE__); }

void CStrObPrompt::CopyData(const CStrOb& other) { CopyRecord(other); }

void CStrObPrompt::GenRawData() { RawData().Empty(); }

int CStrObPrompt::DoPortCommunication(IPort* port, CAbortable* abort) {
  if (port == nullptr) return 0;

  const char* next = m_strData.GetString();
  // Empty data skips the loop and goes straight to the message.
  auto remaining = static_cast<std::uint32_t>(m_strData.GetLength());
  while (remaining > 0) {
    std::uint32_t written = 0;
    const int result = port->Write(next, remaining, &written);
    // Only bit 0 of the result counts as success.
    if ((result & 1) == 0) {
      KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: dwToBeWritten=%d dwWritten=%d", kDoPortCommunication,
             static_cast<int>(remaining), static_cast<int>(written));
      return 0;
    }
    // A port that reports no progress (or more bytes than it was given)
    // would make this loop spin or run past the data.
    if (written == 0 || written > remaining) {
      KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: port reported %d of %d bytes written",
             kDoPortCommunication, static_cast<int>(written), static_cast<int>(remaining));
      return 0;
    }
    next += written;
    remaining -= written;
    // Abort is polled after each piece, not before the first one.
    if (kvx::Aborted(abort)) return 0;
  }

  const int answer = kvx::MessageBoxW(m_strMessage, kvx::Identity().ApplicationName(), kvx::MB_OKCANCEL);
  // Cancel, or any answer other than OK, returns 0.
  return answer == kvx::IDOK ? 1 : 0;
}
