// The printf engine behind CStringA::Format and CStringW::Format.
#pragma once

#include <cstdarg>
#include <string>

namespace kvx::detail {

// Appends the formatted text to out. Conversions follow printf, with the
// Windows meaning of the string and character conversions: in a narrow
// format "%s"/"%c" take narrow arguments and "%S"/"%C" wide ones; in a wide
// format it is the other way round. "h" forces narrow, "l" and "w" force wide.
// Text crosses widths as UTF-8. The Windows length modifiers I64, I32 and I
// are understood. "%n" consumes its pointer and stores nothing. A conversion
// that is not understood is copied to the output as it stands.
//
// *args is advanced past the arguments used.
void AppendPrintf(std::string& out, const char* format, va_list* args);
void AppendPrintf(std::wstring& out, const wchar_t* format, va_list* args);

}  // namespace kvx::detail
