/*
 * Small helpers for the text languages: splitting into fields, trimming blanks and bounded byte
 * searches over a ByteView.
 */
#include "TextCommands.h"

namespace kvx::decode {

std::vector<std::string> SplitFields(std::string_view text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      fields.emplace_back(text.substr(start));
      return fields;
    }
    fields.emplace_back(text.substr(start, end - start));
    // Moving past the separator means a trailing separator yields one last empty field, as "a,"
    // gives "a" and "".
    start = end + 1;
  }
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // A text of blanks alone trims to an empty view, not to a one-character one.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::size_t FindByte(ByteView data, std::size_t from, std::size_t limit, std::uint8_t value) {
  // Comparing limit with the bytes left after from keeps from + limit from overflowing when limit
  // is large; with 100 bytes, from 10 and limit 4096 the search ends at 100.
  const std::size_t end = limit < data.size() - from ? from + limit : data.size();
  for (std::size_t i = from; i < end; ++i) {
    if (data[i] == value) return i;
  }
  return data.size();
}

bool StartsWith(ByteView data, std::size_t pos, std::string_view text) {
  // The count left after pos is compared first, so the loop never reads past the end.
  if (data.size() - pos < text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (data[pos + i] != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

}  // namespace kvx::decode
