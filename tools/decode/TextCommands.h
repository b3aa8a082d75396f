// Helpers of the languages whose commands are text.
#pragma once

#include "ParamLayout.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::decode {

// Splits at each separator; "a,,b" gives three fields, "" one empty field.
std::vector<std::string> SplitFields(std::string_view text, char separator);

// Without blanks at either end.
std::string_view Trimmed(std::string_view text);

// Where the first byte equal to value lies in data[from, from + limit), or
// data.size() when there is none there.
std::size_t FindByte(ByteView data, std::size_t from, std::size_t limit, std::uint8_t value);

// Whether data[pos] begins with text.
bool StartsWith(ByteView data, std::size_t pos, std::string_view text);

}  // namespace kvx::decode
