/*
 * Builds expected port calls and checks a fake port's recorded calls against them: the sequence of
 * call names must match exactly, then each Write and SendDeviceBlock is compared on its bytes, and
 * a device block also on kind, parameter and text.
 */
#include "support/PortCallCheck.h"

#include <gtest/gtest.h>

#include "support/RecordBytes.h"

namespace kvx::test {

ExpectedCall WriteCall(const std::string& bytes) { return {"Write", bytes}; }

ExpectedCall DeviceBlockCall(const std::string& bytes, int kind, int param, std::optional<std::wstring> text) {
  return {"SendDeviceBlock", bytes, kind, param, std::move(text)};
}

void ExpectCalls(const FakePort& port, const std::vector<ExpectedCall>& expected) {
  std::vector<std::string> names;
  for (const ExpectedCall& call : expected) names.push_back(call.name);
  // ASSERT returns on a name mismatch, so the loop below runs only when the names match the
  // expected list.
  ASSERT_EQ(port.CallNames(), names);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const FakePort::Call& call = port.calls[i];
    const ExpectedCall& want = expected[i];
    if (want.name != "Write" && want.name != "SendDeviceBlock") continue;
    // The size is checked apart from the hex so that a length difference is reported on its own.
    EXPECT_EQ(call.bytes.size(), want.bytes.size()) << "call " << i << " " << want.name;
    EXPECT_EQ(Hex(call.bytes), Hex(want.bytes)) << "call " << i << " " << want.name;
    if (want.name != "SendDeviceBlock") continue;
    EXPECT_EQ(call.argument, want.kind) << "call " << i << ": device kind";
    EXPECT_EQ(call.param, want.param) << "call " << i << ": parameter";
    EXPECT_EQ(call.hasText, want.text.has_value()) << "call " << i << ": text given";
    // Text is compared only when both sides have it; a presence mismatch is already reported
    // above.
    if (want.text && call.hasText) {
      EXPECT_TRUE(call.text == *want.text) << "call " << i << ": text";
    }
  }
}

}  // namespace kvx::test
