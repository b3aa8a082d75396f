// Remote file names to local paths.

#include <kvxspooldata/services/RemoteFileNameHandler.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Wraps the process-wide handler. Mappings live in the singleton across tests, so they are cleared
// before and after each one.
class RemoteFileNameTest : public ::testing::Test {
 protected:
  void SetUp() override { handler_->ClearMappings(); }
  void TearDown() override { handler_->ClearMappings(); }

  // ToLocalName rewrites its argument in place. The helper works on a copy and returns the result.
  CStringW Local(const wchar_t* path) const {
    CStringW p(path);
    handler_->ToLocalName(p);
    return p;
  }

  CRemoteFileNameHandler* handler_ = CRemoteFileNameHandler::GetInstance();
};

TEST_F(RemoteFileNameTest, WithoutMappingsPathsStayAsTheyAre) {
  EXPECT_EQ(Local(L"//rip-host/spool/job#1.kvl"), L"//rip-host/spool/job#1.kvl");
  EXPECT_EQ(Local(L""), L"");
}

// Among the remote prefixes that start the path, the longest is replaced by its local prefix. The
// comparison is case-sensitive, and a path shorter than a prefix matches nothing.
TEST_F(RemoteFileNameTest, LongestMatchingPrefixWins) {
  ASSERT_TRUE(handler_->AddMapping(L"//rip-host/", L"/mnt/rip-host/"));
  ASSERT_TRUE(handler_->AddMapping(L"//rip-host/spool/", L"/srv/spool/"));
  ASSERT_TRUE(handler_->AddMapping(L"//other/", L"/mnt/other/"));
  EXPECT_EQ(Local(L"//rip-host/spool/job#1.kvl"), L"/srv/spool/job#1.kvl");
  EXPECT_EQ(Local(L"//rip-host/media/a.pmr"), L"/mnt/rip-host/media/a.pmr");
  EXPECT_EQ(Local(L"//other/x"), L"/mnt/other/x");
  EXPECT_EQ(Local(L"//RIP-HOST/spool/job.kvl"), L"//RIP-HOST/spool/job.kvl");  // exact match only
  EXPECT_EQ(Local(L"/local/job.kvl"), L"/local/job.kvl");
  EXPECT_EQ(Local(L"//rip-host"), L"//rip-host");  // shorter than every prefix
}

TEST_F(RemoteFileNameTest, MappingsCanBeReplacedRemovedAndCleared) {
  // An empty remote prefix is refused. Adding a prefix that already exists replaces its local
  // part. RemoveMapping returns false when the prefix is not there.
  EXPECT_FALSE(handler_->AddMapping(L"", L"/x/"));
  ASSERT_TRUE(handler_->AddMapping(L"//h/", L"/a/"));
  ASSERT_TRUE(handler_->AddMapping(L"//h/", L"/b/"));
  EXPECT_EQ(Local(L"//h/f"), L"/b/f");
  EXPECT_TRUE(handler_->RemoveMapping(L"//h/"));
  EXPECT_FALSE(handler_->RemoveMapping(L"//h/"));
  EXPECT_EQ(Local(L"//h/f"), L"//h/f");
  ASSERT_TRUE(handler_->AddMapping(L"//h/", L"/c/"));
  handler_->ClearMappings();
  EXPECT_EQ(Local(L"//h/f"), L"//h/f");
}

// Readers in four threads must always see a whole mapping, old or new, while the main thread keeps
// replacing it.
TEST_F(RemoteFileNameTest, UseFromSeveralThreadsWhileMappingsChange) {
  ASSERT_TRUE(handler_->AddMapping(L"//h/", L"/a/"));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 2000; ++i) {
        const CStringW local = Local(L"//h/spool/f");
        EXPECT_TRUE(local == L"/a/spool/f" || local == L"/b/spool/f") << CStringA(local).str();
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    // Each pass replaces the mapping of the same prefix, switching between /b/ and /a/.
    handler_->AddMapping(L"//h/", (i % 2) ? L"/a/" : L"/b/");
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
