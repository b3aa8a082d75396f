// The temporary folder and temporary files.
#include <gtest/gtest.h>
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/FileSysCalls.h>
#include <kvxspooldata/platform/Host.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// Fixture giving each test its own empty folder under /tmp and putting back the process-wide state
// that the tests change: the temp-folder setting and TMPDIR.
class TempFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the six X characters in place, so the pattern must be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/kvx_temp_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    const char* tmpdir = std::getenv("TMPDIR");
    // Records whether TMPDIR existed at all, so TearDown can unset it again instead of setting it
    // to an empty value.
    hadTmpdir_ = tmpdir != nullptr;
    if (tmpdir) savedTmpdir_ = tmpdir;
  }
  void TearDown() override {
    // Clears the temp-folder setting so the next test starts from the TMPDIR and /tmp fall-back
    // that the first test expects.
    kvx::SetTempFolder(CStringW());
    if (hadTmpdir_) {
      ::setenv("TMPDIR", savedTmpdir_.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    const std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  CStringW Dir() const { return CStringW(dir_.c_str()); }

  std::string dir_;
  bool hadTmpdir_ = false;
  std::string savedTmpdir_;
};

// The explicit setting wins over TMPDIR, and TMPDIR wins over /tmp. The result always ends in
// exactly one slash, whether or not the value it came from had one.
TEST_F(TempFileTest, FolderComesFromSettingThenTmpdirThenTmp) {
  ::unsetenv("TMPDIR");
  EXPECT_EQ(kvx::TempFolder(), L"/tmp/");
  ::setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(kvx::TempFolder(), L"/var/tmp/");
  kvx::SetTempFolder(Dir());
  EXPECT_EQ(kvx::TempFolder(), Dir() + L"/");
  kvx::SetTempFolder(Dir() + L"/");
  EXPECT_EQ(kvx::TempFolder(), Dir() + L"/");
}

TEST_F(TempFileTest, CreatesDistinctPrivateFiles) {
  // One folder is given without a trailing slash and one with it. Both must give a single
  // separator before the prefix.
  const CStringW first = kvx::CreateTempFile(Dir(), L"SPD");
  const CStringW second = kvx::CreateTempFile(Dir() + L"/", L"SPD");
  EXPECT_NE(first, second);
  for (const CStringW& path : {first, second}) {
    // The folder length plus 4 covers "/" and "SPD". For a 25-character folder, the first 29
    // characters must be the folder, the slash and the prefix.
    EXPECT_EQ(path.Left(Dir().GetLength() + 4), Dir() + L"/SPD") << path.GetString();
    EXPECT_EQ(path.Right(4), L".tmp");
    struct stat info {};
    ASSERT_EQ(::stat(kvx::WideToUtf8(path.view()).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // Only the owner may read and write, and the new file is empty.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
  }
}

// Replacement open. The first `collisions` calls fail with EEXIST, and later calls go to the real
// open. The counters are static because Open is installed as a plain function with no object.
struct CollidingOpen {
  static inline int collisions = 0;
  static inline int calls = 0;
  static int Open(const char* path, int flags, mode_t mode) {
    ++calls;
    if (calls <= collisions) {
      errno = EEXIST;
      return -1;
    }
    return kvx::RealSysCalls().open(path, flags, mode);
  }
};

TEST_F(TempFileTest, RetriesNamesThatExistAndReportsOtherErrors) {
  kvx::FileSysCalls calls = kvx::RealSysCalls();
  calls.open = CollidingOpen::Open;
  {
    // The braces bound the lifetime of scoped, so the missing-folder call below runs after it is
    // gone.
    kvx::ScopedSysCalls scoped(calls);
    CollidingOpen::collisions = 3;
    CollidingOpen::calls = 0;
    const CStringW path = kvx::CreateTempFile(Dir(), L"SPD");
    // Three EEXIST failures and then one success make four calls, so a name that already exists is
    // retried with another name.
    EXPECT_EQ(CollidingOpen::calls, 4);
    EXPECT_TRUE(CFile::Exists(path));
  }
  try {
    // Opening in a folder that does not exist fails with an error other than EEXIST. That error is
    // not retried and comes back as a CFileException.
    kvx::CreateTempFile(Dir() + L"/missing", L"SPD");
    FAIL() << "no exception";
  } catch (const CFileException& error) {
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  }
}

// On success, GetOVTempPath returns the length without the terminator. When the buffer is too
// small, it returns the size needed including the terminator and leaves the buffer untouched.
TEST_F(TempFileTest, GetOVTempPathCopiesOnlyWhenItFits) {
  kvx::SetTempFolder(Dir());
  const CStringW folder = Dir() + L"/";
  const auto length = static_cast<DWORD>(folder.GetLength());
  wchar_t small[8];
  std::wmemset(small, L'#', 8);
  // For a 26-character folder, an 8-character buffer gives 27 and small[0] keeps its '#'.
  EXPECT_EQ(GetOVTempPath(8, small), length + 1);  // needed size with terminator
  EXPECT_EQ(small[0], L'#');
  // length + 1 characters, all '#', so a missing terminator or a write past the room would show.
  std::wstring exact(length, L'#');
  exact.push_back(L'#');
  EXPECT_EQ(GetOVTempPath(length, exact.data()), length + 1);  // no room for the terminator
  EXPECT_EQ(GetOVTempPath(length + 1, exact.data()), length);
  EXPECT_EQ(CStringW(exact.c_str()), folder);
  // A zero size with a null buffer only asks for the size needed.
  EXPECT_EQ(GetOVTempPath(0, nullptr), length + 1);
}

TEST_F(TempFileTest, GetTempFileNameCreatesOrOnlyNames) {
  wchar_t name[260];
  // A unique value of 0 makes the call pick a number itself and create the file; the chosen number
  // is never 0.
  const UINT number = GetTempFileNameW(Dir(), L"SPD", 0, name);
  EXPECT_NE(number, 0u);
  EXPECT_TRUE(CFile::Exists(name));
  EXPECT_TRUE(DeleteFileW(name));
  EXPECT_FALSE(CFile::Exists(name));
  // The second delete fails because the file is already gone.
  EXPECT_FALSE(DeleteFileW(name));

  // A nonzero unique value is used as given, written in hex after the prefix, and no file is
  // created.
  EXPECT_EQ(GetTempFileNameW(Dir(), L"SPD", 0x1A, name), 0x1Au);
  EXPECT_EQ(CStringW(name), Dir() + L"/SPD1A.tmp");
  EXPECT_FALSE(CFile::Exists(name));

  // A name that does not fit the 260-character buffer fails and leaves no file.
  const std::string deep = dir_ + "/" + std::string(240, 'd');
  // A 240-character folder name inside the test folder makes folder, slash and file name longer
  // than the 260-character buffer.
  ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  const CStringW deepFolder(deep.c_str());
  EXPECT_EQ(GetTempFileNameW(deepFolder, L"SPD", 0, name), 0u);
  EXPECT_EQ(errno, ENAMETOOLONG);
  // The shell test succeeds only if the deep folder is still empty, so the failed call left no
  // file behind.
  const std::string command = "test -z \"$(ls -A '" + deep + "')\"";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // A missing folder also gives 0.
  EXPECT_EQ(GetTempFileNameW(Dir() + L"/missing", L"SPD", 0, name), 0u);
}

}  // namespace
