// The comma-separated lists that the settings objects without a device carry
// (direction values, string-resource identifiers of direction and heater
// names), read the same way by the objects and their pages.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <string_view>
#include <vector>

namespace kvx::generic {

// The entries between commas, in order. Empty entries are kept ("1,,3" has
// three, the second empty), so that parallel lists stay paired by position;
// an empty text has none.
std::vector<CStringA> ListEntries(const CStringA& list);

// The number at the start of text as atoi reads it (blanks, a sign, decimal
// digits; 0 when there are none), saturated to INT_MIN or INT_MAX where atoi
// would overflow.
int SaturatingAtoi(std::string_view text);

}  // namespace kvx::generic
