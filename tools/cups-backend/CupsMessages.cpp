/*
 * Formats scheduler lines and keeps a count for each state reason, so a reason is announced once
 * however many holders raise it, and is withdrawn only when the last holder lets go.
 */
#include "CupsMessages.h"

namespace kvxcups {

namespace {

// The start of text that fits in size bytes without cutting a UTF-8
// character in two.
std::string CutUtf8(const std::string& text, std::size_t size) {
  // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut lands at the start of a
  // character.
  if (text.size() <= size) return text;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  return text.substr(0, size);
}

}  // namespace

// A maxLine under 64 is raised to 64.
CupsMessages::CupsMessages(std::function<void(const std::string&)> write, std::size_t maxLine)
    : write_(std::move(write)), maxLine_(maxLine < 64 ? 64 : maxLine) {}

void CupsMessages::Line(const char* prefix, const std::string& text) {
  std::string line = prefix;
  for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
  // One byte is held back for the line end: with 2048, at most 2047 bytes of prefix and text
  // remain.
  line = CutUtf8(line, maxLine_ - 1);
  line += '\n';
  write_(line);
}

void CupsMessages::Raise(const std::string& reason) {
  if (raised_[reason]++ == 0) Line("STATE: +", reason);
}

void CupsMessages::Lower(const std::string& reason) {
  auto found = raised_.find(reason);
  if (found == raised_.end() || found->second == 0) return;
  if (--found->second == 0) Line("STATE: -", reason);
}

void CupsMessages::Clear(const std::string& reason) {
  raised_[reason] = 0;
  Line("STATE: -", reason);
}

void CupsMessages::LowerAll() {
  for (auto& [reason, count] : raised_) {
    if (count > 0) Line("STATE: -", reason);
    count = 0;
  }
}

}  // namespace kvxcups
