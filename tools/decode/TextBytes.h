// Bytes shown as text: valid UTF-8 stays as it is, every control byte and
// every byte that is not part of valid UTF-8 becomes "\xNN", so that the
// result can always go into JSON and onto a terminal.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kvx::decode {

std::string ShowableText(std::span<const std::uint8_t> bytes);

// True when every byte is printable ASCII (0x20 to 0x7E) or a byte of a
// valid UTF-8 sequence above ASCII.
bool IsPrintableText(std::span<const std::uint8_t> bytes);

}  // namespace kvx::decode
