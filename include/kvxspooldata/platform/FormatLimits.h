// What one printf conversion of CStringA::Format / CStringW::Format may
// produce. A field width or precision above kMaxFormatField counts as
// kMaxFormatField (a string's precision, which only shortens, is taken as
// given), so one conversion adds at most that many characters beyond its
// argument's text and no format can make a call allocate without bound.
#pragma once

namespace kvx {

// The largest field width or precision a format may use. A printer command
// never pads or rounds to more than a few hundred characters; stored
// templates asking for more are refused (CheckFormatTemplate).
inline constexpr int kMaxFormatField = 512;

}  // namespace kvx
