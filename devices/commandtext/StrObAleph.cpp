#include <kvxspooldata/devices/commandtext/StrObAleph.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/LogReporter.h>

#include <cstdint>

IMPLEMENT_SERIAL(CStrObAleph, CStrObString, 1)

namespace {

const wchar_t kSourceFile[] = L"StrObAleph";
const wchar_t kDoPortCommunication[] = L"CStrObAleph::DoPortCommunication";

// The delay is slept in steps of at most this long, polling abort after each.
constexpr std::uint64_t kDelayStepMilliseconds = 1000;

}  // namespace

void CStrObAleph::DescribeFields(kvx::RecordVisitor& visitor) {
  // Versions 0 and 1 hold the same fields.
  visitor.Field("m_strAV", m_strAV, 0);
  visitor.Field("m_strAI", m_strAI, 0);
  visitor.Field("m_strAJ", m_strAJ, 0);
  visitor.Field("m_strAF", m_strAF, 0);
  visitor.Field("m_strAD", m_strAD, 0);
  visitor.Field("m_strAR", m_strAR, 0);
  visitor.Field("m_strAP", m_strAP, 0);
  visitor.Field("m_nReserved1", m_nReserved1, 0);
  visitor.Field("m_nReserved2", m_nReserved2, 0);
  visitor.Field("m_nReserved3", m_nReserved3, 0);
  visitor.Field("m_nDelaySec", m_nDelaySec, 0);
}

void CStrObAleph::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObAleph::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObAleph::Load", __LINE__); }

void CStrObAleph::CopyData(const CStrOb& other) { CopyRecord(other); }

void CStrObAleph::GenRawData() { RawData().Empty(); }

int CStrObAleph::DoPortCommunication(IPort* port, CAbortable* abort) {
  if (port == nullptr || kvx::Aborted(abort)) return 0;
  if (m_nDelaySec > 0) {
    KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s: Sleep(%d)", kDoPortCommunication, m_nDelaySec);
    const std::uint64_t delay = static_cast<std::uint64_t>(m_nDelaySec) * 1000u;
    if (!kvx::SleepUnlessAborted(delay, kDelayStepMilliseconds, abort)) return 0;
  }
  port->GetNumCopies();  // asked as the printer's driver expects; the commands do not depend on it

  struct Command {
    const wchar_t* name;
    const CStringA* text;
    bool zeroTerminated;
  };
  const Command commands[] = {
      {L"AV", &m_strAV, false}, {L"AI", &m_strAI, false}, {L"AJ", &m_strAJ, true}, {L"AF", &m_strAF, true},
      {L"AD", &m_strAD, false}, {L"AR", &m_strAR, false}, {L"AP", &m_strAP, false},
  };
  int result = 1;
  for (const Command& command : commands) {
    CStringA bytes = preProcess(*command.text);
    if (command.zeroTerminated) bytes += '\0';
    const auto size = static_cast<std::uint32_t>(bytes.GetLength());
    std::uint32_t written = 0;
    if (!port->Write(bytes.GetString(), size, &written)) result = 0;
    if (written != size) {
      // The printer did not take the whole command: what follows would be
      // read out of step, so nothing more is sent.
      KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s Command Error. %s: dwToBeWritten=%d dwWritten=%d",
             command.name, kDoPortCommunication, static_cast<int>(size), static_cast<int>(written));
      return 0;
    }
  }
  return result;
}
