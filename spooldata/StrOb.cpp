// The stream-object base classes: the default behaviour of every slot, the
// string helpers of the record format, and the record-description based
// Save, Load and CopyData.
#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include <string>

#include "spooldata/RecordVisitors.h"

IMPLEMENT_DYNAMIC(CStrOb, CObject)
IMPLEMENT_DYNAMIC(CStrObString, CStrOb)

namespace {
// Strings read by ReadString are class names; anything this long is damage.
constexpr unsigned int kMaxReadStringLength = 10000;
}  // namespace

// Default slots: no pages or dialogs. DoPortCommunication, StatusReserved and
// DoStatusSensorCommunication return 1. The other numeric slots return 0, and the string slots
// return empty strings.
void CStrOb::CopyData(const CStrOb&) {}
int CStrOb::GetNumPropertyPage() { return 0; }
COVUIPropertyPage* CStrOb::CreatePropertyPage(int) { return nullptr; }
int CStrOb::CanCreateModalDialog() { return 0; }
void CStrOb::ModalDialog(CWnd*) {}
int CStrOb::NeedsPortCommunication() { return 0; }
int CStrOb::DoPortCommunication(IPort*, CAbortable*) { return 1; }
int CStrOb::NeedsUserMessage(CStringW&, int&) { return 0; }
int CStrOb::NeedsStatusCommunication() { return 0; }
int CStrOb::GetStatusMonitorDefaultID() { return 0; }
int CStrOb::StatusReserved() { return 1; }
int CStrOb::DoStatusSensorCommunication(IStatusSensor*, IPort*, CAbortable*) { return 1; }
CStringW CStrOb::GetJournalString() { return CStringW(); }
CStringW CStrOb::GetAbortReason() { return CStringW(); }
// Version 0 by default. LoadRecord rejects any stored version above this value.
int CStrOb::RecordVersion() const { return 0; }
void CStrOb::DescribeFields(kvx::RecordVisitor&) {}
void CStrOb::AfterLoad(int) {}

void CStrOb::WriteString(CWriteByteStream* stream, const CStringA& text) {
  if (stream) *stream << text;
}

void CStrOb::ReadString(CReadByteStream* stream, CStringA& text) {
  if (!stream) return;
  unsigned int length = 0;
  // The length is read as the raw bytes of an unsigned int.
  stream->ReadBytes(&length, sizeof length);
  // A length of 10000 or more leaves text unchanged, with only the length consumed.
  if (length >= kMaxReadStringLength) return;
  if (length > stream->BytesLeft()) stream->FailNotEnoughData(length);
  std::string bytes(length, '\0');
  const unsigned int delivered = length ? stream->ReadBytes(bytes.data(), length) : 0;
  // The reader may deliver fewer bytes than asked, so the string keeps only what arrived.
  bytes.resize(delivered < length ? delivered : length);
  const size_t zero = bytes.find('\0');
  // The text ends at the first zero byte. Example: the 6 bytes "abc\0de" give "abc".
  if (zero != std::string::npos) bytes.resize(zero);
  text = CStringA(std::move(bytes));
}

void CStrObString::GetReadByteStream(CReadByteStream*& out) {
  GenRawData();
  out = &m_RawData;
}

void CStrObString::InvalidSpoolFileKillJob(const CStringW& function, int line, int expected, int actual,
                                           const CStringW& detail) {
  CStringW text;
  text.Format(L"***%s#%d: Invalid spool file: expected version is %d; actual is %d", function.GetString(), line,
              expected, actual);
  if (!detail.IsEmpty()) text += L"(" + detail + L")";
  // The text is a message, not a format: pass it as an argument.
  KvxLog(DebugLevels::Error, L"StrObString", __LINE__, L"%s", text.GetString());
  // After logging, the message itself is thrown as a CStringW.
  throw text;
}

void CStrObString::InvalidSpoolFileKillJob(const CStringW& function, int line, int expected, int actual) {
  InvalidSpoolFileKillJob(function, line, expected, actual, CStringW());
}

// The record holds the class name, then the version, then the fields as DescribeFields lists them
// for that version.
void CStrObString::SaveRecord(CWriteByteStream* stream) {
  *stream << GetRuntimeClass()->m_lpszClassName;
  const int version = RecordVersion();
  *stream << version;
  kvx::RecordWriter writer(stream, version);
  DescribeFields(writer);
}

void CStrObString::LoadRecord(CReadByteStream* stream, const wchar_t* function, int line) {
  int version = 0;
  *stream >> version;
  // Stored versions up to RecordVersion() load. AfterLoad receives the stored version, so it can
  // adjust fields that older records lack.
  if (version > RecordVersion()) InvalidSpoolFileKillJob(function, line, RecordVersion(), version);
  kvx::RecordReader reader(stream, version);
  DescribeFields(reader);
  AfterLoad(version);
}

bool CStrObString::CopyRecord(const CStrOb& other) {
  // Copying needs the same runtime class and refuses self-copy, returning false in both cases.
  // Otherwise the source's fields are dumped and then assigned into this object.
  if (other.GetRuntimeClass() != GetRuntimeClass() || &other == this) return false;
  // Describing a record does not change the object; the visitor only reads.
  CStrOb& source = const_cast<CStrOb&>(other);
  const std::vector<kvx::FieldValue> values = kvx::DumpFields(source);
  kvx::RecordAssigner assigner(RecordVersion(), values);
  DescribeFields(assigner);
  return true;
}
