// CStringA / CStringW. Every operation that takes a position or a count
// clamps it to the string, so an index out of range never reaches memory
// outside it (the Windows class asserts in debug builds and is undefined in
// release builds).
#include <kvxspooldata/platform/CString.h>

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cwctype>
#include <ostream>

#include "platform/PrintfFormatter.h"

namespace {

// Narrow strings hold UTF-8 or raw bytes: only ASCII letters change case and
// only ASCII white space is trimmed, so multi-byte characters stay intact.
char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Both narrow helpers shift only the 26 ASCII letters by the fixed distance between cases.
char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Wide strings use the Unicode case mapping and white space of the C.UTF-8
// locale, whatever locale the process has set (the "C" locale knows ASCII
// only). Without C.UTF-8 the process's locale is used.
locale_t UnicodeLocale() {
  // The locale is created once, by the thread-safe initialization of a function-local static, and
  // never freed; a failed newlocale leaves it null.
  static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}
wchar_t ToUpper(wchar_t c) {
  const locale_t locale = UnicodeLocale();
  const wint_t w = static_cast<wint_t>(c);
  // A null locale falls back to the process's own towupper.
  return static_cast<wchar_t>(locale ? ::towupper_l(w, locale) : std::towupper(w));
}
wchar_t ToLower(wchar_t c) {
  const locale_t locale = UnicodeLocale();
  const wint_t w = static_cast<wint_t>(c);
  return static_cast<wchar_t>(locale ? ::towlower_l(w, locale) : std::towlower(w));
}
// Covers space and the five controls tab, line feed, vertical tab, form feed and carriage return.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsSpace(wchar_t c) {
  const locale_t locale = UnicodeLocale();
  const wint_t w = static_cast<wint_t>(c);
  return (locale ? ::iswspace_l(w, locale) : std::iswspace(w)) != 0;
}

// Negative indexes become 0 and large ones the size: -3 gives 0, and 10 on a four-character string
// gives 4.
size_t ClampIndex(int index, size_t size) {
  if (index <= 0) return 0;
  return std::min(static_cast<size_t>(index), size);
}

template <class Ch>
std::basic_string_view<Ch> SafeView(const Ch* text) {
  // A null pointer becomes an empty view, so null arguments act like empty strings.
  return text ? std::basic_string_view<Ch>(text) : std::basic_string_view<Ch>();
}

template <class Ch>
int CompareViews(std::basic_string_view<Ch> a, std::basic_string_view<Ch> b) {
  // The result is reduced to -1, 0 or 1, whatever magnitude compare returns.
  const int result = a.compare(b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace

template <class Ch>
const Ch* CStringT<Ch>::EmptyLiteral() {
  // The array has static storage, so the pointer stays valid for the whole program.
  static const Ch empty[1] = {Ch(0)};
  return empty;
}

template <class Ch>
CStringT<Ch>::CStringT(const YCHAR* text) {
  // A null pointer leaves the string empty.
  if (!text) return;
  if constexpr (sizeof(Ch) == 1) {
    // The string of the other width is converted through UTF-8: wide to UTF-8 for narrow strings,
    // UTF-8 to wide for wide ones.
    s_ = kvx::WideToUtf8(text);
  } else {
    s_ = kvx::Utf8ToWide(text);
  }
}

template <class Ch>
CStringT<Ch>::CStringT(const CStringT<YCHAR>& other) {
  if constexpr (sizeof(Ch) == 1) {
    s_ = kvx::WideToUtf8(other.view());
  } else {
    s_ = kvx::Utf8ToWide(other.view());
  }
}

template <class Ch>
int CStringT<Ch>::Compare(const Ch* other) const {
  return CompareViews<Ch>(s_, SafeView(other));
}

template <class Ch>
int CStringT<Ch>::CompareNoCase(const Ch* other) const {
  const auto b = SafeView(other);
  // Compares the lowercased common prefix first, then the shorter string sorts first: "abc"
  // against "ABCD" gives -1.
  const size_t common = std::min(s_.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const Ch x = ToLower(s_[i]);
    const Ch y = ToLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (s_.size() == b.size()) return 0;
  return s_.size() < b.size() ? -1 : 1;
}

template <class Ch>
int CStringT<Ch>::Find(Ch ch, int start) const {
  if (start < 0) start = 0;
  // A start at or past the end finds nothing.
  if (static_cast<size_t>(start) >= s_.size()) return -1;
  const size_t pos = s_.find(ch, static_cast<size_t>(start));
  return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <class Ch>
int CStringT<Ch>::Find(const Ch* sub, int start) const {
  if (!sub) return -1;
  if (start < 0) start = 0;
  // A start equal to the size is allowed, so an empty substring is found at the end.
  if (static_cast<size_t>(start) > s_.size()) return -1;
  const size_t pos = s_.find(sub, static_cast<size_t>(start));
  return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <class Ch>
int CStringT<Ch>::ReverseFind(Ch ch) const {
  // Searches from the end and returns the last occurrence.
  const size_t pos = s_.rfind(ch);
  return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <class Ch>
int CStringT<Ch>::Replace(const Ch* from, const Ch* to) {
  const auto pattern = SafeView(from);
  // An empty pattern is refused, since it would match at the same position forever.
  if (pattern.empty()) return 0;
  const auto replacement = SafeView(to);
  StdString result;
  int count = 0;
  size_t pos = 0;
  for (;;) {
    // Matches are taken left to right without overlap: replacing "aa" in "aaa" with "b" gives "ba"
    // and a count of 1.
    const size_t hit = s_.find(pattern, pos);
    if (hit == StdString::npos) break;
    result.append(s_, pos, hit - pos);
    result.append(replacement);
    pos = hit + pattern.size();
    ++count;
  }
  // With no hit the string is left exactly as it was.
  if (count == 0) return 0;
  result.append(s_, pos, StdString::npos);
  s_.swap(result);
  return count;
}

template <class Ch>
int CStringT<Ch>::Replace(Ch from, Ch to) {
  int count = 0;
  for (Ch& c : s_) {
    if (c == from) {
      c = to;
      ++count;
    }
  }
  return count;
}

template <class Ch>
int CStringT<Ch>::Remove(Ch ch) {
  const size_t before = s_.size();
  s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
  return static_cast<int>(before - s_.size());
}

template <class Ch>
int CStringT<Ch>::Insert(int index, const Ch* text) {
  // The index is clamped, so an index past the end appends; a null text inserts nothing.
  if (text) s_.insert(ClampIndex(index, s_.size()), text);
  return GetLength();
}

template <class Ch>
int CStringT<Ch>::Delete(int index, int count) {
  const size_t first = ClampIndex(index, s_.size());
  // The count is cut to what remains after the first position, and zero or a negative count
  // deletes nothing.
  if (count > 0) s_.erase(first, std::min(static_cast<size_t>(count), s_.size() - first));
  return GetLength();
}

template <class Ch>
CStringT<Ch> CStringT<Ch>::Mid(int first) const {
  const size_t begin = ClampIndex(first, s_.size());
  return CStringT(s_.substr(begin));
}

template <class Ch>
CStringT<Ch> CStringT<Ch>::Mid(int first, int count) const {
  const size_t begin = ClampIndex(first, s_.size());
  // Zero or a negative count gives an empty string.
  const size_t length = count > 0 ? std::min(static_cast<size_t>(count), s_.size() - begin) : 0;
  return CStringT(s_.substr(begin, length));
}

template <class Ch>
CStringT<Ch> CStringT<Ch>::Left(int count) const {
  return CStringT(s_.substr(0, ClampIndex(count, s_.size())));
}

template <class Ch>
CStringT<Ch> CStringT<Ch>::Right(int count) const {
  const size_t length = ClampIndex(count, s_.size());
  // A count larger than the length returns the whole string; a negative count returns an empty
  // one.
  return CStringT(s_.substr(s_.size() - length));
}

template <class Ch>
CStringT<Ch> CStringT<Ch>::SpanIncluding(const Ch* set) const {
  const auto chars = SafeView(set);
  size_t end = 0;
  while (end < s_.size() && chars.find(s_[end]) != std::basic_string_view<Ch>::npos) ++end;
  return CStringT(s_.substr(0, end));
}

template <class Ch>
CStringT<Ch> CStringT<Ch>::SpanExcluding(const Ch* set) const {
  const auto chars = SafeView(set);
  size_t end = 0;
  while (end < s_.size() && chars.find(s_[end]) == std::basic_string_view<Ch>::npos) ++end;
  return CStringT(s_.substr(0, end));
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::MakeUpper() {
  for (Ch& c : s_) c = ToUpper(c);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::MakeLower() {
  for (Ch& c : s_) c = ToLower(c);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::Trim() {
  return TrimRight().TrimLeft();
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimLeft() {
  size_t begin = 0;
  while (begin < s_.size() && IsSpace(s_[begin])) ++begin;
  s_.erase(0, begin);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimRight() {
  size_t end = s_.size();
  while (end > 0 && IsSpace(s_[end - 1])) --end;
  s_.resize(end);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::Trim(const Ch* chars) {
  return TrimRight(chars).TrimLeft(chars);
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimLeft(const Ch* chars) {
  const auto set = SafeView(chars);
  size_t begin = 0;
  while (begin < s_.size() && set.find(s_[begin]) != std::basic_string_view<Ch>::npos) ++begin;
  s_.erase(0, begin);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimRight(const Ch* chars) {
  const auto set = SafeView(chars);
  size_t end = s_.size();
  while (end > 0 && set.find(s_[end - 1]) != std::basic_string_view<Ch>::npos) --end;
  s_.resize(end);
  return *this;
}

// Skips the delimiters at start, returns the run up to the next delimiter and
// moves start one past that delimiter. With no delimiters the rest of the
// string is one token (start then points to the end, so the following call
// ends the loop instead of returning the same token again).
template <class Ch>
CStringT<Ch> CStringT<Ch>::Tokenize(const Ch* delimiters, int& start) const {
  // A negative start or one at or past the end ends tokenizing: start becomes -1 and the token is
  // empty.
  if (start >= 0 && static_cast<size_t>(start) < s_.size()) {
    const auto set = SafeView(delimiters);
    if (set.empty()) {
      CStringT token(s_.substr(static_cast<size_t>(start)));
      start = GetLength();
      return token;
    }
    // Runs of delimiters are skipped: "a,,b" with "," gives "a" with start 2, then "b" with start
    // 5, then start -1.
    const size_t first = s_.find_first_not_of(set.data(), static_cast<size_t>(start), set.size());
    if (first != StdString::npos) {
      size_t end = s_.find_first_of(set.data(), first, set.size());
      // A last token without a delimiter after it sets start to the size plus one, which the next
      // call treats as the end.
      if (end == StdString::npos) end = s_.size();
      start = static_cast<int>(end) + 1;
      return CStringT(s_.substr(first, end - first));
    }
  }
  // Also reached when only delimiters remain after start.
  start = -1;
  return CStringT();
}

template <class Ch>
void CStringT<Ch>::Format(const Ch* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

template <class Ch>
void CStringT<Ch>::AppendFormat(const Ch* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

// The result is built apart from s_ so that an argument may be this string's
// own text.
template <class Ch>
void CStringT<Ch>::FormatV(const Ch* format, va_list args) {
  StdString result;
  va_list copy;
  // The copy is what gets consumed, so the caller's argument list is not advanced.
  va_copy(copy, args);
  kvx::detail::AppendPrintf(result, format, &copy);
  va_end(copy);
  // Swapped in only once formatting is complete.
  s_.swap(result);
}

template <class Ch>
void CStringT<Ch>::AppendFormatV(const Ch* format, va_list args) {
  StdString result;
  va_list copy;
  va_copy(copy, args);
  kvx::detail::AppendPrintf(result, format, &copy);
  va_end(copy);
  // Appended only after formatting, so an argument may also be this string's own text.
  s_ += result;
}

// Member definitions live in this file, so only narrow and wide strings are instantiated.
template class CStringT<char>;
template class CStringT<wchar_t>;

// Wide text is written to the narrow stream as UTF-8 bytes.
std::ostream& operator<<(std::ostream& out, const CStringW& text) { return out << kvx::WideToUtf8(text.view()); }
