// Narrow and wide strings with the operations the library uses.
//
// CStringA holds bytes: raw printer data and command texts (embedded zero
// bytes are kept). CStringW holds wide text; on Linux a wchar_t is a whole
// code point, so a character above U+FFFF is one element. Conversions between
// the two are UTF-8 both ways (the RIP's narrow texts are UTF-8 here).
//
// Format follows printf, with the Windows meaning of %s in wide formats:
// in CStringW::Format "%s" takes a const wchar_t* and "%S" a const char*;
// in CStringA::Format "%s" takes a const char* and "%S" a const wchar_t*.
// A CString passed to Format must be passed as GetString().
#pragma once

#include <cstdarg>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kvx::detail {
template <class Ch>
struct OtherChar;
template <>
struct OtherChar<char> {
  using type = wchar_t;
};
template <>
struct OtherChar<wchar_t> {
  using type = char;
};
}  // namespace kvx::detail

template <class Ch>
class CStringT {
 public:
  using XCHAR = Ch;
  using YCHAR = typename kvx::detail::OtherChar<Ch>::type;
  using StdString = std::basic_string<Ch>;

  CStringT() = default;
  CStringT(const Ch* text) : s_(text ? text : EmptyLiteral()) {}  // NOLINT
  CStringT(const Ch* text, int length) : s_(text, text && length > 0 ? static_cast<size_t>(length) : 0) {}
  CStringT(Ch ch, int repeat = 1) : s_(static_cast<size_t>(repeat > 0 ? repeat : 0), ch) {}  // NOLINT
  CStringT(const StdString& s) : s_(s) {}  // NOLINT
  CStringT(StdString&& s) : s_(std::move(s)) {}  // NOLINT
  // Conversion from the other width (UTF-8 <-> wide).
  CStringT(const YCHAR* text);  // NOLINT
  CStringT(const CStringT<YCHAR>& other);  // NOLINT

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  const Ch* GetString() const { return s_.c_str(); }
  operator const Ch*() const { return s_.c_str(); }  // NOLINT
  Ch GetAt(int i) const { return s_.at(static_cast<size_t>(i)); }
  Ch operator[](int i) const { return s_.at(static_cast<size_t>(i)); }
  void SetAt(int i, Ch ch) { s_.at(static_cast<size_t>(i)) = ch; }

  const StdString& str() const { return s_; }
  StdString& str() { return s_; }
  std::basic_string_view<Ch> view() const { return s_; }

  CStringT& operator=(const Ch* text) {
    s_ = text ? text : EmptyLiteral();
    return *this;
  }
  CStringT& operator=(Ch ch) {
    s_.assign(1, ch);
    return *this;
  }
  CStringT& operator+=(const CStringT& other) {
    s_ += other.s_;
    return *this;
  }
  CStringT& operator+=(const Ch* text) {
    if (text) s_ += text;
    return *this;
  }
  CStringT& operator+=(Ch ch) {
    s_ += ch;
    return *this;
  }
  void Append(const Ch* data, int length) {
    if (data && length > 0) s_.append(data, static_cast<size_t>(length));
  }
  void AppendChar(Ch ch) { s_ += ch; }

  friend CStringT operator+(const CStringT& a, const CStringT& b) { return CStringT(a.s_ + b.s_); }
  friend CStringT operator+(const CStringT& a, const Ch* b) { return CStringT(a.s_ + (b ? b : EmptyLiteral())); }
  friend CStringT operator+(const Ch* a, const CStringT& b) { return CStringT((a ? a : EmptyLiteral()) + b.s_); }
  friend CStringT operator+(const CStringT& a, Ch b) { return CStringT(a.s_ + b); }

  friend bool operator==(const CStringT& a, const CStringT& b) { return a.s_ == b.s_; }
  friend bool operator==(const CStringT& a, const Ch* b) { return a.s_ == (b ? b : EmptyLiteral()); }
  friend bool operator==(const Ch* a, const CStringT& b) { return b == a; }
  friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
  friend bool operator!=(const CStringT& a, const Ch* b) { return !(a == b); }
  friend bool operator!=(const Ch* a, const CStringT& b) { return !(b == a); }
  friend bool operator<(const CStringT& a, const CStringT& b) { return a.s_ < b.s_; }

  int Compare(const Ch* other) const;
  int CompareNoCase(const Ch* other) const;

  // Position of the first occurrence at or after start, or -1.
  int Find(Ch ch, int start = 0) const;
  int Find(const Ch* sub, int start = 0) const;
  int ReverseFind(Ch ch) const;
  // Replaces every occurrence; returns how many were replaced.
  int Replace(const Ch* from, const Ch* to);
  int Replace(Ch from, Ch to);
  int Remove(Ch ch);
  int Insert(int index, const Ch* text);
  int Delete(int index, int count = 1);

  CStringT Mid(int first) const;
  CStringT Mid(int first, int count) const;
  CStringT Left(int count) const;
  CStringT Right(int count) const;
  // Up to the first character of set / the first not in set.
  CStringT SpanIncluding(const Ch* set) const;
  CStringT SpanExcluding(const Ch* set) const;

  CStringT& MakeUpper();
  CStringT& MakeLower();
  CStringT& Trim();
  CStringT& TrimLeft();
  CStringT& TrimRight();
  CStringT& Trim(const Ch* chars);
  CStringT& TrimLeft(const Ch* chars);
  CStringT& TrimRight(const Ch* chars);

  // Tokenize as MFC: returns the next token after start and advances start
  // past it; returns empty and sets start to -1 when no token is left.
  CStringT Tokenize(const Ch* delimiters, int& start) const;

  // printf-style formatting; see the header comment for %s and %S.
  void Format(const Ch* format, ...);
  void AppendFormat(const Ch* format, ...);
  void FormatV(const Ch* format, va_list args);
  void AppendFormatV(const Ch* format, va_list args);

 private:
  static const Ch* EmptyLiteral();
  StdString s_;
};

using CStringA = CStringT<char>;
using CStringW = CStringT<wchar_t>;
using CString = CStringW;

extern template class CStringT<char>;
extern template class CStringT<wchar_t>;

// Writes the text as UTF-8 (for logs and test messages).
std::ostream& operator<<(std::ostream& out, const CStringW& text);

namespace kvx {
// UTF-8 <-> wide text. Malformed UTF-8 becomes U+FFFD; a UTF-16 surrogate
// pair found in wide text is combined into one code point on the way to
// UTF-8, and a lone surrogate becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
}  // namespace kvx
