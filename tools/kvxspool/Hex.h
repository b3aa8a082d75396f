// Bytes as hexadecimal text: lowercase without separators when written
// (the shape of the tool's JSON), either case when read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvxspool {

std::string ToHex(const std::uint8_t* data, std::size_t size);
inline std::string ToHex(const std::vector<std::uint8_t>& bytes) { return ToHex(bytes.data(), bytes.size()); }
inline std::string ToHex(std::string_view bytes) {
  return ToHex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The bytes of hex text; blanks between pairs are allowed. Nothing for text
// that is not whole pairs of hexadecimal digits.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex);

}  // namespace kvxspool
