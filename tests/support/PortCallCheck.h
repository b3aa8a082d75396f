// The calls a device object made on a FakePort, against a list of expected
// ones: their names in order, the bytes of each Write and SendDeviceBlock,
// and SendDeviceBlock's kind, parameter and text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/FakePort.h"

namespace kvx::test {

struct ExpectedCall {
  std::string name;
  std::string bytes;                 // Write, SendDeviceBlock
  int kind = 0;                      // SendDeviceBlock
  int param = 0;                     // SendDeviceBlock
  std::optional<std::wstring> text;  // SendDeviceBlock; nothing: passed as null
};

ExpectedCall WriteCall(const std::string& bytes);
ExpectedCall DeviceBlockCall(const std::string& bytes, int kind, int param = 0,
                             std::optional<std::wstring> text = std::nullopt);

// gtest expectations; hex dumps of the bytes on a difference.
void ExpectCalls(const FakePort& port, const std::vector<ExpectedCall>& expected);

}  // namespace kvx::test
