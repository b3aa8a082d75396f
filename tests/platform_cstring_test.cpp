// CStringA / CStringW: the operations library code relies on, with the
// arguments that go wrong in practice (positions outside the string, empty
// patterns, format conversions across widths).
#include <gtest/gtest.h>
#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/FormatLimits.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(CStringTest, PositionsOutsideTheStringAreClamped) {
  const CStringW s(L"Hello");
  // A negative start moves to 0 without shortening the count, so Mid(-2, 2) is "He". A negative
  // count gives an empty result, and INT_MAX for both stays empty instead of overflowing start +
  // count.
  EXPECT_EQ(s.Mid(-3), L"Hello");
  EXPECT_EQ(s.Mid(7), L"");
  EXPECT_EQ(s.Mid(2, -1), L"");
  EXPECT_EQ(s.Mid(3, 100), L"lo");
  EXPECT_EQ(s.Mid(-2, 2), L"He");
  EXPECT_EQ(s.Mid(INT_MAX, INT_MAX), L"");
  EXPECT_EQ(s.Mid(1, INT_MAX), L"ello");
  EXPECT_EQ(s.Left(-1), L"");
  EXPECT_EQ(s.Left(99), L"Hello");
  EXPECT_EQ(s.Right(2), L"lo");
  EXPECT_EQ(s.Right(99), L"Hello");
  EXPECT_EQ(s.Right(-4), L"");

  // A start below 0 counts as 0, and a start past the end finds nothing. An empty pattern matches
  // at the start itself, even at the length 5, while a null pattern returns -1.
  EXPECT_EQ(s.Find(L'l'), 2);
  EXPECT_EQ(s.Find(L'l', 3), 3);
  EXPECT_EQ(s.Find(L'l', 4), -1);
  EXPECT_EQ(s.Find(L'H', -5), 0);
  EXPECT_EQ(s.Find(L'o', 50), -1);
  EXPECT_EQ(s.Find(L"lo", 1), 3);
  EXPECT_EQ(s.Find(L"", 5), 5);
  EXPECT_EQ(s.Find(L"x", 6), -1);
  EXPECT_EQ(s.Find(static_cast<const wchar_t*>(nullptr)), -1);
  EXPECT_EQ(s.ReverseFind(L'l'), 3);
  EXPECT_EQ(s.ReverseFind(L'z'), -1);

  CStringW t(L"abc");
  // Insert clamps the index into 0..length and returns the new length: -4 puts "<" first and 100
  // appends ">".
  EXPECT_EQ(t.Insert(-4, L"<"), 4);
  EXPECT_EQ(t.Insert(100, L">"), 5);
  EXPECT_EQ(t, L"<abc>");
  // Delete returns the new length. A negative start removes from 0, and a count past the end stops
  // there. A start past the end or a negative count changes nothing.
  EXPECT_EQ(t.Delete(-1, 1), 4);
  EXPECT_EQ(t.Delete(3, 100), 3);
  EXPECT_EQ(t.Delete(10, 1), 3);
  EXPECT_EQ(t.Delete(0, -2), 3);
  EXPECT_EQ(t, L"abc");
  // GetAt checks its index and throws at 3 instead of reading the terminator.
  EXPECT_THROW(t.GetAt(3), std::out_of_range);
}

TEST(CStringTest, ReplaceCountsAndDoesNotRescanItsOutput) {
  struct Case {
    const wchar_t* text;
    const wchar_t* from;
    const wchar_t* to;
    const wchar_t* result;
    int count;
  };
  // Matches are taken left to right without overlap, and the inserted text is never searched
  // again. "aaa" holds one "aa", and "a"→"aa" stops after 2. An empty or null pattern changes
  // nothing, and a null replacement deletes.
  const Case cases[] = {
      {L"a.b.c", L".", L"::", L"a::b::c", 2},
      {L"aaa", L"aa", L"b", L"ba", 1},
      {L"aa", L"a", L"aa", L"aaaa", 2},
      {L"abc", L"", L"x", L"abc", 0},
      {L"abc", nullptr, L"x", L"abc", 0},
      {L"abc", L"b", nullptr, L"ac", 1},
      {L"abc", L"zz", L"x", L"abc", 0},
  };
  for (const Case& c : cases) {
    CStringW s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
    EXPECT_EQ(s, c.result) << c.text;
  }
  CStringA bytes("a-b-c");
  EXPECT_EQ(bytes.Replace('-', '+'), 2);
  EXPECT_EQ(bytes.Remove('+'), 2);
  EXPECT_EQ(bytes, "abc");
}

std::vector<std::wstring> AllTokens(const CStringW& text, const wchar_t* delimiters) {
  std::vector<std::wstring> tokens;
  int start = 0;
  // The guard stops after 100 rounds, so a Tokenize that never sets start to -1 fails the test
  // instead of hanging.
  for (int guard = 0; guard < 100; ++guard) {
    CStringW token = text.Tokenize(delimiters, start);
    // Tokenize marks the end by setting start to -1 and returning an empty token, which must not
    // be collected.
    if (start == -1) {
      EXPECT_TRUE(token.IsEmpty());
      return tokens;
    }
    tokens.push_back(token.str());
  }
  ADD_FAILURE() << "Tokenize never ended";
  return tokens;
}

TEST(CStringTest, TokenizeSkipsEmptyFieldsAndEnds) {
  using Tokens = std::vector<std::wstring>;
  EXPECT_EQ(AllTokens(L"a,,b;c", L",;"), (Tokens{L"a", L"b", L"c"}));
  EXPECT_EQ(AllTokens(L";;lead and trail;;", L";"), (Tokens{L"lead and trail"}));
  EXPECT_EQ(AllTokens(L",,,", L","), Tokens{});
  EXPECT_EQ(AllTokens(L"", L","), Tokens{});
  // Empty or null delimiters return the whole text as one token.
  EXPECT_EQ(AllTokens(L"whole", L""), (Tokens{L"whole"}));
  EXPECT_EQ(AllTokens(L"whole", nullptr), (Tokens{L"whole"}));

  // A start outside the string ends at once with start -1.
  int start = -3;
  EXPECT_TRUE(CStringW(L"abc").Tokenize(L",", start).IsEmpty());
  EXPECT_EQ(start, -1);
  start = 50;
  EXPECT_TRUE(CStringW(L"abc").Tokenize(L",", start).IsEmpty());
  EXPECT_EQ(start, -1);
}

TEST(CStringTest, TrimSpanAndCase) {
  CStringW s(L" \t x y \r\n");
  // With no argument, Trim removes spaces, tabs, CR and LF at both ends only.
  EXPECT_EQ(s.Trim(), L"x y");
  CStringW dots(L"..a.b..");
  EXPECT_EQ(dots.Trim(L"."), L"a.b");
  // SpanIncluding keeps the leading run of listed characters and SpanExcluding the run before the
  // first listed one. A null set keeps everything.
  EXPECT_EQ(CStringW(L"12ab3").SpanIncluding(L"0123456789"), L"12");
  EXPECT_EQ(CStringW(L"key=value").SpanExcluding(L"=:"), L"key");
  EXPECT_EQ(CStringW(L"abc").SpanExcluding(nullptr), L"abc");

  // Narrow strings are UTF-8: only ASCII letters change case.
  CStringA utf8("stra\xC3\x9F" "e");
  EXPECT_EQ(utf8.MakeUpper(), "STRA\xC3\x9F" "E");
  // Wide strings change case beyond ASCII.
  EXPECT_EQ(CStringW(L"\x00E4x").MakeUpper(), L"\x00C4X");
  EXPECT_EQ(CStringW(L"Abc").CompareNoCase(L"aBC"), 0);
  EXPECT_LT(CStringW(L"abc").CompareNoCase(L"ABD"), 0);
  // With equal prefixes, the longer string compares greater.
  EXPECT_GT(CStringA("abcd").CompareNoCase("ABC"), 0);
  EXPECT_LT(CStringA("abc").Compare("abd"), 0);
  EXPECT_EQ(CStringA("abc").Compare("abc"), 0);
}

TEST(CStringTest, NarrowStringsKeepZeroBytes) {
  // The counted constructor and Append take zero bytes as data: 4 + 2 + 1 = 7.
  CStringA data("AB\0C", 4);
  data.Append("\0\xFF", 2);
  data += CStringA("\0", 1);
  EXPECT_EQ(data.GetLength(), 7);
  EXPECT_EQ(data.str(), std::string("AB\0C\0\xFF\0", 7));
}

TEST(CStringFormatTest, WideFormatUsesWindowsMeaningOfS) {
  struct Case {
    const wchar_t* expected;
    CStringW actual;
  };
  auto format = [](const wchar_t* f, auto... args) {
    CStringW s;
    s.Format(f, args...);
    return s;
  };
  const Case cases[] = {
      {L"wide \x00E4\x1F600", format(L"wide %s", L"\x00E4\x1F600")},
      {L"narrow \x00E4", format(L"narrow %S", "\xC3\xA4")},
      {L"forced %hs and %ls: n w", format(L"forced %%hs and %%ls: %hs %ls", "n", L"w")},
      {L"[   ab][ab   ][a]", format(L"[%5s][%-5s][%.1s]", L"ab", L"ab", L"ab")},
      {L"[  \x00E4]", format(L"[%3S]", "\xC3\xA4")},
      {L"-42 0042 2a 3.14 1.50e+00", format(L"%d %04u %x %.2f %.2e", -42, 42u, 42, 3.14159, 1.5)},
      {L"12345678901234 -9", format(L"%I64d %lld", 12345678901234LL, -9LL)},
      {L"[  7][7  ]", format(L"[%*d][%-*d]", 3, 7, 3, 7)},
      {L"\x00E4 x", format(L"%c %C", L'\x00E4', 'x')},
      {L"(null)", format(L"%s", static_cast<const wchar_t*>(nullptr))},
      {L"100%", format(L"%d%%", 100)},
      {L"bad %y stays", format(L"bad %y stays")},
      {L"%", format(L"%")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(CStringFormatTest, NarrowFormatTakesWideWithCapitalS) {
  CStringA s;
  // A narrow format writes wide arguments as UTF-8.
  s.Format("%s|%S|%C|%d", "raw", L"\x00E4", L'\x20AC', 7);
  EXPECT_EQ(s.str(), "raw|\xC3\xA4|\xE2\x82\xAC|7");
  // Precision counts bytes and never splits a UTF-8 character.
  s.Format("[%.2S]", L"\x00E4\x00E4");
  EXPECT_EQ(s.str(), "[\xC3\xA4]");
  s.Format("[%.3s]", "abcdef");
  EXPECT_EQ(s.str(), "[abc]");
  s.Format("\\%03o\\%03o", 27 & 0xFF, 255);
  EXPECT_EQ(s.str(), "\\033\\377");
}

TEST(CStringFormatTest, LongOutputIsNotTruncated) {
  const std::wstring longText(5000, L'x');
  CStringW s;
  s.Format(L"<%s>%08d<%s>", longText.c_str(), 12, longText.c_str());
  // 5000 + 5000 characters, 8 digits and four brackets make 10012. Position 5001 is the ">" after
  // "<" and 5000 x's.
  EXPECT_EQ(s.GetLength(), 5000 + 5000 + 8 + 4);
  EXPECT_EQ(s.Mid(5001, 10), L">00000012<");
  s.Format(L"%300.100f", 1.0);
  EXPECT_EQ(s.GetLength(), 300);

  CStringA a;
  a.Format("%s", std::string(100000, 'y').c_str());
  EXPECT_EQ(a.GetLength(), 100000);
}

// A width or precision beyond the bound counts as the bound, so no format
// makes one call allocate more than its texts and that many characters per
// conversion; a string's precision still only shortens.
TEST(CStringFormatTest, WidthAndNumberPrecisionAreBounded) {
  const int bound = kvx::kMaxFormatField;
  CStringA a;
  // A width too large for int still counts as the bound instead of overflowing.
  a.Format("%8888888888888888888888888s", "x");
  EXPECT_EQ(a.GetLength(), bound);
  // Left-justified: "7", spaces up to the bound, then "|".
  a.Format("%-888888888d|", 7);
  EXPECT_EQ(a.GetLength(), bound + 1);
  EXPECT_EQ(a.Left(2), "7 ");
  a.Format("%*s", 2000000000, "");
  EXPECT_EQ(a.GetLength(), bound);
  // A negative * width left-justifies with its magnitude, which the bound also caps.
  a.Format("%*s", -2000000000, "");
  EXPECT_EQ(a.GetLength(), bound);
  a.Format("%.99999f", 1.0);
  // "1." followed by as many digits as the bound.
  EXPECT_EQ(a.GetLength(), 2 + bound);
  a.Format("%.99999s", std::string(bound * 3, 'y').c_str());
  EXPECT_EQ(a.GetLength(), bound * 3);
  CStringW w;
  w.Format(L"%8888888888888888888888888s%99999999c", L"x", L'y');
  EXPECT_EQ(w.GetLength(), 2 * bound);
  w.Format(L"%512d", 1);
  EXPECT_EQ(w.GetLength(), bound);
}

TEST(CStringFormatTest, FormatMayUseItsOwnTextAndAppendFormatAppends) {
  CStringW s(L"abc");
  // Both arguments point into s's own buffer, yet the result is built from their old text.
  s.Format(L"%s-%s", s.GetString(), s.GetString());
  EXPECT_EQ(s, L"abc-abc");
  s.AppendFormat(L"/%d", 5);
  EXPECT_EQ(s, L"abc-abc/5");
}

}  // namespace
