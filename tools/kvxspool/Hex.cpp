/*
 * Encodes bytes as lowercase hex pairs and decodes hex text back, refusing anything that is not
 * whole pairs.
 */
#include "Hex.h"

namespace kvxspool {

// Each byte gives two digits, high nibble first: 0x3A becomes "3a".
std::string ToHex(const std::uint8_t* data, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text.push_back(kDigits[data[i] >> 4]);
    text.push_back(kDigits[data[i] & 0x0F]);
  }
  return text;
}

namespace {
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// high holds the first digit of a pair until its second digit arrives. Blanks are allowed only
// between pairs, and a digit left over at the end fails. So "a 1b" and "abc" give nothing, while
// "0a 1B" gives 0x0a, 0x1b. Empty or all-blank text gives an empty vector.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  int high = -1;
  for (char c : hex) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (high >= 0) return std::nullopt;  // a blank inside a pair
      continue;
    }
    int value = DigitValue(c);
    if (value < 0) return std::nullopt;
    if (high < 0) {
      high = value;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high << 4 | value));
      high = -1;
    }
  }
  if (high >= 0) return std::nullopt;
  return bytes;
}

}  // namespace kvxspool
