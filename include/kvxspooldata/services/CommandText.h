// Command texts: device commands are written as text with backslash escapes
// and turned into bytes here. A stored template (read from a spool file or a
// device description) must pass CheckFormatTemplate before it is used as a
// format string.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/FormatLimits.h>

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

// Checks a printf template against the arguments the code will supply, in
// order: 'd' for an int (d, i, o, u, x, X, c accepted, with h or hh), 'f' for
// a double (f, F, e, E, g, G, with or without l), 's' for a string. True when
// the template's conversions take at most these arguments, in this order,
// each of a matching type: a template may use a prefix of them (a fixed
// command such as "PU;" uses none). Flags, width and precision are allowed
// up to kMaxFormatField; "%%" is literal. Refused: a larger width or
// precision, %n, '*', positional arguments, a length modifier
// that changes the argument's size, a type that does not match, and more
// conversions than arguments.
bool CheckFormatTemplate(std::string_view format, std::string_view expected);
bool CheckFormatTemplate(std::wstring_view format, std::string_view expected);

// As CheckFormatTemplate, and the template reads every argument: for a
// translated message that must show all the values its English text shows.
bool CheckFormatTemplateExactly(std::string_view format, std::string_view expected);
bool CheckFormatTemplateExactly(std::wstring_view format, std::string_view expected);

}  // namespace kvx
