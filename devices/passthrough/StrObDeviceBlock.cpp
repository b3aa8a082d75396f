// The family of objects that hand a maker's parameter block to the port:
// loading and saving from the record description, the raw data of the
// "File" variants, and the one dialogue that every row of the table drives.
#include <kvxspooldata/devices/passthrough/StrObDeviceBlock.h>
#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/services/LogReporter.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "spooldata/RecordVisitors.h"

// MethodName reads the class name through GetRuntimeClass. For a derived object that name is the
// derived one, so log lines read like "CStrObSawgrass::Save".
IMPLEMENT_DYNAMIC(CStrObDeviceBlock, CStrObString)

namespace {

// The source tag of every log line written by this file.
const wchar_t kSourceFile[] = L"StrObDeviceBlock";

using BlockRow = kvx::DeviceBlockRow;

// A valid address for a call with nothing to send.
const std::uint8_t kNothing = 0;

// data() of an empty vector may be null. This returns a real address with size 0, so the port
// never receives a null pointer.
const std::uint8_t* DataOrNothing(const std::vector<std::uint8_t>& bytes) {
  return bytes.empty() ? &kNothing : bytes.data();
}

}  // namespace

namespace kvx {

// A port whose class name is null counts as not universal. Only an exact, case-sensitive match
// counts as universal.
bool IsUniversalPort(IPort& port) {
  const wchar_t* name = port.GetPortClassName();
  return name && std::wcscmp(name, kUniversalPortClass) == 0;
}

// Reads four bytes at offset, least significant first: bytes 02 01 00 00 give 258. Values of 2^31
// and above come back negative. The caller must keep offset + 4 within the block, because span
// indexing checks nothing.
int BlockInt(std::span<const std::uint8_t> block, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(block[offset + i]) << (8 * i);
  return static_cast<int>(value);
}

// This is the inverse of BlockInt: -1 is stored as FF FF FF FF and 258 as 02 01 00 00.
void SetBlockInt(std::span<std::uint8_t> block, std::size_t offset, int value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) block[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Unsigned arithmetic is modulo 2^32; converting back to int keeps the bits
// (defined since C++20).
int WrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int WrappingSubtract(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// For example, 0x40000000 times 4 wraps to 0, and 0x7FFFFFFF times 2 gives -2, with no overflow
// trap.
int WrappingMultiply(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace kvx

// The result is the runtime class name, "::" and the method, used by the trace and error lines.
CStringW CStrObDeviceBlock::MethodName(const wchar_t* method) const {
  return CStringW(GetRuntimeClass()->m_lpszClassName) + L"::" + method;
}

// Trace lines appear only for rows marked traced. The line number is the caller's __LINE__, so
// Start and End lines point at the calling method.
void CStrObDeviceBlock::TraceStart(const CStringW& function, int line) {
  if (Row().traced) KvxLog(DebugLevels::Trace, kSourceFile, line, L"!!!%s#[%d]: (Start)", function.GetString(), line);
}

void CStrObDeviceBlock::TraceEnd(const CStringW& function, int line) {
  if (Row().traced) KvxLog(DebugLevels::Trace, kSourceFile, line, L"!!!%s#[%d]: (End)", function.GetString(), line);
}

int CStrObDeviceBlock::RecordVersion() const { return Row().version; }

void CStrObDeviceBlock::Save(CWriteByteStream* stream) {
  const CStringW function = MethodName(L"Save");
  TraceStart(function, __LINE__);
  SaveRecord(stream);
  TraceEnd(function, __LINE__);
}

// The first int of the record is its version. The fields that follow are read in the layout of
// that version.
void CStrObDeviceBlock::Load(CReadByteStream* stream) {
  const CStringW function = MethodName(L"Load");
  TraceStart(function, __LINE__);
  int version = 0;
  *stream >> version;
  // Only a version newer than the row's is rejected. The row's own version and older ones are
  // read.
  if (version > Row().version) RejectVersion(function, version);
  // A version below 0 is damage that the version check lets through; it
  // reads as the oldest layout.
  kvx::RecordReader reader(stream, std::max(version, 0));
  // The reader fills the fields that the stored version has. AfterLoad gets the raw version, which
  // may be negative, so subclasses can reset fields that an older record lacks.
  DescribeFields(reader);
  AfterLoad(version);
  TraceEnd(function, __LINE__);
}

// For kThrowLine the message is logged and then thrown as a CStringW. Every other setting hands
// the job to InvalidSpoolFileKillJob with the expected and the found version.
void CStrObDeviceBlock::RejectVersion(const CStringW& function, int found) {
  if (Row().tooNew == BlockRow::TooNew::kThrowLine) {
    CStringW text;
    text.Format(L"***%s: throw!! Version=%d VERSION=%d", function.GetString(), found, Row().version);
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"%s", text.GetString());
    throw text;
  }
  InvalidSpoolFileKillJob(function, __LINE__, Row().version, found);
}

void CStrObDeviceBlock::CopyData(const CStrOb& other) { CopyRecord(other); }

// The "File" variants send their block as raw data, so the port dialogue is skipped for them (0).
// Every other row asks for it (1).
int CStrObDeviceBlock::NeedsPortCommunication() { return Row().rawDataIsBlock ? 0 : 1; }

// Raw data is emptied first, so every row without rawDataIsBlock yields none. The copy is given an
// explicit length, so zero bytes inside the block are kept.
void CStrObDeviceBlock::GenRawData() {
  RawData().Empty();
  if (!Row().rawDataIsBlock) return;
  const std::span<std::uint8_t> block = MainBlock();
  RawData() = CStringA(reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()));
}

// A null port returns 0 straight away, without trace lines.
int CStrObDeviceBlock::DoPortCommunication(IPort* port, CAbortable* abort) {
  if (!port) return 0;
  const CStringW function = MethodName(L"DoPortCommunication");
  TraceStart(function, __LINE__);
  const int result = Communicate(*port, abort);
  TraceEnd(function, __LINE__);
  return result;
}

// The order is: abort check, copy count, Prepare, then send. kStopsFirst returns 0 before anything
// happens. kReportedAfter still sends but returns 0. kIgnored never asks. kAsked calls
// GetNumCopies and drops the value. kScaled turns a count of 0, or a cleared CopyFlag, into 1. A
// stored 2 with 3 copies becomes 6.
int CStrObDeviceBlock::Communicate(IPort& port, CAbortable* abort) {
  const BlockRow& row = Row();
  const bool aborted = row.abort != BlockRow::Abort::kIgnored && kvx::Aborted(abort);
  if (aborted && row.abort == BlockRow::Abort::kStopsFirst) return 0;
  if (row.copies != BlockRow::Copies::kIgnored) {
    int copies = port.GetNumCopies();
    if (row.copies == BlockRow::Copies::kScaled) {
      if (copies == 0 || !CopyFlag()) copies = 1;
      ApplyCopies(copies);
    }
  }
  kvx::DevicePortBlock block;
  block.deviceKind = row.deviceKind;
  // If Prepare returns a value, that value is the result and nothing is sent. CStrObHuman uses
  // this to return 0 for an unknown selector.
  const std::optional<int> withoutSending = Prepare(block);
  int result = withoutSending ? *withoutSending : Transmit(port, abort, block);
  // With resultBit0, a result of 3 becomes 1 and a result of 2 becomes 0.
  if (row.resultBit0) result &= 1;
  // An abort seen before sending forces the result to 0, whatever the port answered.
  return aborted ? 0 : result;
}

void CStrObDeviceBlock::ApplyCopies(int copies) {
  const std::span<std::uint8_t> block = MainBlock();
  const std::size_t offset = Row().copyOffset;
  kvx::SetBlockInt(block, offset, kvx::WrappingMultiply(kvx::BlockInt(block, offset), copies));
}

// Sending starts at sendOffset, clamped to the block size, so a too-large offset sends nothing. A
// nonzero recordSize pads the data with zeros or cuts it to that size: a 40-byte block with
// recordSize 56 goes out as 56 bytes.
std::optional<int> CStrObDeviceBlock::Prepare(kvx::DevicePortBlock& out) {
  const std::span<std::uint8_t> block = MainBlock();
  const std::size_t from = std::min(Row().sendOffset, block.size());
  out.bytes.assign(block.begin() + static_cast<std::ptrdiff_t>(from), block.end());
  // The record's pointer slots and padding after the block stay zero.
  if (Row().recordSize) out.bytes.resize(Row().recordSize);
  return std::nullopt;
}

// Rows with kWrite, and kByPortClass on any port but the universal one, write only the bytes. The
// record, param and text are dropped on that path. Otherwise SendDeviceBlock receives the record
// if Prepare built one, else the bytes.
int CStrObDeviceBlock::Transmit(IPort& port, CAbortable*, const kvx::DevicePortBlock& block) {
  const BlockRow::Call call = Row().call;
  if (call == BlockRow::Call::kWrite || (call == BlockRow::Call::kByPortClass && !kvx::IsUniversalPort(port))) {
    return WriteToPort(port, DataOrNothing(block.bytes), block.bytes.size());
  }
  const std::vector<std::uint8_t>& bytes = block.record ? *block.record : block.bytes;
  return port.SendDeviceBlock(DataOrNothing(bytes), static_cast<int>(bytes.size()), block.deviceKind, block.param,
                              block.text ? block.text->GetString() : nullptr);
}

// A short write is logged under DoPortCommunication, but the result of port.Write is returned as
// it is. Callers that need to know can pass complete.
int CStrObDeviceBlock::WriteToPort(IPort& port, const std::uint8_t* data, std::size_t size, bool* complete) {
  const auto toBeWritten = static_cast<std::uint32_t>(size);
  std::uint32_t written = 0;
  const int result = port.Write(data, toBeWritten, &written);
  if (written != toBeWritten) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: dwToBeWritten=%d dwWritten=%d",
           MethodName(L"DoPortCommunication").GetString(), static_cast<int>(toBeWritten), static_cast<int>(written));
  }
  if (complete) *complete = written == toBeWritten;
  return result;
}
