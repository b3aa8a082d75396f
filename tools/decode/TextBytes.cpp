/*
 * ShowableText and IsPrintableText walk the bytes by one rule: printable ASCII moves one byte, any
 * other byte must start a sequence that Utf8Sequence accepts. Utf8Sequence decodes the lead and
 * continuation bytes and rejects overlong forms, surrogates and code points above 0x10FFFF.
 * ShowableText copies accepted sequences and escapes each byte that fits neither case.
 * IsPrintableText stops with false at the first such byte, so an empty span counts as printable.
 */
#include "TextBytes.h"

#include <cstdio>

namespace kvx::decode {

namespace {

// The length of the valid UTF-8 sequence above ASCII that starts at at, or 0.
std::size_t Utf8Sequence(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::uint8_t lead = bytes[at];
  std::size_t length = 0;
  std::uint32_t min = 0;
  std::uint32_t code = 0;
  // Leads C0 and C1 could only start overlong two-byte forms, so they are not accepted here.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    min = 0x80;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    min = 0x800;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    min = 0x10000;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the span is rejected, so each of its bytes is later escaped
  // on its own.
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((bytes[at + i] & 0xC0) != 0x80) return 0;
    // Six payload bits per continuation byte; for E2 82 AC: 2, then (2 << 6) | 2 = 0x82, then
    // (0x82 << 6) | 0x2C = 0x20AC, which is at least 0x800, so the length is 3.
    code = (code << 6) | (bytes[at + i] & 0x3F);
  }
  // min rejects overlong encodings, such as E0 80 80 for 0.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string ShowableText(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::uint8_t byte = bytes[at];
    if (byte >= 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);
      ++at;
      continue;
    }
    if (std::size_t length = Utf8Sequence(bytes, at)) {
      text.append(reinterpret_cast<const char*>(bytes.data() + at), length);
      at += length;
      continue;
    }
    // "\x" and two hex digits with the terminating zero need 5 bytes, so 8 always suffices.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    text += escape;
    ++at;
  }
  return text;
}

bool IsPrintableText(std::span<const std::uint8_t> bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::uint8_t byte = bytes[at];
    if (byte >= 0x20 && byte < 0x7F) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8Sequence(bytes, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace kvx::decode
