// A printf engine that walks the format itself and formats one conversion at
// a time. Numbers go through the C library's snprintf, so their flags, width
// and precision behave exactly as in printf, always in the C locale: printer
// commands, journals and page texts carry a decimal point whatever locale the
// host process has set. Strings and characters are
// handled here, because the C library would convert between widths with the
// locale's multibyte encoding (and fail on non-ASCII text in the "C" locale),
// while this library's narrow texts are always UTF-8.
#include "platform/PrintfFormatter.h"

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/FormatLimits.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <locale.h>

namespace kvx::detail {
namespace {

enum class Length { kNone, kChar, kShort, kLong, kLongLong, kLongDouble, kIntMax, kSize, kPtrDiff, kWide };

struct Conversion {
  std::string flags;
  int width = -1;      // -1: none
  int precision = -1;  // -1: none
  Length length = Length::kNone;
  bool leftAlign = false;
};

template <class Ch>
bool IsDigit(Ch c) {
  return c >= Ch('0') && c <= Ch('9');
}

// Reads a decimal number, saturating at INT_MAX.
template <class Ch>
int ReadNumber(const Ch*& p) {
  long long value = 0;
  while (IsDigit(*p)) {
    value = value * 10 + (*p - Ch('0'));
    if (value > INT_MAX) value = INT_MAX;
    ++p;
  }
  return static_cast<int>(value);
}

// A width or precision as the formatter uses it: at most kMaxFormatField.
int Bounded(int value) { return value > kMaxFormatField ? kMaxFormatField : value; }

template <class Ch>
Length ReadLength(const Ch*& p) {
  switch (*p) {
    case Ch('h'):
      ++p;
      if (*p == Ch('h')) {
        ++p;
        return Length::kChar;
      }
      return Length::kShort;
    case Ch('l'):
      ++p;
      if (*p == Ch('l')) {
        ++p;
        return Length::kLongLong;
      }
      return Length::kLong;
    case Ch('q'):
      ++p;
      return Length::kLongLong;
    case Ch('L'):
      ++p;
      return Length::kLongDouble;
    case Ch('j'):
      ++p;
      return Length::kIntMax;
    case Ch('z'):
      ++p;
      return Length::kSize;
    case Ch('t'):
      ++p;
      return Length::kPtrDiff;
    case Ch('w'):
      ++p;
      return Length::kWide;
    case Ch('I'):
      if (p[1] == Ch('6') && p[2] == Ch('4')) {
        p += 3;
        return Length::kLongLong;
      }
      if (p[1] == Ch('3') && p[2] == Ch('2')) {
        p += 3;
        return Length::kNone;
      }
      ++p;
      return Length::kSize;
    default:
      return Length::kNone;
  }
}

// The "C" locale for numbers, made once; null only if the C library cannot
// make it, in which case the thread's locale stays in use.
locale_t NumericCLocale() {
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Puts the calling thread into the C locale for its lifetime. uselocale acts
// on this thread only, so other threads of the host keep their locale.
class ScopedCLocale {
 public:
  ScopedCLocale() : previous_(NumericCLocale() ? ::uselocale(NumericCLocale()) : static_cast<locale_t>(nullptr)) {}
  ~ScopedCLocale() {
    if (previous_) ::uselocale(previous_);
  }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t previous_;
};

// Formats a single number conversion with snprintf. pattern holds the flags,
// "*" / ".*" placeholders for width and precision, the length and the
// conversion letter.
template <class T>
std::string FormatNumber(const std::string& pattern, const Conversion& conv, T value) {
  const ScopedCLocale cLocale;
  char small[128];
  auto print = [&](char* buffer, size_t size) {
    if (conv.width >= 0 && conv.precision >= 0) {
      return std::snprintf(buffer, size, pattern.c_str(), conv.width, conv.precision, value);
    }
    if (conv.width >= 0) return std::snprintf(buffer, size, pattern.c_str(), conv.width, value);
    if (conv.precision >= 0) return std::snprintf(buffer, size, pattern.c_str(), conv.precision, value);
    return std::snprintf(buffer, size, pattern.c_str(), value);
  };
  const int needed = print(small, sizeof small);
  if (needed < 0) return std::string();
  if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
  std::string big(static_cast<size_t>(needed) + 1, '\0');
  const int written = print(big.data(), big.size());
  big.resize(written < 0 ? 0 : static_cast<size_t>(written));
  return big;
}

std::string NumberSpec(const Conversion& conv, const char* length, char letter) {
  std::string pattern = "%";
  pattern += conv.flags;
  if (conv.width >= 0) pattern += '*';
  if (conv.precision >= 0) pattern += ".*";
  pattern += length;
  pattern += letter;
  return pattern;
}

void AppendConverted(std::string& out, const std::string& narrow) { out += narrow; }
void AppendConverted(std::wstring& out, const std::string& narrow) {
  for (char c : narrow) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      out += Utf8ToWide(narrow);
      return;
    }
  }
  for (char c : narrow) out += static_cast<wchar_t>(c);
}

template <class Ch>
void AppendPadded(std::basic_string<Ch>& out, std::basic_string_view<Ch> text, const Conversion& conv) {
  const size_t width = conv.width > 0 ? static_cast<size_t>(conv.width) : 0;
  const size_t pad = width > text.size() ? width - text.size() : 0;
  if (!conv.leftAlign) out.append(pad, Ch(' '));
  out.append(text);
  if (conv.leftAlign) out.append(pad, Ch(' '));
}

// Cuts UTF-8 text to at most limit bytes without splitting a character.
void CutText(std::string& text, size_t limit) {
  if (text.size() <= limit) return;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}
void CutText(std::wstring& text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
}

template <class Ch>
std::basic_string<Ch> FromNarrow(const char* text, int precision) {
  if constexpr (sizeof(Ch) == 1) {
    const size_t length = precision >= 0 ? ::strnlen(text, static_cast<size_t>(precision)) : std::strlen(text);
    return std::string(text, length);
  } else {
    std::wstring wide = Utf8ToWide(text);
    if (precision >= 0) CutText(wide, static_cast<size_t>(precision));
    return wide;
  }
}

template <class Ch>
std::basic_string<Ch> FromWide(const wchar_t* text, int precision) {
  if constexpr (sizeof(Ch) == 1) {
    std::string narrow = WideToUtf8(text);
    if (precision >= 0) CutText(narrow, static_cast<size_t>(precision));
    return narrow;
  } else {
    const size_t length = precision >= 0 ? ::wcsnlen(text, static_cast<size_t>(precision)) : std::wcslen(text);
    return std::wstring(text, length);
  }
}

template <class Ch>
std::basic_string<Ch> NullText(int precision) {
  static constexpr Ch kNull[] = {Ch('('), Ch('n'), Ch('u'), Ch('l'), Ch('l'), Ch(')'), Ch(0)};
  std::basic_string<Ch> text(kNull);
  if (precision >= 0 && static_cast<size_t>(precision) < text.size()) text.clear();
  return text;
}

// Whether a string or character conversion takes a wide argument: h forces
// narrow, l and w force wide, otherwise the lowercase letter takes the
// format's own width and the uppercase letter the other one.
template <class Ch>
bool TakesWide(Length length, bool upperCase) {
  if (length == Length::kShort) return false;
  if (length == Length::kLong || length == Length::kWide) return true;
  const bool ownIsWide = sizeof(Ch) != 1;
  return upperCase ? !ownIsWide : ownIsWide;
}

template <class Ch>
void AppendSigned(std::basic_string<Ch>& out, const Conversion& conv, char letter, va_list* args) {
  long long value = 0;
  switch (conv.length) {
    case Length::kChar: value = static_cast<signed char>(va_arg(*args, int)); break;
    case Length::kShort: value = static_cast<short>(va_arg(*args, int)); break;
    case Length::kLong: value = va_arg(*args, long); break;
    case Length::kLongLong: value = va_arg(*args, long long); break;
    case Length::kIntMax: value = static_cast<long long>(va_arg(*args, intmax_t)); break;
    case Length::kSize: value = static_cast<long long>(va_arg(*args, ptrdiff_t)); break;
    case Length::kPtrDiff: value = static_cast<long long>(va_arg(*args, ptrdiff_t)); break;
    default: value = va_arg(*args, int); break;
  }
  AppendConverted(out, FormatNumber(NumberSpec(conv, "ll", letter), conv, value));
}

template <class Ch>
void AppendUnsigned(std::basic_string<Ch>& out, const Conversion& conv, char letter, va_list* args) {
  unsigned long long value = 0;
  switch (conv.length) {
    case Length::kChar: value = static_cast<unsigned char>(va_arg(*args, unsigned int)); break;
    case Length::kShort: value = static_cast<unsigned short>(va_arg(*args, unsigned int)); break;
    case Length::kLong: value = va_arg(*args, unsigned long); break;
    case Length::kLongLong: value = va_arg(*args, unsigned long long); break;
    case Length::kIntMax: value = static_cast<unsigned long long>(va_arg(*args, uintmax_t)); break;
    case Length::kSize: value = static_cast<unsigned long long>(va_arg(*args, size_t)); break;
    case Length::kPtrDiff: value = static_cast<unsigned long long>(va_arg(*args, size_t)); break;
    default: value = va_arg(*args, unsigned int); break;
  }
  AppendConverted(out, FormatNumber(NumberSpec(conv, "ll", letter), conv, value));
}

template <class Ch>
void AppendFloating(std::basic_string<Ch>& out, const Conversion& conv, char letter, va_list* args) {
  if (conv.length == Length::kLongDouble) {
    const long double value = va_arg(*args, long double);
    AppendConverted(out, FormatNumber(NumberSpec(conv, "L", letter), conv, value));
  } else {
    const double value = va_arg(*args, double);
    AppendConverted(out, FormatNumber(NumberSpec(conv, "", letter), conv, value));
  }
}

template <class Ch>
void AppendString(std::basic_string<Ch>& out, const Conversion& conv, bool upperCase, va_list* args) {
  std::basic_string<Ch> text;
  if (TakesWide<Ch>(conv.length, upperCase)) {
    const wchar_t* arg = va_arg(*args, const wchar_t*);
    text = arg ? FromWide<Ch>(arg, conv.precision) : NullText<Ch>(conv.precision);
  } else {
    const char* arg = va_arg(*args, const char*);
    text = arg ? FromNarrow<Ch>(arg, conv.precision) : NullText<Ch>(conv.precision);
  }
  AppendPadded<Ch>(out, text, conv);
}

template <class Ch>
void AppendCharacter(std::basic_string<Ch>& out, const Conversion& conv, bool upperCase, va_list* args) {
  std::basic_string<Ch> text;
  if (TakesWide<Ch>(conv.length, upperCase)) {
    const auto arg = static_cast<wchar_t>(va_arg(*args, wint_t));
    if constexpr (sizeof(Ch) == 1) {
      text = WideToUtf8(std::wstring_view(&arg, 1));
    } else {
      text.assign(1, arg);
    }
  } else {
    const auto arg = static_cast<char>(va_arg(*args, int));
    if constexpr (sizeof(Ch) == 1) {
      text.assign(1, arg);
    } else {
      text = Utf8ToWide(std::string_view(&arg, 1));
    }
  }
  AppendPadded<Ch>(out, text, conv);
}

template <class Ch>
void AppendPrintfT(std::basic_string<Ch>& out, const Ch* format, va_list* args) {
  if (!format) return;
  const Ch* p = format;
  while (*p) {
    if (*p != Ch('%')) {
      const Ch* run = p;
      while (*p && *p != Ch('%')) ++p;
      out.append(run, static_cast<size_t>(p - run));
      continue;
    }
    const Ch* specStart = p++;
    if (*p == Ch('%')) {
      out += Ch('%');
      ++p;
      continue;
    }
    Conversion conv;
    for (;; ++p) {
      const Ch c = *p;
      if (c == Ch('-')) {
        conv.leftAlign = true;
      } else if (c != Ch('+') && c != Ch(' ') && c != Ch('#') && c != Ch('0') && c != Ch('\'')) {
        break;
      }
      conv.flags += static_cast<char>(c);
    }
    if (*p == Ch('*')) {
      ++p;
      const int width = va_arg(*args, int);
      if (width < 0) {
        // A negative width argument means left alignment.
        conv.leftAlign = true;
        conv.flags += '-';
        conv.width = Bounded(width == INT_MIN ? INT_MAX : -width);
      } else {
        conv.width = Bounded(width);
      }
    } else if (IsDigit(*p)) {
      conv.width = Bounded(ReadNumber(p));
    }
    if (*p == Ch('.')) {
      ++p;
      if (*p == Ch('*')) {
        ++p;
        const int precision = va_arg(*args, int);
        conv.precision = precision < 0 ? -1 : precision;
      } else {
        conv.precision = ReadNumber(p);
      }
    }
    conv.length = ReadLength(p);
    const Ch letter = *p;
    // A string's precision only shortens it; a number's adds digits.
    if (letter != Ch('s') && letter != Ch('S')) conv.precision = Bounded(conv.precision);
    if (letter == Ch(0)) {
      out.append(specStart, static_cast<size_t>(p - specStart));
      break;
    }
    ++p;
    switch (letter) {
      case Ch('d'):
      case Ch('i'):
        AppendSigned(out, conv, static_cast<char>(letter), args);
        break;
      case Ch('u'):
      case Ch('o'):
      case Ch('x'):
      case Ch('X'):
        AppendUnsigned(out, conv, static_cast<char>(letter), args);
        break;
      case Ch('e'):
      case Ch('E'):
      case Ch('f'):
      case Ch('F'):
      case Ch('g'):
      case Ch('G'):
      case Ch('a'):
      case Ch('A'):
        AppendFloating(out, conv, static_cast<char>(letter), args);
        break;
      case Ch('p'): {
        const void* value = va_arg(*args, void*);
        AppendConverted(out, FormatNumber(NumberSpec(conv, "", 'p'), conv, value));
        break;
      }
      case Ch('s'):
      case Ch('S'):
        AppendString(out, conv, letter == Ch('S'), args);
        break;
      case Ch('c'):
      case Ch('C'):
        AppendCharacter(out, conv, letter == Ch('C'), args);
        break;
      case Ch('n'):
        // Writing through a pointer taken from the argument list is never
        // needed here and is dangerous with a damaged format; skip it.
        (void)va_arg(*args, void*);
        break;
      default:
        out.append(specStart, static_cast<size_t>(p - specStart));
        break;
    }
  }
}

}  // namespace

void AppendPrintf(std::string& out, const char* format, va_list* args) { AppendPrintfT(out, format, args); }
void AppendPrintf(std::wstring& out, const wchar_t* format, va_list* args) { AppendPrintfT(out, format, args); }

}  // namespace kvx::detail
