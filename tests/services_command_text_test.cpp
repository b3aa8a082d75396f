// Command-text escapes and the check of stored printf templates.

#include <kvxspooldata/services/CommandText.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct EscapeCase {
  const char* name;
  std::string text;   // the escaped command text (may hold zero bytes)
  std::string bytes;  // the expected result
};

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

const EscapeCase kEscapeCases[] = {
    {"plain text", "QP12", "QP12"},
    {"escape byte", "\\033@", Bytes({0x1B, '@'})},
    {"zero byte counts", "A\\000B", Bytes({'A', 0, 'B'})},
    {"only a zero byte", "\\000", Bytes({0})},
    {"highest byte", "\\377", Bytes({0xFF})},
    {"above 0377 keeps low eight bits", "\\777\\400", Bytes({0xFF, 0x00})},
    {"fourth octal digit stays literal", "\\0331", Bytes({0x1B, '1'})},
    {"two octal digits are no escape", "\\09", "\\09"},
    {"octal cut short at the end", "AB\\03", "AB\\03"},
    {"hex escape then literal digits", "\\x201284.4", " 1284.4"},
    {"hex lowercase", "\\x0a\\xfe", Bytes({0x0A, 0xFE})},
    {"hex uppercase", "\\x0A\\xFE", Bytes({0x0A, 0xFE})},
    {"hex one digit at the end", "X\\x4", "X\\x4"},
    {"hex no digit at the end", "X\\x", "X\\x"},
    {"hex with a bad second digit", "\\x4g", "\\x4g"},
    {"uppercase X is no escape", "\\X41", "\\X41"},
    {"line feed", "PJL\\n", "PJL\n"},
    {"backslash at the very end", "AB\\", "AB\\"},
    {"two backslashes stay", "\\\\", "\\\\"},
    {"backslash before an escape", "\\\\033", Bytes({'\\', 0x1B})},
    {"other escapes are not C escapes", "\\t\\r\\a", "\\t\\r\\a"},
    {"empty", "", ""},
    {"formatted byte values", "QK\\007\\000\\144\\377", Bytes({'Q', 'K', 7, 0, 100, 0xFF})},
};

class PreProcessTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(PreProcessTest, ExpandsEscapes) {
  const EscapeCase& c = GetParam();
  // The CStringA form reads the whole text; the result's length counts
  // every byte, zero bytes included.
  const CStringA result = preProcess(CStringA(c.text));
  EXPECT_EQ(result.str(), c.bytes);
  EXPECT_EQ(result.GetLength(), static_cast<int>(c.bytes.size()));
  if (c.text.find('\0') == std::string::npos) {
    CStringA out("stale");
    preProcess(out, c.text.c_str());
    EXPECT_EQ(out.str(), c.bytes);
    EXPECT_EQ(preProcess(c.text.c_str()).str(), c.bytes);
  }
}

std::string CaseName(const ::testing::TestParamInfo<EscapeCase>& param) {
  std::string name;
  for (char ch : std::string(param.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Escapes, PreProcessTest, ::testing::ValuesIn(kEscapeCases), CaseName);

TEST(PreProcess, EveryByteValueFormattedAsOctalComesBack) {
  for (int value = 0; value < 256; ++value) {
    CStringA text;
    text.Format("A\\%03oB", value);
    const CStringA bytes = preProcess(text);
    ASSERT_EQ(bytes.GetLength(), 3) << value;
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), value);
  }
}

TEST(PreProcess, ZeroByteInTheTextIsCopied) {
  EXPECT_EQ(preProcess(CStringA(std::string("A\0\\n", 4))).str(), std::string("A\0\n", 3));
}

TEST(PreProcess, NullTextGivesNothing) {
  CStringA out("stale");
  preProcess(out, nullptr);
  EXPECT_TRUE(out.IsEmpty());
}

TEST(PreProcess, EscapeCutShortAtTheEndOfABufferIsNotReadPast) {
  // The text ends right after "\x4" / "\03" inside a larger buffer whose
  // following bytes would complete the escape: only the given length counts.
  const char buffer[] = "\\x41\\0331";
  EXPECT_EQ(preProcess(CStringA(buffer, 3)).str(), "\\x4");
  EXPECT_EQ(preProcess(CStringA(buffer + 4, 3)).str(), "\\03");
}

struct TemplateCase {
  const char* format;
  const char* expected;
  bool ok;
};

const TemplateCase kTemplateCases[] = {
    {"QP\\%03o\\%03o", "dd", true},
    {"%d %i %o %u %x %X %c", "ddddddd", true},
    {"%f %F %e %E %g %G", "ffffff", true},
    {"%s", "s", true},
    {"%-08.3f|%+d|% d|%#x|%05d", "fdddd", true},
    {"%hd %hhx", "dd", true},
    {"100%% done %d", "d", true},
    {"no conversions", "", true},
    {"%%", "", true},
    {"", "", true},
    {"%d", "", false},            // too many conversions
    {"%d", "dd", true},           // a prefix of the arguments
    {"PU;", "ddd", true},         // a fixed command uses none
    {"%d %s", "dsf", true},
    {"%s", "d", false},           // wrong type
    {"%d", "f", false},
    {"%f", "d", false},
    {"%n", "d", false},           // never %n
    {"%hhn", "d", false},
    {"%*d", "dd", false},         // width from an argument
    {"%.*f", "df", false},
    {"%1$d", "d", false},         // positional
    {"%ld", "d", false},          // length modifiers that change the size
    {"%lld", "d", false},
    {"%jd", "d", false},
    {"%zd", "d", false},
    {"%td", "d", false},
    {"%qd", "d", false},
    {"%Lf", "f", false},
    {"%lf", "f", true},           // printf reads a double either way
    {"%5.2lf %lE", "ff", true},
    {"%lf", "d", false},
    {"%lc", "d", false},
    {"%llf", "f", false},
    {"%hlf", "f", false},
    {"%d %d %s", "dd", false},    // more conversions than arguments
    {"%s %d", "ds", false},       // out of order
    {"%hf", "f", false},
    {"%hs", "s", false},
    {"%hc", "d", false},
    {"%hhhd", "d", false},
    {"%ls", "s", false},
    {"%S", "s", false},           // the other width's string
    {"%p", "d", false},
    {"%a", "f", false},
    {"%k", "d", false},           // unknown conversion
    {"%'d", "d", false},
    {"abc%", "", false},          // lone '%' at the end
    {"%5", "d", false},
    {"%d", "x", false},           // unknown expected class
    {"%512s|%-512d", "sd", true},   // widths up to the bound
    {"%.512f", "f", true},
    {"%513s", "s", false},          // a width above it
    {"%0513d", "d", false},
    {"%.513f", "f", false},         // a precision above it
    {"%1.9999s", "s", false},
    {"%8888888888888888888888888s", "s", false},  // gigabytes of blanks
    {"%d%00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000009d", "dd", true},
};

class CheckFormatTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(CheckFormatTemplateTest, NarrowAndWideAgree) {
  const TemplateCase& c = GetParam();
  EXPECT_EQ(kvx::CheckFormatTemplate(std::string_view(c.format), c.expected), c.ok) << c.format;
  const std::wstring wide(c.format, c.format + std::char_traits<char>::length(c.format));
  EXPECT_EQ(kvx::CheckFormatTemplate(std::wstring_view(wide), c.expected), c.ok) << c.format;
}

INSTANTIATE_TEST_SUITE_P(Templates, CheckFormatTemplateTest, ::testing::ValuesIn(kTemplateCases));

// A translated message must read every value its English text shows.
TEST(CheckFormatTemplateExactly, RequiresEveryArgument) {
  EXPECT_TRUE(kvx::CheckFormatTemplateExactly(std::string_view("%d bis %d"), "dd"));
  EXPECT_FALSE(kvx::CheckFormatTemplateExactly(std::string_view("bis %d"), "dd"));
  EXPECT_FALSE(kvx::CheckFormatTemplateExactly(std::wstring_view(L"%d %d %d"), "dd"));
  EXPECT_FALSE(kvx::CheckFormatTemplateExactly(std::wstring_view(L"%s %s"), "dd"));
  EXPECT_TRUE(kvx::CheckFormatTemplateExactly(std::wstring_view(L"no value"), ""));
}

}  // namespace
