/*
 * Sends a stored command straight to a printer port, either as written or as a printf-style
 * template filled with a count byte and the four little-endian bytes of each of two values, and
 * can append a raw trailer. The per-model class description reached through class_ sets the record
 * layout used by load and save, whether the write size is checked, whether a trailer goes out and
 * whether a row-shift check comes first. With that check on and a request stored,
 * NeedsPortCommunication gives 0 and NeedsStatusCommunication gives 1. DoStatusSensorCommunication
 * then waits for the printer, queries its row shift and calls DoPortCommunication only when it
 * matches. m_strAbortReason is cleared on each entry and set when sending is refused.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiPortDialogue.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/mimaki/MimakiPortDialogueClasses.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(CStrObMimakiPortDialogue, CStrObString)

namespace {

using kvx::mimaki::PortDialogueField;

// Source tag passed to every KvxLog call in this file.
const wchar_t kSourceFile[] = L"StrObMimakiPortDialogue";

// The template takes nine integer values: the count byte and two times four
// value bytes.
constexpr char kTemplateArguments[] = "ddddddddd";
// The first template argument: the number of value bytes that follow it (two values of four bytes
// each).
constexpr int kCountByte = 8;
// Waits poll the abort flag (and the printer) at least this often.
constexpr std::uint64_t kPollMilliseconds = 50;
// Longer row-shift replies are not asked for: no printer sends one, and the
// length comes from the spool file.
constexpr unsigned int kMaxRowShiftReplyLength = 65536;

// Returns byte number index of value, counting from the low end: for 0x12345678, index 0 gives
// 0x78 and index 3 gives 0x12.
int ByteOf(std::uint32_t value, int index) { return static_cast<int>((value >> (8 * index)) & 0xFFu); }

}  // namespace

// The record version comes from the class description, not from this class, so each model versions
// its records on its own.
int CStrObMimakiPortDialogue::RecordVersion() const { return class_->version; }

// Walks the class description's record list in its order, so the description decides which fields
// are stored, in what order and from which version (entry.since); fields not listed are neither
// saved nor loaded.
void CStrObMimakiPortDialogue::DescribeFields(kvx::RecordVisitor& visitor) {
  for (const kvx::mimaki::PortDialogueRecordEntry& entry : class_->record) {
    switch (entry.field) {
      case PortDialogueField::Command: visitor.Field("m_strCommand", m_strCommand, entry.since); break;
      case PortDialogueField::Value1: visitor.Field("m_nValue1", m_nValue1, entry.since); break;
      case PortDialogueField::Value2: visitor.Field("m_nValue2", m_nValue2, entry.since); break;
      case PortDialogueField::MultiplyByCopies:
        visitor.Field("m_bMultiplyByCopies", m_bMultiplyByCopies, entry.since);
        break;
      case PortDialogueField::SleepSeconds: visitor.Field("m_nSleepSeconds", m_nSleepSeconds, entry.since); break;
      case PortDialogueField::Format: visitor.Field("m_bFormat", m_bFormat, entry.since); break;
      case PortDialogueField::PortParameter:
        visitor.Field("m_strPortParameter", m_strPortParameter, entry.since);
        break;
      case PortDialogueField::PortParameterValue:
        visitor.Field("m_nPortParameter", m_nPortParameter, entry.since);
        break;
      case PortDialogueField::RowShiftRequest:
        visitor.Field("m_vecRowShiftRequest", m_vecRowShiftRequest, entry.since);
        break;
      case PortDialogueField::RowShiftReplyLength:
        visitor.Field("m_nRowShiftReplyLength", m_nRowShiftReplyLength, entry.since);
        break;
      case PortDialogueField::RowShift: visitor.Field("m_nRowShift", m_nRowShift, entry.since); break;
      case PortDialogueField::Trailer: visitor.Field("m_vecTrailer", m_vecTrailer, entry.since); break;
    }
  }
}

// Builds "ClassName::operation" from the runtime class, so log lines name the concrete model class
// rather than this shared base.
CStringW CStrObMimakiPortDialogue::FunctionName(const wchar_t* operation) const {
  return CStringW(GetRuntimeClass()->m_lpszClassName) + L"::" + operation;
}

void CStrObMimakiPortDialogue::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiPortDialogue::Load(CReadByteStream* stream) {
  // The function name and line number are passed to LoadRecord for its diagnostics.
  LoadRecord(stream, FunctionName(L"Load").GetString(), __LINE__);
}

// Gives 0 only when the class description asks for the row-shift check and a request is stored; in
// every case it is the opposite of NeedsStatusCommunication.
int CStrObMimakiPortDialogue::NeedsPortCommunication() {
  return class_->rowShiftCheck ? (m_vecRowShiftRequest.empty() ? 1 : 0) : 1;
}

int CStrObMimakiPortDialogue::NeedsStatusCommunication() {
  return class_->rowShiftCheck && !m_vecRowShiftRequest.empty() ? 1 : 0;
}

int CStrObMimakiPortDialogue::GetStatusMonitorDefaultID() { return class_->statusMonitorDefaultId; }

// No spooled data is produced: everything this class sends is written directly to the port in
// DoPortCommunication.
void CStrObMimakiPortDialogue::GenRawData() { RawData().Empty(); }

// Returns 1 only when the command write, and the trailer write if one is made, both report success
// in the low bit; every refusal or abort returns 0.
int CStrObMimakiPortDialogue::DoPortCommunication(IPort* port, CAbortable* abort) {
  const CStringW function = FunctionName(L"DoPortCommunication");
  m_strAbortReason.Empty();
  // A missing port or an abort before anything happens returns 0 with nothing sent and no reason
  // set.
  if (port == nullptr || kvx::Aborted(abort)) return 0;

  // The template comes from the spool file: it is used as a format only when
  // its conversions read at most the nine integers supplied, in order.
  if (m_bFormat && !kvx::CheckFormatTemplate(m_strCommand.view(), kTemplateArguments)) {
    // The refusal reason is kept in m_strAbortReason as well as logged; the port is not touched.
    m_strAbortReason =
        L"the stored command template was refused: it may take at most nine integer values, without %n, '*' or "
        L"positional arguments";
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: %s; nothing is sent", function.GetString(),
           m_strAbortReason.GetString());
    return 0;
  }

  // Port parameters are set and committed before the sleep and the write, and only when a
  // parameter name is stored.
  if (!m_strPortParameter.IsEmpty()) {
    port->SetPortParameters(m_strPortParameter, static_cast<std::uint32_t>(m_nPortParameter));
    port->CommitPortParameters();
  }

  if (m_nSleepSeconds > 0) {
    KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s: Sleep(%d)", function.GetString(), m_nSleepSeconds);
    // Seconds become milliseconds, e.g. 3 gives 3000, waited in 50 ms steps; an abort during the
    // wait returns 0 before anything is written.
    const std::uint64_t sleep = static_cast<std::uint64_t>(m_nSleepSeconds) * 1000u;
    if (!kvx::SleepUnlessAborted(sleep, kPollMilliseconds, abort)) return 0;
  }

  std::int64_t copies = port->GetNumCopies();
  // A copy count of 0 is treated as 1; without m_bMultiplyByCopies the first value is sent
  // unchanged.
  if (copies == 0 || !m_bMultiplyByCopies) copies = 1;

  CStringA text;
  if (m_bFormat) {
    // Worked out in 64 bits and sent as the low 32 (two's complement).
    const auto value1 = static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_nValue1 * copies));
    const auto value2 = static_cast<std::uint32_t>(m_nValue2);
    // Arguments go in a fixed order: the count byte, then the first value low byte to high, then
    // the second value low byte to high; the checked template may consume fewer of them.
    text.Format(m_strCommand.GetString(), kCountByte, ByteOf(value1, 0), ByteOf(value1, 1), ByteOf(value1, 2),
                ByteOf(value1, 3), ByteOf(value2, 0), ByteOf(value2, 1), ByteOf(value2, 2), ByteOf(value2, 3));
  } else {
    // Without m_bFormat the stored text is sent as it is, so any % in it is not interpreted.
    text = m_strCommand;
  }

  // Both paths go through preProcess, and the size written and checked is that of its output
  // rather than of the text.
  const CStringA bytes = preProcess(text);
  const auto size = static_cast<std::uint32_t>(bytes.GetLength());
  std::uint32_t written = 0;
  // Only the low bit of Write's return value is kept as the result.
  int result = port->Write(bytes.GetString(), size, &written) & 1;
  // A short write is only logged when the class description asks for the check; it does not change
  // the result.
  if (class_->sizeCheck && written != size) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: dwToBeWritten=%d dwWritten=%d", function.GetString(),
           static_cast<int>(size), static_cast<int>(written));
  }
  // The trailer is written as raw bytes, without template or preProcess, and is written even when
  // the command write failed; the result is 1 only if both writes succeed.
  if (class_->trailer && !m_vecTrailer.empty()) {
    std::uint32_t trailerWritten = 0;
    const int trailerResult = port->Write(m_vecTrailer.data(), static_cast<std::uint32_t>(m_vecTrailer.size()),
                                          &trailerWritten) & 1;
    result = result && trailerResult ? 1 : 0;
  }
  return result;
}

int CStrObMimakiPortDialogue::DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) {
  // Without the row-shift check the base class's behaviour is used unchanged, including its null
  // and abort handling.
  if (!class_->rowShiftCheck) return CStrObString::DoStatusSensorCommunication(sensor, port, abort);
  m_strAbortReason.Empty();
  if (port == nullptr || kvx::Aborted(abort)) return 0;
  // An empty request skips the check and sends at once; a failed check returns 0 and sends
  // nothing.
  if (!m_vecRowShiftRequest.empty() && !RowShiftMatches(sensor, port, abort)) return 0;
  return DoPortCommunication(port, abort);
}

// Returns false only on an abort while waiting or on a row-shift mismatch; a missing sensor, an
// oversized stored length or a wrong-length reply are logged and return true, so the command is
// still sent.
bool CStrObMimakiPortDialogue::RowShiftMatches(IStatusSensor* sensor, IPort* port, CAbortable* abort) {
  const CStringW function = FunctionName(L"DoStatusSensorCommunication");
  // With no sensor the readiness wait is skipped and the query is made at once.
  if (sensor == nullptr) {
    KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s[%d]: Status sensor was missing.", function.GetString(),
           __LINE__);
  } else {
    // The printer answers the query only when it is ready; no time limit.
    while (!sensor->IsPrinterReady()) {
      if (!kvx::SleepUnlessAborted(kPollMilliseconds, kPollMilliseconds, abort)) return false;
    }
  }

  // This bound keeps the length within int range for the Query call below and limits the reply
  // asked for.
  if (m_nRowShiftReplyLength > kMaxRowShiftReplyLength) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"%s[%d]: stored reply length %u is above %u; not asked",
           function.GetString(), __LINE__, m_nRowShiftReplyLength, kMaxRowShiftReplyLength);
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"%s[%d]: Retrieving layer row shift failed.",
           function.GetString(), __LINE__);
    return true;
  }

  std::vector<std::uint8_t> reply;
  port->Query(reply, m_vecRowShiftRequest, static_cast<int>(m_nRowShiftReplyLength));
  // A reply of any other length counts as a failed read, not as a mismatch.
  if (reply.size() != m_nRowShiftReplyLength) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"%s[%d]: Retrieving layer row shift failed.",
           function.GetString(), __LINE__);
    return true;
  }
  // Bytes 4 and 5 hold the row shift, low byte first.
  const unsigned printerRowShift = reply.size() > 5 ? reply[4] | (static_cast<unsigned>(reply[5]) << 8) : 0u;
  // Compared in 64 bits, so a negative stored row shift never matches the unsigned reply.
  if (static_cast<std::int64_t>(printerRowShift) != m_nRowShift) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
           L"%s[%d]: Retrieved layer row shift %d differs from value %d used during rastering.", function.GetString(),
           __LINE__, static_cast<int>(printerRowShift), m_nRowShift);
    m_strAbortReason.Format(L"the printer's layer row shift %d differs from the value %d used during rastering",
                            static_cast<int>(printerRowShift), m_nRowShift);
    return false;
  }
  return true;
}
