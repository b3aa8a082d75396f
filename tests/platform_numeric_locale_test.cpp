// Numbers in printer commands, journals and page texts never follow the
// process's locale: a host that has set a locale with a decimal comma still
// gets a decimal point, and stored text still parses with a point.
#include <kvxspooldata/pages/ChangeJournal.h>
#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/services/StringServices.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "support/CommaLocale.h"

namespace {

// Runs each test under a comma-decimal process locale. The test scripts
// install de_DE.UTF-8; a machine without it skips these tests.
class CommaDecimalLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    locale_.emplace();
    if (!locale_->Active()) {
      GTEST_SKIP() << "no locale with a decimal comma is installed (scripts/install-deps.sh makes de_DE.UTF-8)";
    }
    // The C library itself now writes a comma; the library must not.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");
  }
  void TearDown() override { locale_.reset(); }

 private:
  std::optional<kvx::test::ScopedCommaDecimalLocale> locale_;
};

struct RealFormatCase {
  const char* format;
  double value;
  const char* expected;
};

constexpr RealFormatCase kRealCases[] = {
    {"%f", 2.5, "2.500000"},
    {"%.2f", 1.5, "1.50"},
    {"%5.2f", 0.25, " 0.25"},
    {"%e", 1250.0, "1.250000e+03"},
    {"%g", 0.125, "0.125"},
    {"%G", 1e-10, "1E-10"},
    {"%#.0f", 3.0, "3."},
};

TEST_F(CommaDecimalLocale, NarrowAndWideFormatsWriteADecimalPoint) {
  for (const RealFormatCase& c : kRealCases) {
    CStringA narrow;
    narrow.Format(c.format, c.value);
    EXPECT_EQ(std::string(narrow.GetString()), c.expected) << c.format;
    const std::wstring wideFormat(c.format, c.format + std::char_traits<char>::length(c.format));
    CStringW wide;
    wide.Format(wideFormat.c_str(), c.value);
    EXPECT_EQ(wide, CStringW(c.expected)) << c.format;
  }
  CStringA star;
  star.Format("%.*f|%*.*f", 3, 0.5, 7, 1, -2.25);
  EXPECT_STREQ(star.GetString(), "0.500|   -2.2");
}

TEST_F(CommaDecimalLocale, CommandAndJournalLinesKeepTheirBytes) {
  // A command with a real number, as devices append them.
  CStringA command("@PJL SET FEED=");
  command.AppendFormat("%.2f\r\n", 1.5);
  EXPECT_STREQ(command.GetString(), "@PJL SET FEED=1.50\r\n");

  kvx::ChangeJournal journal;
  journal.Real(L"Drytime Layer %.2f\n", 1.0, 2.5);
  journal.Real(L"Feeding %f\n", 0.5, 0.5);  // unchanged: no line
  EXPECT_EQ(journal.Lines(), CStringW(L"Drytime Layer 2.50\n"));
}

TEST_F(CommaDecimalLocale, StoredTextParsesWithAPoint) {
  EXPECT_EQ(DoubleFromString(L"1.53"), 1.53);
  EXPECT_EQ(DoubleFromString(L"-0.7"), -0.7);
  EXPECT_EQ(DoubleFromString(L"1,5"), 0.0);  // not a number in stored text
  EXPECT_EQ(IntFromString(L"42"), 42);
  EXPECT_EQ(ToString(0.1), CStringW(L"0.1"));
}

// The locale switch is per call and per thread: the host's own formatting
// keeps its locale afterwards.
TEST_F(CommaDecimalLocale, TheHostKeepsItsLocale) {
  CStringA ours;
  ours.Format("%.1f", 1.5);
  char theirs[16];
  std::snprintf(theirs, sizeof theirs, "%.1f", 1.5);
  EXPECT_STREQ(ours.GetString(), "1.5");
  EXPECT_STREQ(theirs, "1,5");
}

}  // namespace
