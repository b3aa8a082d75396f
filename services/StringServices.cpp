// String, number and hexadecimal helpers.

#include <kvxspooldata/services/StringServices.h>

#include <arpa/inet.h>
#include <locale.h>
#include <netinet/in.h>
#include <stdlib.h>

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace {

template <class ListT, class StringT>
void SplitInto(const StringT& text, const StringT& separator, ListT* out, int keepEmpty) {
  out->clear();
  const auto whole = text.view();
  if (whole.empty()) return;
  const auto sep = separator.view();
  if (sep.empty()) {
    out->push_back(text);
    return;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t hit = whole.find(sep, start);
    const std::size_t end = hit == decltype(whole)::npos ? whole.size() : hit;
    if (end > start || keepEmpty) out->push_back(StringT(typename StringT::StdString(whole.substr(start, end - start))));
    if (hit == decltype(whole)::npos) break;
    start = hit + sep.size();
  }
}

template <class ListT>
auto ElementAt(const ListT& list, int index) -> typename ListT::value_type {
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  auto it = list.begin();
  std::advance(it, index);
  return *it;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text as ASCII, or false when it holds anything else (numbers and
// addresses are plain ASCII; a wider character can only make them invalid).
bool ToAscii(const wchar_t* text, std::string& ascii) {
  ascii.clear();
  if (!text) return false;
  for (; *text; ++text) {
    if (*text < 0 || *text > 0x7F) return false;
    ascii.push_back(static_cast<char>(*text));
  }
  return true;
}

// Parses the whole text as a decimal int: an optional sign, digits, nothing
// else (no blanks). Fails on overflow.
bool ParseInt(const wchar_t* text, int& value) {
  std::string ascii;
  if (!ToAscii(text, ascii) || ascii.empty()) return false;
  std::size_t first = ascii[0] == '+' ? 1 : 0;
  if (first == 1 && (ascii.size() < 2 || ascii[1] == '-')) return false;
  int parsed = 0;
  const char* begin = ascii.data() + first;
  const char* end = ascii.data() + ascii.size();
  const auto result = std::from_chars(begin, end, parsed, 10);
  if (result.ec != std::errc() || result.ptr != end) return false;
  value = parsed;
  return true;
}

// Parses the whole text as a double in the C locale, whatever the process's
// locale is: an optional sign, decimal or exponent notation, "inf", "nan".
bool ParseDouble(const wchar_t* text, double& value) {
  std::string ascii;
  if (!ToAscii(text, ascii) || ascii.empty()) return false;
  std::size_t first = ascii[0] == '+' ? 1 : 0;
  if (first == 1 && (ascii.size() < 2 || ascii[1] == '-')) return false;
  double parsed = 0;
  const char* begin = ascii.data() + first;
  const char* end = ascii.data() + ascii.size();
  const auto result = std::from_chars(begin, end, parsed, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != end) return false;
  value = parsed;
  return true;
}

}  // namespace

CStringW CStringList::GetAt(int index) const { return ElementAt(*this, index); }

CStringA CStringAList::GetAt(int index) const { return ElementAt(*this, index); }

void Split(const CStringW& text, const CStringW& separators, CStringList* out, int keepEmpty) {
  if (out) SplitInto(text, separators, out, keepEmpty);
}

void Split(const CStringA& text, const CStringA& separators, CStringAList* out, int keepEmpty) {
  if (out) SplitInto(text, separators, out, keepEmpty);
}

int countSubStrings(const CStringW& text, const CStringW& part) {
  const auto whole = text.view();
  const auto sub = part.view();
  if (sub.empty()) return 0;
  int count = 0;
  for (std::size_t at = whole.find(sub); at != std::wstring_view::npos; at = whole.find(sub, at + sub.size())) {
    ++count;
  }
  return count;
}

std::wstring_view TrimBlanks(std::wstring_view text) {
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool HexStringAToBin(const CStringA& hex, std::vector<std::uint8_t>& out) {
  out.clear();
  const auto text = hex.view();
  out.reserve(text.size() / 2);
  std::size_t i = 0;
  for (; i + 1 < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return i == text.size();  // an odd trailing digit is an error
}

void BinToHexStringA(const std::uint8_t* data, std::size_t size, CStringA& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  if (data) {
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
      hex.push_back(kDigits[data[i] >> 4]);
      hex.push_back(kDigits[data[i] & 0x0F]);
    }
  }
  out = CStringA(std::move(hex));
}

int isValidIpAddress(const CStringW& text) {
  std::string ascii;
  // The length check refuses a text with an embedded zero character.
  if (!ToAscii(text.GetString(), ascii) || static_cast<int>(ascii.size()) != text.GetLength()) return 0;
  // inet_pton accepts exactly a dotted quad for IPv4 (no blanks, no short or
  // octal forms) and the standard text forms for IPv6.
  unsigned char buffer[sizeof(struct in6_addr)];
  if (inet_pton(AF_INET, ascii.c_str(), buffer) == 1) return 1;
  if (inet_pton(AF_INET6, ascii.c_str(), buffer) == 1) return 1;
  return 0;
}

CStringW ToString(int value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return CStringW(std::wstring(buffer, result.ptr));
}

CStringW ToString(double value) {
  // The shortest text that reads back to exactly the same double, in the C
  // locale ("0.1", "1.53", "-0.7", "1e+20", "inf", "nan").
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return CStringW(std::wstring(buffer, result.ptr));
}

bool FromString(const wchar_t* text, int& value) { return ParseInt(text, value); }

int IntFromString(const wchar_t* text) {
  int value = 0;
  return ParseInt(text, value) ? value : 0;
}

double DoubleFromString(const wchar_t* text) {
  double value = 0;
  return ParseDouble(text, value) ? value : 0.0;
}

double LeadingDoubleFromString(const char* text) {
  if (!text) return 0.0;
  // strtod_l with a C locale of our own: the same prefix rules as atof, and
  // a decimal point whatever locale the host has set.
  static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (!cLocale) return 0.0;
  return ::strtod_l(text, nullptr, cLocale);
}
