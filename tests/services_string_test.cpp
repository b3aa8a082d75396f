// Split, hexadecimal text, IP addresses, numbers and UTF-8 strings.

#include <kvxspooldata/services/StringServices.h>
#include <kvxspooldata/services/StringU8.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/CommaLocale.h"

namespace {

// Copies list items into std::wstring so gtest can compare and print whole lists.
std::vector<std::wstring> Items(const CStringList& list) {
  std::vector<std::wstring> items;
  for (const CStringW& s : list) items.push_back(s.str());
  return items;
}

// keepEmpty 1 keeps the empty pieces before, between and after separators, and 0 drops them.
struct SplitCase {
  const wchar_t* text;
  const wchar_t* separator;
  int keepEmpty;
  std::vector<std::wstring> items;
};

// An empty text gives no items even with keepEmpty. A separator of several characters matches only
// as a whole, so ", " splits "a, b,c" just once. Matching runs left to right without overlap, so
// "aaa" split by "aa" gives "" then "a". An empty separator leaves the text as one item.
const SplitCase kSplitCases[] = {
    {L"a;b;c", L";", 1, {L"a", L"b", L"c"}},
    {L"a;;b", L";", 1, {L"a", L"", L"b"}},
    {L"a;;b", L";", 0, {L"a", L"b"}},
    {L";a;", L";", 1, {L"", L"a", L""}},
    {L";a;", L";", 0, {L"a"}},
    {L"abc", L";", 1, {L"abc"}},
    {L"", L";", 1, {}},
    {L"a, b,c", L", ", 1, {L"a", L"b,c"}},  // the whole string is the separator
    {L"a<>b<><>c", L"<>", 1, {L"a", L"b", L"", L"c"}},
    {L"aaa", L"aa", 1, {L"", L"a"}},
    {L"a;b", L"", 1, {L"a;b"}},
};

TEST(Split, TableOfCases) {
  for (const SplitCase& c : kSplitCases) {
    CStringList list;
    // The stale entry checks that Split empties the list before filling it.
    list.push_back(L"stale");
    Split(CStringW(c.text), CStringW(c.separator), &list, c.keepEmpty);
    EXPECT_EQ(Items(list), c.items) << "text \"" << CStringA(c.text).str() << "\" separator \""
                                    << CStringA(c.separator).str() << "\" keepEmpty " << c.keepEmpty;
  }
}

TEST(Split, NarrowListAndIndexedAccess) {
  CStringAList list;
  Split(CStringA("RQ|0|255"), CStringA("|"), &list, 1);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(0), "RQ");
  EXPECT_EQ(list.GetAt(2), "255");
  // FindIndex yields a position GetAt accepts while the index is in range, and -1 past the last
  // item.
  EXPECT_EQ(list.GetAt(list.FindIndex(1)), "0");
  EXPECT_EQ(list.FindIndex(3), -1);
  // GetAt outside 0..count-1, including -1, returns an empty string instead of failing.
  EXPECT_TRUE(list.GetAt(3).IsEmpty());
  EXPECT_TRUE(list.GetAt(-1).IsEmpty());
  Split(CStringA("x"), CStringA("|"), nullptr, 1);  // no list: nothing happens
}

// Counting resumes after each match, so "aaaa" holds "aa" twice but "aaa" only once. An empty
// pattern counts as zero.
TEST(CountSubStrings, NonOverlappingOccurrences) {
  EXPECT_EQ(countSubStrings(L"a;b;c", L";"), 2);
  EXPECT_EQ(countSubStrings(L"aaaa", L"aa"), 2);
  EXPECT_EQ(countSubStrings(L"aaa", L"aa"), 1);
  EXPECT_EQ(countSubStrings(L"abc", L"x"), 0);
  EXPECT_EQ(countSubStrings(L"abc", L""), 0);
  EXPECT_EQ(countSubStrings(L"", L"a"), 0);
}

TEST(Hex, BytesToTextAndBack) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x01, 0x7F, 0x80, 0xAB, 0xFF};
  CStringA hex;
  // Upper-case hex, two digits per byte: six bytes give twelve characters.
  BinToHexStringA(bytes.data(), bytes.size(), hex);
  EXPECT_EQ(hex, "00017F80ABFF");
  std::vector<std::uint8_t> back;
  EXPECT_TRUE(HexStringAToBin(hex, back));
  EXPECT_EQ(back, bytes);
  // Parsing also accepts lower-case digits.
  EXPECT_TRUE(HexStringAToBin(CStringA("00017f80abff"), back));
  EXPECT_EQ(back, bytes);
}

TEST(Hex, EmptyInputs) {
  CStringA hex("stale");
  // A null pointer with length 0 yields an empty string and replaces the old contents.
  BinToHexStringA(nullptr, 0, hex);
  EXPECT_TRUE(hex.IsEmpty());
  std::vector<std::uint8_t> back = {1, 2};
  // An empty string is valid input and clears the output vector.
  EXPECT_TRUE(HexStringAToBin(CStringA(""), back));
  EXPECT_TRUE(back.empty());
}

TEST(Hex, BadInputStopsAtTheFaultyPair) {
  struct Case {
    const char* hex;
    std::vector<std::uint8_t> before;
  };
  // On a bad pair the function returns false, and the output holds only the bytes decoded before
  // that pair. A lone trailing digit counts as a bad pair, and "0x" fails at the first pair.
  const Case cases[] = {
      {"0102G3", {0x01, 0x02}},
      {"01 2", {0x01}},
      {"010", {0x01}},      // odd trailing digit
      {"0", {}},
      {"0x10", {}},
      {"12\xC3\xA4", {0x12}},  // non-ASCII
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out = {9, 9, 9};
    EXPECT_FALSE(HexStringAToBin(CStringA(c.hex), out)) << c.hex;
    EXPECT_EQ(out, c.before) << c.hex;
  }
}

// Valid: dotted IPv4 with four decimal parts in 0..255 and no leading zeros, and IPv6 text
// including :: and an IPv4 tail. Refused: blanks around the text, brackets, zone suffixes, host
// names, a second :: and digits outside ASCII.
TEST(IsValidIpAddress, TableOfCases) {
  const struct {
    const wchar_t* text;
    int valid;
  } cases[] = {
      {L"192.168.0.10", 1},
      {L"0.0.0.0", 1},
      {L"255.255.255.255", 1},
      {L"::1", 1},
      {L"fe80::1:2:3:4", 1},
      {L"2001:db8::ff00:42:8329", 1},
      {L"::ffff:192.168.0.1", 1},
      {L"256.1.1.1", 0},
      {L"1.2.3", 0},
      {L"1.2.3.4.5", 0},
      {L"010.1.1.1", 0},
      {L"0x7f.0.0.1", 0},
      {L" 192.168.0.10", 0},
      {L"192.168.0.10 ", 0},
      {L"printer.local", 0},
      {L"USB001", 0},
      {L"", 0},
      {L"1::2::3", 0},
      {L"[::1]", 0},
      {L"fe80::1%eth0", 0},
      {L"192.168.0.\x0661", 0},  // an Arabic-Indic digit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isValidIpAddress(CStringW(c.text)) != 0, c.valid != 0) << CStringA(c.text).str();
  }
  // The nine characters include a null. The check must look at the full length, so the characters
  // after the null make the text invalid.
  EXPECT_EQ(isValidIpAddress(CStringW(std::wstring(L"1.2.3.4\0x", 9))), 0);
}

TEST(Numbers, IntToText) {
  EXPECT_EQ(ToString(0), L"0");
  EXPECT_EQ(ToString(-42), L"-42");
  EXPECT_EQ(ToString(std::numeric_limits<int>::max()), L"2147483647");
  EXPECT_EQ(ToString(std::numeric_limits<int>::min()), L"-2147483648");
}

// ToString writes the shortest text that reads back to the same double, so 0.1 has no trailing
// digits and whole values have no decimal point.
TEST(Numbers, DoubleTextIsShortAndReadsBackExactly) {
  EXPECT_EQ(ToString(0.1), L"0.1");
  EXPECT_EQ(ToString(1.53), L"1.53");
  EXPECT_EQ(ToString(-0.7), L"-0.7");
  EXPECT_EQ(ToString(100.0), L"100");
  EXPECT_EQ(ToString(0.0), L"0");
  const double values[] = {0.1, 1.0 / 3.0, -1.5e-300, 6.02214076e23, 1.53, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(), -0.0};
  for (double v : values) {
    const CStringW text = ToString(v);
    // Every value must read back exactly, including the largest double, the smallest denormal and
    // negative zero, which compares equal to 0.
    EXPECT_EQ(DoubleFromString(text), v) << CStringA(text).str();
  }
  // Infinity and NaN are written in a form DoubleFromString reads back.
  EXPECT_TRUE(std::isinf(DoubleFromString(ToString(std::numeric_limits<double>::infinity()))));
  EXPECT_TRUE(std::isnan(DoubleFromString(ToString(std::numeric_limits<double>::quiet_NaN()))));
}

// FromString succeeds only when the whole text is an optional single sign followed by decimal
// digits within int range. IntFromString returns the same value, or 0 when FromString fails.
TEST(Numbers, TextToIntNeedsTheWholeText) {
  const struct {
    const wchar_t* text;
    bool ok;
    int value;
  } cases[] = {
      {L"0", true, 0},
      {L"42", true, 42},
      {L"-42", true, -42},
      {L"+7", true, 7},
      {L"2147483647", true, 2147483647},
      {L"-2147483648", true, -2147483647 - 1},
      {L"2147483648", false, 0},
      {L"-2147483649", false, 0},
      {L"99999999999999999999", false, 0},
      {L"", false, 0},
      {L"-", false, 0},
      {L"+", false, 0},
      {L"+-1", false, 0},
      {L"12abc", false, 0},
      {L" 12", false, 0},
      {L"12 ", false, 0},
      {L"1.5", false, 0},
      {L"0x10", false, 0},
      {L"\x0661", false, 0},
  };
  for (const auto& c : cases) {
    // The -99 sentinel shows that a failed FromString leaves the output untouched.
    int value = -99;
    EXPECT_EQ(FromString(c.text, value), c.ok) << CStringA(c.text).str();
    EXPECT_EQ(value, c.ok ? c.value : -99) << CStringA(c.text).str();
    EXPECT_EQ(IntFromString(c.text), c.value) << CStringA(c.text).str();
  }
  int value = 5;
  EXPECT_FALSE(FromString(nullptr, value));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(IntFromString(nullptr), 0);
}

// DoubleFromString returns 0.0 unless the whole text is a decimal number in range, so "1e400", a
// comma decimal, a hex float and blanks on either side all give 0.
TEST(Numbers, TextToDoubleNeedsTheWholeText) {
  const struct {
    const wchar_t* text;
    double value;
  } cases[] = {
      {L"1.53", 1.53}, {L"-0.7", -0.7}, {L"+2.5", 2.5}, {L"1e3", 1000.0}, {L".5", 0.5},
      {L"3", 3.0},     {L"1.5x", 0.0},  {L" 1.5", 0.0}, {L"1.5 ", 0.0},   {L"1,5", 0.0},
      {L"", 0.0},      {L"abc", 0.0},   {L"1e400", 0.0}, {L"0x1p3", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DoubleFromString(c.text), c.value) << CStringA(c.text).str();
  }
  EXPECT_EQ(DoubleFromString(nullptr), 0.0);
}

// LeadingDoubleFromString skips leading blanks, reads the longest numeric prefix and ignores the
// rest: "-1e2x" gives -100 and "7,5" gives 7. With no digits it gives 0.
TEST(Numbers, LeadingNumberReadsAsAtofDoesWithADecimalPoint) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"100", 100.0}, {" 90.5mm", 90.5}, {"+2.5", 2.5}, {"-1e2x", -100.0}, {"7,5", 7.0},
      {"", 0.0},      {"mm 5", 0.0},     {"+-3", 0.0},  {".25", 0.25},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingDoubleFromString(c.text), c.value) << c.text;
  EXPECT_EQ(LeadingDoubleFromString(nullptr), 0.0);
  // Under a locale whose decimal mark is a comma, the function still takes the point and stops at
  // the comma, so the process locale has no effect. The test is skipped when no such locale is
  // installed.
  kvx::test::ScopedCommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(LeadingDoubleFromString("90.5"), 90.5);
  EXPECT_EQ(LeadingDoubleFromString("7,5"), 7.0);
}

// FromUTF16 converts wide text to UTF-8, and size counts bytes, not characters: three characters
// become nine bytes. A null input gives an empty string.
TEST(StringU8, WideTextBecomesUtf8) {
  const OV::StringU8 ascii = OV::StringU8::FromUTF16(L"JOB 1");
  EXPECT_STREQ(static_cast<const char*>(ascii), "JOB 1");
  const OV::StringU8 text = OV::StringU8::FromUTF16(L"\u00e4\u20ac\U0001F600");
  EXPECT_EQ(text.str(), "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(text.size(), 9u);
  EXPECT_STREQ(static_cast<const char*>(OV::StringU8::FromUTF16(nullptr)), "");
}

}  // namespace
