// Waiting for a growing job's files: what wakes a waiting reader and what
// does not. Every check looks without waiting (Wait(0)): a change is queued
// by the kernel before the write that makes it returns.
#include <gtest/gtest.h>

#include <kvxspooldata/spooldata/JobFileWatch.h>

#include "support/SpoolTestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using kvxtest::ScratchFolder;

void Append(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << text;
}

class JobFileWatchTest : public ::testing::Test {
 protected:
  // A watch on job.kvl in the scratch folder; skips where the folder gives
  // no events (a network file system).
  std::unique_ptr<kvx::JobFileWatch> Watch() {
    auto watch = std::make_unique<kvx::JobFileWatch>(folder_.WidePath("job.kvl"));
    if (!watch->UsesEvents()) return nullptr;
    EXPECT_FALSE(watch->Wait(0)) << "a change before anything changed";
    return watch;
  }

  ScratchFolder folder_;
};

TEST_F(JobFileWatchTest, TheJobsFilesWakeTheReaderOtherFilesDoNot) {
  Append(folder_.Path("job.kvl"), "SPLF");
  auto watch = Watch();
  if (!watch) GTEST_SKIP() << "no file-system events in " << folder_.Root();

  struct Case {
    const char* file;
    bool wakes;
  } cases[] = {
      {"job.kvl", true},     {"job.kvl#1", true},      {"job.kvl#12", true}, {"other.kvl", false},
      {"job.kvl#", false},   {"job.kvl#1a", false},    {"job.kv", false},    {"job.kvl.tmp", false},
      {"xjob.kvl", false},   {"job.kvl#2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Append(folder_.Path(c.file), "data");  // a new file, or a write to one
    EXPECT_EQ(watch->Wait(0), c.wakes);
    Append(folder_.Path(c.file), "more");
    EXPECT_EQ(watch->Wait(0), c.wakes);
    EXPECT_FALSE(watch->Wait(0)) << "one change reported twice";
  }
}

TEST_F(JobFileWatchTest, AJobCreatedAfterTheWatchStartedIsSeen) {
  auto watch = Watch();
  if (!watch) GTEST_SKIP() << "no file-system events in " << folder_.Root();
  Append(folder_.Path("job.kvl"), "");
  EXPECT_TRUE(watch->Wait(0));
  Append(folder_.Path("job.kvl"), "header");
  EXPECT_TRUE(watch->Wait(0));

  // Removed and written anew under the same name.
  std::filesystem::remove(folder_.Path("job.kvl"));
  EXPECT_TRUE(watch->Wait(0));
  Append(folder_.Path("job.kvl"), "again");
  EXPECT_TRUE(watch->Wait(0));
  Append(folder_.Path("job.kvl"), "and again");
  EXPECT_TRUE(watch->Wait(0));
}

// A job reached through a symbolic link: its writes happen in another
// folder, and the watch on the file itself sees them.
TEST_F(JobFileWatchTest, AJobBehindASymbolicLinkIsSeen) {
  std::filesystem::create_directory(folder_.Path("real"));
  Append(folder_.Path("real") / "target.kvl", "SPLF");
  std::filesystem::create_symlink(folder_.Path("real") / "target.kvl", folder_.Path("job.kvl"));
  auto watch = Watch();
  if (!watch) GTEST_SKIP() << "no file-system events in " << folder_.Root();
  Append(folder_.Path("real") / "target.kvl", "section");
  EXPECT_TRUE(watch->Wait(0));
}

TEST_F(JobFileWatchTest, PollingOnlySleepsAndLetsTheReaderLook) {
  kvx::JobFileWatch watch(folder_.WidePath("job.kvl"), kvx::JobFileWatch::Mode::kPolling);
  EXPECT_FALSE(watch.UsesEvents());
  EXPECT_TRUE(watch.Wait(0));
}

}  // namespace
