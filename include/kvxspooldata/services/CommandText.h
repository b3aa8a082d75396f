// Command texts: device commands are written as text with backslash escapes
// and turned into bytes here. A stored template (read from a spool file or a
// device description) must pass CheckFormatTemplate before it is used as a
// format string.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <string_view>

// Escapes: a backslash and exactly three octal digits give one byte (values
// above 0377 keep their low eight bits); "\x" and exactly two hexadecimal
// digits give one byte; "\n" gives a line feed. Anything else, including a
// backslash that starts no complete escape, is copied unchanged and scanning
// goes on with the character after it (so the text \\ stays two
// backslashes, and the text \\033 gives a backslash and 0x1B). The result
// may hold zero bytes; its length counts them. preProcess(const CStringA&)
// reads the whole string, zero bytes included; the const char* forms stop at
// the first zero byte.
void preProcess(CStringA& out, const char* text);
CStringA preProcess(const char* text);
CStringA preProcess(const CStringA& text);

namespace kvx {

// Checks a printf template against the conversions the code will supply, in
// order: 'd' for an int (d, i, o, u, x, X, c accepted), 'f' for a double
// (f, F, e, E, g, G), 's' for a string. Flags, width and precision are
// allowed, '*' and positional arguments are not; "%%" is literal. True only
// when the template's conversions are exactly these.
bool CheckFormatTemplate(std::string_view format, std::string_view expected);
bool CheckFormatTemplate(std::wstring_view format, std::string_view expected);

}  // namespace kvx
