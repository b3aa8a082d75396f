/*
 * Simulates a printer port whose answers come from a JSON port object. The constructor validates
 * that object and builds one SimScript per kind of call. Each port method then takes its next
 * scripted value, falling back to the argument given to Next, and adds the call with its result to
 * the shared transcript. The transcript is held by reference and must outlive the port. Status
 * text also goes to a listener when one is set.
 */
#include "SimPort.h"

#include "Command.h"
#include "Hex.h"

#include <algorithm>
#include <set>

namespace kvxspool {

namespace {

// Rejects any key outside known and names it by its path, for example "port.colour: unknown key".
void CheckKeys(const Json& object, const std::string& where, const std::set<std::string>& known) {
  for (const auto& item : object.items()) {
    if (!known.count(item.key())) FailUsage(where + "." + item.key() + ": unknown key");
  }
}

// Follows the check convention used here: an empty string means valid and any other text is the
// error. Only null or an unsigned whole number is accepted.
std::string CheckAccept(const Json& value) {
  if (value.is_null() || value.is_number_unsigned()) return std::string();
  return "expected a whole number of bytes, or null for all";
}

// A Read answer: hex bytes, or {"hex": "...", "result": R}.
std::string CheckReadAnswer(const Json& value) {
  // The object form needs valid hex and allows at most one other key, an integer "result".
  // {"hex":"00"} and {"hex":"00","result":0} pass; any extra key fails.
  if (value.is_string()) return CheckHex(value);
  if (value.is_object() && value.contains("hex") && CheckHex(value["hex"]).empty() &&
      (value.size() == 1 || (value.size() == 2 && value.contains("result") && value["result"].is_number_integer()))) {
    return std::string();
  }
  return "expected hexadecimal bytes or {\"hex\": \"...\", \"result\": R}";
}

// A non-string value or hex that cannot be decoded yields no bytes.
std::vector<std::uint8_t> HexBytes(const Json& value) {
  return value.is_string() ? FromHex(value.get<std::string>()).value_or(std::vector<std::uint8_t>())
                           : std::vector<std::uint8_t>();
}

}  // namespace

SimPort::SimPort(const std::string& configPath, const Json& port, const std::string& where, Transcript& transcript,
                 const VirtualClock* clock)
    : configPath_(configPath), transcript_(transcript) {
  // A null port keeps empty class and address and default-constructed scripts for every call.
  if (port.is_null()) return;
  if (!port.is_object()) FailUsage(where + ": expected an object");
  CheckKeys(port, where,
            {"class", "address", "copies", "mode", "write", "read", "query", "send_device_block", "reacquire",
             "resume"});
  if (port.contains("class")) {
    if (!port["class"].is_string()) FailUsage(where + ".class: expected a string");
    className_ = kvx::Utf8ToWide(port["class"].get<std::string>());
  }
  if (port.contains("address")) {
    if (!port["address"].is_string()) FailUsage(where + ".address: expected a string");
    address_ = kvx::Utf8ToWide(port["address"].get<std::string>());
  }
  // A key that is absent gives a default-constructed SimScript.
  auto script = [&](const char* key, const SimScript::Check& check) {
    return port.contains(key) ? SimScript(port[key], where + "." + key, check, clock) : SimScript();
  };
  copies_ = script("copies", CheckInteger);
  mode_ = script("mode", CheckInteger);
  read_ = script("read", CheckReadAnswer);
  query_ = script("query", CheckHex);
  sendDeviceBlock_ = script("send_device_block", CheckInteger);
  reacquire_ = script("reacquire", CheckInteger);
  resume_ = script("resume", CheckInteger);
  if (port.contains("write")) {
    const Json& write = port["write"];
    std::string at = where + ".write";
    if (!write.is_object()) FailUsage(at + ": expected {\"accept\": ..., \"result\": ...}");
    CheckKeys(write, at, {"accept", "result"});
    if (write.contains("accept")) writeAccept_ = SimScript(write["accept"], at + ".accept", CheckAccept, clock);
    if (write.contains("result")) writeResult_ = SimScript(write["result"], at + ".result", CheckInteger, clock);
  }
}

const wchar_t* SimPort::GetPortClassName() {
  transcript_.Add(Json{{"call", "GetPortClassName"}, {"result", kvx::WideToUtf8(className_)}});
  return className_.c_str();
}

const wchar_t* SimPort::GetPortAddress() {
  transcript_.Add(Json{{"call", "GetPortAddress"}, {"result", kvx::WideToUtf8(address_)}});
  return address_.c_str();
}

int SimPort::ReacquirePort(void* /*token*/) {
  // 1 is the value passed to Next for when the script gives none.
  int result = reacquire_.Next(1).get<int>();
  transcript_.Add(Json{{"call", "ReacquirePort"}, {"result", result}});
  return result;
}

void SimPort::ReleasePort(void* /*token*/) { transcript_.Add(Json{{"call", "ReleasePort"}}); }

int SimPort::ResumePort(int reserved) {
  int result = resume_.Next(1).get<int>();
  transcript_.Add(Json{{"call", "ResumePort"}, {"reserved", reserved}, {"result", result}});
  return result;
}

void SimPort::PausePort(int reserved) { transcript_.Add(Json{{"call", "PausePort"}, {"reserved", reserved}}); }

int SimPort::Read(void* buffer, std::uint32_t size, std::uint32_t* read) {
  // With no scripted answer, the read returns no bytes and result 0.
  Json answer = read_.Next(Json{{"hex", ""}, {"result", 0}});
  std::vector<std::uint8_t> bytes = HexBytes(answer.is_object() ? answer["hex"] : answer);
  // Bytes beyond size are dropped: script "0a0b0c" with size 2 copies 0a0b, sets *read to 2 and
  // records only those two bytes.
  std::size_t count = std::min<std::size_t>(bytes.size(), size);
  if (count) std::copy_n(bytes.begin(), count, static_cast<std::uint8_t*>(buffer));
  if (read) *read = static_cast<std::uint32_t>(count);
  // A plain hex string answer reports 1.
  int result = answer.is_object() && answer.contains("result") ? answer["result"].get<int>() : 1;
  transcript_.Add(Json{{"call", "Read"},
                       {"size", size},
                       {"hex", ToHex(bytes.data(), count)},
                       {"result", result}});
  return result;
}

int SimPort::Write(const void* data, std::uint32_t size, std::uint32_t* written) {
  Json accept = writeAccept_.Next(nullptr);
  // A null accept takes all size bytes; a number caps it. With accept 10 and size 4, 4 bytes are
  // taken. With accept 2 and size 4, *written is 2 and the transcript shows the first 2 bytes. The
  // result comes from a separate script.
  std::uint32_t count = accept.is_null() ? size : static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                                      accept.get<std::uint64_t>(), size));
  int result = writeResult_.Next(1).get<int>();
  if (written) *written = count;
  // The transcript shows the bytes the printer took.
  transcript_.Add(Json{{"call", "Write"},
                       {"hex", ToHex(static_cast<const std::uint8_t*>(data), count)},
                       {"result", result}});
  return result;
}

int SimPort::GetNumCopies() {
  int result = copies_.Next(1).get<int>();
  transcript_.Add(Json{{"call", "GetNumCopies"}, {"result", result}});
  return result;
}

int SimPort::GetPortMode() {
  int result = mode_.Next(0).get<int>();
  transcript_.Add(Json{{"call", "GetPortMode"}, {"result", result}});
  return result;
}

int SimPort::SendDeviceBlock(const void* block, int size, int deviceKind, int param, const wchar_t* text) {
  int result = sendDeviceBlock_.Next(1).get<int>();
  // A null block or a size of 0 or less records no bytes.
  std::size_t count = block && size > 0 ? static_cast<std::size_t>(size) : 0;
  transcript_.Add(Json{{"call", "SendDeviceBlock"},
                       {"hex", ToHex(static_cast<const std::uint8_t*>(block), count)},
                       {"kind", deviceKind},
                       {"param", param},
                       {"text", text ? Json(kvx::WideToUtf8(text)) : Json(nullptr)}});
  return result;
}

void SimPort::SetPortParameters(const CStringW& text, std::uint32_t value) {
  transcript_.Add(Json{{"call", "SetPortParameters"}, {"text", kvx::WideToUtf8(text.view())}, {"value", value}});
}

void SimPort::CommitPortParameters() { transcript_.Add(Json{{"call", "CommitPortParameters"}}); }

void SimPort::Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) {
  // The reply is the next scripted hex, or empty by default. replyLength is only recorded and does
  // not limit the reply.
  reply = HexBytes(query_.Next(""));
  transcript_.Add(Json{{"call", "Query"},
                       {"request_hex", ToHex(request)},
                       {"reply_length", replyLength},
                       {"hex", ToHex(reply)}});
}

void SimPort::SetStatusText(const CStringW& text) {
  std::string utf8 = kvx::WideToUtf8(text.view());
  transcript_.Add(Json{{"call", "SetStatusText"}, {"text", utf8}});
  // The listener is called after the transcript entry, and only when one is set.
  if (statusListener_) statusListener_(utf8);
}

}  // namespace kvxspool
