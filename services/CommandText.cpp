// Command texts to bytes, and the check of stored printf templates.

#include <kvxspooldata/services/CommandText.h>

#include <cstddef>
#include <string>

namespace {

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The value of a hexadecimal digit, or -1.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expands the escapes of text into bytes. Every look-ahead is checked against
// the end of text, so an escape cut short at the end is copied as it is.
std::string ExpandEscapes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c != '\\' || i + 1 >= n) {
      bytes.push_back(c);
      ++i;
      continue;
    }
    const char next = text[i + 1];
    if (i + 3 < n && IsOctalDigit(next) && IsOctalDigit(text[i + 2]) && IsOctalDigit(text[i + 3])) {
      // Three octal digits reach up to 0777; the byte keeps the low eight bits.
      const unsigned value = static_cast<unsigned>((next - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
      bytes.push_back(static_cast<char>(value & 0xFFu));
      i += 4;
    } else if (next == 'x' && i + 3 < n && HexDigitValue(text[i + 2]) >= 0 && HexDigitValue(text[i + 3]) >= 0) {
      bytes.push_back(static_cast<char>(HexDigitValue(text[i + 2]) * 16 + HexDigitValue(text[i + 3])));
      i += 4;
    } else if (next == 'n') {
      bytes.push_back('\n');
      i += 2;
    } else {
      // No complete escape starts here: the backslash is an ordinary
      // character and scanning goes on with the character after it.
      bytes.push_back(c);
      ++i;
    }
  }
  return bytes;
}

}  // namespace

void preProcess(CStringA& out, const char* text) {
  out = CStringA(ExpandEscapes(text ? std::string_view(text) : std::string_view()));
}

CStringA preProcess(const char* text) {
  CStringA out;
  preProcess(out, text);
  return out;
}

CStringA preProcess(const CStringA& text) { return CStringA(ExpandEscapes(text.view())); }

namespace kvx {
namespace {

template <class Ch>
bool IsAsciiDigit(Ch c) {
  return c >= Ch('0') && c <= Ch('9');
}

template <class Ch>
bool IsOneOf(Ch c, const char* set) {
  for (; *set; ++set) {
    if (c == static_cast<Ch>(*set)) return true;
  }
  return false;
}

// The argument class ('d', 'f' or 's') that a conversion character takes,
// or 0 for a conversion this library never supplies.
template <class Ch>
char ArgumentClass(Ch conversion) {
  if (IsOneOf(conversion, "diouxXc")) return 'd';
  if (IsOneOf(conversion, "fFeEgG")) return 'f';
  if (conversion == Ch('s')) return 's';
  return 0;
}

// Steps over the digits of a width or precision at i; false when they ask
// for more than kMaxFormatField characters.
template <class Ch>
bool ReadFieldSize(std::basic_string_view<Ch> format, std::size_t& i) {
  int value = 0;
  for (; i < format.size() && IsAsciiDigit(format[i]); ++i) {
    value = value * 10 + static_cast<int>(format[i] - Ch('0'));
    if (value > kMaxFormatField) return false;
  }
  return true;
}

// The number of arguments the template reads, or -1 when it does not fit
// the expected ones.
template <class Ch>
int CheckTemplate(std::basic_string_view<Ch> format, std::string_view expected) {
  for (char e : expected) {
    if (e != 'd' && e != 'f' && e != 's') return -1;
  }
  std::size_t used = 0;
  const std::size_t n = format.size();
  std::size_t i = 0;
  while (i < n) {
    if (format[i] != Ch('%')) {
      ++i;
      continue;
    }
    ++i;
    if (i >= n) return -1;  // a lone '%' at the end
    if (format[i] == Ch('%')) {
      ++i;
      continue;
    }
    while (i < n && IsOneOf(format[i], "-+ #0")) ++i;
    // Width. Digits followed by '$' would be a positional argument.
    if (!ReadFieldSize(format, i)) return -1;
    if (i < n && (format[i] == Ch('$') || format[i] == Ch('*'))) return -1;
    if (i < n && format[i] == Ch('.')) {
      ++i;
      if (i < n && format[i] == Ch('*')) return -1;
      if (!ReadFieldSize(format, i)) return -1;
    }
    // Length modifiers that leave the argument's size as the code passes it:
    // 'h' and "hh" on an integer (the int is narrowed when printed) and 'l'
    // on a floating conversion (printf reads a double either way). Every
    // other modifier (l on integers or strings, ll, j, z, t, L, q) would read
    // an argument of another size.
    int shorts = 0;
    while (i < n && format[i] == Ch('h')) {
      ++shorts;
      ++i;
    }
    bool longFloat = false;
    if (shorts == 0 && i < n && format[i] == Ch('l')) {
      longFloat = true;
      ++i;
    }
    if (i >= n) return -1;
    const Ch conversion = format[i];
    ++i;
    const char kind = ArgumentClass(conversion);
    if (kind == 0) return -1;  // unknown conversions, 'n', 'p', the modifiers above
    if (shorts > 2) return -1;
    if (shorts > 0 && (kind != 'd' || conversion == Ch('c'))) return -1;
    if (longFloat && kind != 'f') return -1;
    if (used >= expected.size() || expected[used] != kind) return -1;
    ++used;
  }
  // Fewer conversions than arguments is fine: the rest are never read.
  return static_cast<int>(used);
}

}  // namespace

bool CheckFormatTemplate(std::string_view format, std::string_view expected) {
  return CheckTemplate<char>(format, expected) >= 0;
}

bool CheckFormatTemplate(std::wstring_view format, std::string_view expected) {
  return CheckTemplate<wchar_t>(format, expected) >= 0;
}

bool CheckFormatTemplateExactly(std::string_view format, std::string_view expected) {
  return CheckTemplate<char>(format, expected) == static_cast<int>(expected.size());
}

bool CheckFormatTemplateExactly(std::wstring_view format, std::string_view expected) {
  return CheckTemplate<wchar_t>(format, expected) == static_cast<int>(expected.size());
}

}  // namespace kvx
