// Paths of installed files stay below the installation root.

#include <kvxspooldata/services/InstalledFiles.h>
#include <kvxspooldata/services/LogReporter.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Sets a known root and sends log records to an in-memory sink so tests can count them. TearDown
// puts back the previous sink and clears the root.
class InstalledFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvx::SetInstallationRoot(L"/opt/rip/");
    previous_sink_ = COvLogReporter::Instance()->SetSink(sink_);
    COvLogReporter::ReleaseInstance();
  }
  void TearDown() override {
    COvLogReporter::Instance()->SetSink(previous_sink_);
    COvLogReporter::ReleaseInstance();
    kvx::SetInstallationRoot(L"");
  }

  std::shared_ptr<CMemoryLogSink> sink_ = std::make_shared<CMemoryLogSink>();
  std::shared_ptr<ILogSink> previous_sink_;
};

// Backslashes become slashes. "." segments, empty segments and inner ".." segments are resolved,
// and a trailing slash is dropped. "a..b" and "..c" stay, because only a whole ".." segment
// counts.
TEST_F(InstalledFilesTest, NamesBelowTheRoot) {
  const struct {
    const wchar_t* relative;
    const wchar_t* path;
  } cases[] = {
      {L"media/a.pmr", L"/opt/rip/media/a.pmr"},
      {L"Media\\Epson\\b.pmr", L"/opt/rip/Media/Epson/b.pmr"},
      {L"./media//a.pmr", L"/opt/rip/media/a.pmr"},
      {L"media/x/../a.pmr", L"/opt/rip/media/a.pmr"},
      {L"a..b/..c", L"/opt/rip/a..b/..c"},
      {L"media/", L"/opt/rip/media"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildInstalledFilesPathName(c.relative), c.path) << CStringA(c.relative).str();
  }
  // Accepted names log nothing.
  EXPECT_TRUE(sink_->Records().empty());
}

TEST_F(InstalledFilesTest, EscapesAreRefusedAndLogged) {
  // Absolute, drive, UNC and escaping names are refused, as are empty ones and ones that resolve
  // to the root itself. Each gives exactly one Error record starting with "***".
  const wchar_t* refused[] = {
      L"/etc/passwd",  L"\\etc\\passwd", L"//host/share/f", L"C:\\Windows\\win.ini", L"c:f",
      L"../etc/passwd", L"..\\..\\etc\\passwd", L"media/../../etc/passwd", L"a/../..", L"",
      L".",            L"media/..",
  };
  for (const wchar_t* relative : refused) {
    sink_->Clear();
    EXPECT_TRUE(BuildInstalledFilesPathName(relative).IsEmpty()) << CStringA(relative).str();
    const auto records = sink_->Records();
    ASSERT_EQ(records.size(), 1u) << CStringA(relative).str();
    EXPECT_EQ(records[0].level, DebugLevels::Error);
    EXPECT_TRUE(records[0].message.Find(L"***") == 0);
  }
  // A null pointer also gives an empty result.
  EXPECT_TRUE(BuildInstalledFilesPathName(static_cast<const wchar_t*>(nullptr)).IsEmpty());
}

TEST_F(InstalledFilesTest, EmbeddedZeroCharacterIsRefused) {
  // The 33 characters include the zero and the escaping path after it; a reader that stops at the
  // zero would see only "media/a.pmr".
  const CStringW name(std::wstring(L"media/a.pmr\0/../../../etc/passwd", 33));
  EXPECT_TRUE(BuildInstalledFilesPathName(name).IsEmpty());
  EXPECT_TRUE(sink_->Contains(L"zero character"));
}

TEST_F(InstalledFilesTest, RootSettingAndDefault) {
  // A root of "/" gives no doubled slash, and a relative root is used as given.
  kvx::SetInstallationRoot(L"/");
  EXPECT_EQ(BuildInstalledFilesPathName(L"a/b"), L"/a/b");
  kvx::SetInstallationRoot(L"relative-root");
  EXPECT_EQ(BuildInstalledFilesPathName(L"a"), L"relative-root/a");
  // An empty root falls back to KVX_INSTALL_ROOT, and without that variable to a built-in folder.
  kvx::SetInstallationRoot(L"");
  ::setenv("KVX_INSTALL_ROOT", "/env/root", 1);
  EXPECT_EQ(kvx::InstallationRoot(), L"/env/root");
  EXPECT_EQ(BuildInstalledFilesPathName(L"a"), L"/env/root/a");
  ::unsetenv("KVX_INSTALL_ROOT");
  EXPECT_FALSE(kvx::InstallationRoot().IsEmpty());  // the built-in folder
  EXPECT_NE(kvx::InstallationRoot(), L"/env/root");
}

}  // namespace
