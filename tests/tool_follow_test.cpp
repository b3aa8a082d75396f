// kvxspool follow on a job that another process writes while the tool runs.
#ifdef KVX_TOOL_PATH

#include "support/SpoolJobWriter.h"
#include "support/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The follower starts before the file exists; the writer process creates
// the job, ends one section and then waits: the follower must print that
// section while the job is still open, and the second one once it ends.
TEST(ToolFollowTest, PrintsEachSectionWhenItEndsInAnotherProcess) {
  kvxtest::TempFolder folder;
  std::string path = folder.Path("growing.kvl");
  kvxtest::ToolProcess follow({"follow", path, "--json", "--timeout", "30"});

  kvxtest::ChildJobWriter writer(path, {{2, "first"}, {2, "second section"}}, 1);
  std::string line;
  ASSERT_TRUE(follow.ReadLine(&line)) << "no section while the job was open";
  json first = json::parse(line);
  EXPECT_EQ(first["data_size"], 5);

  writer.Release();
  ASSERT_TRUE(follow.ReadLine(&line));
  json second = json::parse(line);
  EXPECT_EQ(second["data_size"], 14);
  EXPECT_EQ(second["offset"], first["next"]);
  EXPECT_EQ(second["previous"], first["offset"]);

  kvxtest::ToolResult end = follow.Wait();
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(end.out, "");  // nothing after the two sections
  EXPECT_TRUE(writer.Finish());
}

TEST(ToolFollowTest, GivesUpAfterTheTimeoutOnAJobThatStopsGrowing) {
  kvxtest::TempFolder folder;
  std::string path = folder.Path("stalled.kvl");
  kvxtest::ChildJobWriter writer(path, {{2, "only"}, {2, "never"}}, 1);
  kvxtest::ToolProcess follow({"follow", path, "--json", "--timeout", "1"});
  std::string line;
  ASSERT_TRUE(follow.ReadLine(&line));
  kvxtest::ToolResult end = follow.Wait();
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.err.find("the job is not complete"), std::string::npos) << end.err;
  writer.Release();
  EXPECT_TRUE(writer.Finish());
}

}  // namespace

#endif  // KVX_TOOL_PATH
