// UTF-8 <-> wide conversion: well-formed text round trips, malformed input
// becomes U+FFFD once per maximal subpart.
#include <gtest/gtest.h>
#include <kvxspooldata/platform/CString.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

struct DecodeCase {
  const char* name;
  std::string utf8;
  std::wstring wide;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesToExpectedCodePoints) {
  const DecodeCase& c = GetParam();
  // The comparison is per wchar_t. A four-byte sequence must become a single wchar_t, as the emoji
  // case expects.
  EXPECT_EQ(kvx::Utf8ToWide(c.utf8), c.wide) << c.name;
}

// U+FFFD, the replacement character that each maximal malformed subpart becomes.
const std::wstring kFffd(1, L'\xFFFD');

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    ::testing::Values(
        DecodeCase{"ascii", "Abc 123", L"Abc 123"},
        DecodeCase{"embedded zero kept", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        DecodeCase{"two-byte a-umlaut", "\xC3\xA4", L"\x00E4"},
        DecodeCase{"three-byte euro", "\xE2\x82\xAC", L"\x20AC"},
        DecodeCase{"four-byte emoji is one wchar_t", "\xF0\x9F\x98\x80", L"\x1F600"},
        DecodeCase{"highest code point", "\xF4\x8F\xBF\xBF", L"\x10FFFF"},
        DecodeCase{"overlong two-byte slash", "\xC0\xAF", kFffd + kFffd},
        DecodeCase{"overlong three-byte", "\xE0\x80\xAF", kFffd + kFffd + kFffd},
        DecodeCase{"overlong four-byte", "\xF0\x80\x80\xAF", kFffd + kFffd + kFffd + kFffd},
        DecodeCase{"encoded surrogate D800", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        DecodeCase{"above U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        DecodeCase{"lead byte F5", "\xF5\x80", kFffd + kFffd},
        DecodeCase{"truncated three-byte at end is one subpart", "a\xE2\x82", L"a" + kFffd},
        DecodeCase{"truncated four-byte before ascii", "\xF0\x9F\x98z", kFffd + L"z"},
        DecodeCase{"stray continuation bytes", "\x80\xBFx", kFffd + kFffd + L"x"},
        DecodeCase{"lead followed by lead", "\xC3\xC3\xA4", kFffd + L"\x00E4"},
        DecodeCase{"lone lead at end", "ok\xC3", L"ok" + kFffd}),
    [](const ::testing::TestParamInfo<DecodeCase>& caseInfo) {
      // Parameter names may hold only letters, digits and underscores, so every other character
      // becomes '_'; for example, "lead byte F5" becomes "lead_byte_F5".
      std::string name = caseInfo.param.name;
      for (char& ch : name) {
        // The cast avoids passing a negative char to isalnum, which is undefined behaviour.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

struct EncodeCase {
  const char* name;
  std::wstring wide;
  std::string utf8;
};

// A UTF-16 surrogate pair is combined into one code point. A lone or misordered surrogate, a value
// above 0x10FFFF and a negative value each become EF BF BD, which is U+FFFD in UTF-8.
TEST(Utf8EncodeTest, EncodesAndHandlesSurrogates) {
  const EncodeCase cases[] = {
      {"ascii", L"Abc", "Abc"},
      {"a-umlaut", L"\x00E4", "\xC3\xA4"},
      {"emoji", L"\x1F600", "\xF0\x9F\x98\x80"},
      {"UTF-16 pair is combined", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
      {"lone high surrogate", std::wstring{wchar_t(0xD83D), L'x'}, "\xEF\xBF\xBDx"},
      {"lone low surrogate", std::wstring{wchar_t(0xDE00)}, "\xEF\xBF\xBD"},
      {"high surrogate at end", std::wstring{L'a', wchar_t(0xD800)}, "a\xEF\xBF\xBD"},
      {"pair in wrong order", std::wstring{wchar_t(0xDE00), wchar_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"beyond Unicode", std::wstring{wchar_t(0x110000)}, "\xEF\xBF\xBD"},
      {"negative wchar_t", std::wstring{wchar_t(-1)}, "\xEF\xBF\xBD"},
  };
  for (const EncodeCase& c : cases) EXPECT_EQ(kvx::WideToUtf8(c.wide), c.utf8) << c.name;
}

TEST(Utf8RoundTripTest, EveryScalarValueSurvives) {
  std::wstring all;
  // Starts at 1, which leaves out zero, and skips the surrogate block that the encoder would
  // replace. This gives 0x10FFFF minus 2048, that is 1,112,063 characters.
  for (wchar_t cp = 1; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    all += cp;
  }
  EXPECT_EQ(kvx::Utf8ToWide(kvx::WideToUtf8(all)), all);
}

TEST(Utf8RoundTripTest, CStringConversionsUseUtf8) {
  // Besides ASCII the text holds u-umlaut, sharp s and the emoji, so the narrow form tests
  // two-byte and four-byte UTF-8.
  const CStringW wide(L"Gr\x00FC\x00DF \x1F600");
  const CStringA narrow(wide);
  EXPECT_EQ(narrow.str(), "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
  EXPECT_EQ(CStringW(narrow), wide);
  EXPECT_EQ(CStringW("\xC3\xA4"), L"\x00E4");
  EXPECT_EQ(CStringA(L"\x00E4"), "\xC3\xA4");
  // A null narrow pointer gives an empty string.
  EXPECT_TRUE(CStringW(static_cast<const char*>(nullptr)).IsEmpty());
}

}  // namespace
