/*
 * Stands in for the host's port in device tests. Each method appends a Call to calls, holding its
 * name, any bytes or text and a number (result, reserved value or length). It answers from public
 * fields: class name, address, results, copies, port mode. Read consumes readData from the front.
 * Write takes scripted answers from writeAnswers in order and otherwise accepts up to
 * maxBytesPerWrite. CallNames, Writes and CountCalls let a test check the order and content of
 * what the device sent.
 */
#include "support/FakePort.h"

#include <algorithm>
#include <cstring>

namespace kvx::test {
namespace {

// A null token counts as not zero; otherwise its first eight bytes are compared, and the result is
// recorded with the token in the call.
bool IsZeroToken(const void* token) {
  if (token == nullptr) return false;
  unsigned char bytes[8];
  std::memcpy(bytes, token, sizeof bytes);
  return std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) { return b == 0; });
}

}  // namespace

const wchar_t* FakePort::GetPortClassName() {
  calls.push_back({"GetPortClassName"});
  // nullClassName lets a test make the port report no class name at all instead of an empty one.
  return nullClassName ? nullptr : className.c_str();
}

const wchar_t* FakePort::GetPortAddress() {
  calls.push_back({"GetPortAddress"});
  return address.c_str();
}

int FakePort::ReacquirePort(void* token) {
  calls.push_back({"ReacquirePort", {}, reacquireResult, token, IsZeroToken(token)});
  return reacquireResult;
}

void FakePort::ReleasePort(void* token) { calls.push_back({"ReleasePort", {}, 0, token, IsZeroToken(token)}); }

int FakePort::ResumePort(int reserved) {
  calls.push_back({"ResumePort", {}, reserved});
  return resumeResult;
}

// Hands out at most size queued bytes and removes them, always returning 1; size 4 with 10 bytes
// queued gives 4 and leaves 6 for the next Read.
int FakePort::Read(void* buffer, std::uint32_t size, std::uint32_t* read) {
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(size, readData.size()));
  std::memcpy(buffer, readData.data(), count);
  readData.erase(0, count);
  if (read != nullptr) *read = count;
  calls.push_back({"Read", {}, static_cast<int>(count)});
  return 1;
}

int FakePort::Write(const void* data, std::uint32_t size, std::uint32_t* written_) {
  // Without a scripted answer the port succeeds and accepts min(size, maxBytesPerWrite), e.g. 64
  // of 100 bytes when the limit is 64.
  WriteAnswer answer{1, std::min(size, maxBytesPerWrite)};
  if (!writeAnswers.empty()) {
    answer = writeAnswers.front();
    writeAnswers.pop_front();
  }
  const std::uint32_t accepted = std::min(answer.accepted, size);
  if (written_ != nullptr) *written_ = answer.accepted;
  // written gets only the accepted bytes, while the call record keeps every byte offered.
  written.append(static_cast<const char*>(data), accepted);
  calls.push_back({"Write", std::string(static_cast<const char*>(data), size), answer.result});
  return answer.result;
}

void FakePort::PausePort(int reserved) { calls.push_back({"PausePort", {}, reserved}); }

int FakePort::GetNumCopies() {
  calls.push_back({"GetNumCopies"});
  return numCopies;
}

int FakePort::GetPortMode() {
  calls.push_back({"GetPortMode"});
  return portMode;
}

int FakePort::SendDeviceBlock(const void* block, int size, int deviceKind, int param, const wchar_t* text) {
  Call call{"SendDeviceBlock", std::string(static_cast<const char*>(block), static_cast<std::size_t>(size)),
            deviceKind};
  call.param = param;
  // hasText keeps a null text apart from an empty one.
  call.hasText = text != nullptr;
  if (text) call.text = text;
  calls.push_back(call);
  return sendDeviceBlockResult;
}

void FakePort::SetPortParameters(const CStringW& text, std::uint32_t value) {
  calls.push_back({"SetPortParameters", WideToUtf8(text.view()), static_cast<int>(value)});
}

void FakePort::CommitPortParameters() { calls.push_back({"CommitPortParameters"}); }

void FakePort::Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) {
  calls.push_back({"Query", std::string(request.begin(), request.end()), replyLength});
  // Unlike Read, the reply is all of readData and nothing is consumed, so repeated queries get the
  // same answer.
  reply.assign(readData.begin(), readData.end());
}

void FakePort::SetStatusText(const CStringW& text) { calls.push_back({"SetStatusText", WideToUtf8(text.view())}); }

std::vector<std::string> FakePort::CallNames() const {
  std::vector<std::string> names;
  for (const Call& call : calls) names.push_back(call.name);
  return names;
}

// The bytes offered to each Write in order, not only the accepted part.
std::vector<std::string> FakePort::Writes() const {
  std::vector<std::string> writes;
  for (const Call& call : calls) {
    if (call.name == "Write") writes.push_back(call.bytes);
  }
  return writes;
}

int FakePort::CountCalls(const std::string& name) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
}

}  // namespace kvx::test
