// Pieces of the built-in identity that tests check on their own.
#pragma once

#include <kvxspooldata/platform/CString.h>

namespace kvx::detail {

// "major.minor.build" from a kernel release such as "6.1.0-18-amd64":
// the first three dot-separated numbers, a missing one counting as 0.
CStringW OsVersionFromRelease(const char* release);

}  // namespace kvx::detail
