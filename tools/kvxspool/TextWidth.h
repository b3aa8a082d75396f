// The width of text on a terminal, in columns, so that tables stay aligned
// whatever the script: CJK ideographs, kana, Hangul and full-width forms take
// two columns, combining marks and zero-width characters none, everything
// else one. Text is UTF-8; an invalid byte counts as one column.
#pragma once

#include <string>
#include <string_view>

namespace kvxspool {

int DisplayWidth(std::string_view utf8);

// text followed by blanks up to width columns (nothing added when it is
// already as wide).
std::string PadToWidth(std::string_view utf8, int width);

}  // namespace kvxspool
