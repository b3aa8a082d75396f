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

// A job just created: header and job name written, no section ended yet.
// It is a job not written yet, for follow and for every reading command,
// never a damaged file.
TEST(ToolFollowTest, FollowStartedOnAJustCreatedJobWaitsForItsSections) {
  kvxtest::TempFolder folder;
  std::string path = folder.Path("new.kvl");
  kvxtest::ChildJobWriter writer(path, {{2, "first"}, {1, "second"}, {3, "third"}}, 0);
  // Once the header is there the job is "created": wait for it through
  // the tool itself (info needs the header).
  for (int tries = 0; kvxtest::RunTool({"info", path}).exitCode != 0; ++tries) {
    ASSERT_LT(tries, 3000) << "the writer never created the job";
  }

  // The job stands still: follow waits and then gives up on the time-out,
  // as for any job that stops growing.
  kvxtest::ToolResult stalled = kvxtest::RunTool({"follow", path, "--json", "--timeout", "0.3"});
  EXPECT_EQ(stalled.exitCode, 1);
  EXPECT_EQ(stalled.out, "");
  EXPECT_NE(stalled.err.find("no new section for 0.3 s; the job is not complete"), std::string::npos) << stalled.err;
  EXPECT_EQ(stalled.err.find("damaged"), std::string::npos) << stalled.err;
  for (const char* command : {"sections", "objects", "raw"}) {
    kvxtest::ToolResult listed = kvxtest::RunTool({command, path, "--json"});
    EXPECT_EQ(listed.exitCode, 0) << command << ": " << listed.err;
    EXPECT_NE(listed.err.find("still being written"), std::string::npos) << command << ": " << listed.err;
  }

  // Started on the new job, follow prints its heading, then each section
  // once it ends.
  kvxtest::ToolProcess follow({"follow", path, "--timeout", "30"});
  std::string line;
  ASSERT_TRUE(follow.ReadLine(&line)) << "follow did not open the new job";
  writer.Release();
  kvxtest::ToolResult end = follow.Wait();
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_NE(end.out.find("job complete: 3 sections"), std::string::npos) << end.out;
  EXPECT_TRUE(writer.Finish());
}

// A file whose header is not there yet: empty, or a writer that writes the
// header after the job name. The reading commands say so; follow waits.
TEST(ToolFollowTest, AHeaderNotWrittenYetIsNotADamagedFile) {
  kvxtest::TempFolder folder;
  std::string empty = folder.Path("empty.kvl");
  kvxtest::WriteFile(empty, "");
  std::string zeros = folder.Path("zeros.kvl");
  kvxtest::WriteFile(zeros, std::string(144, '\0') + std::string("\3\0\0\0abc", 7));
  for (const std::string& path : {empty, zeros}) {
    for (const char* command : {"info", "sections", "objects", "raw"}) {
      kvxtest::ToolResult result = kvxtest::RunTool({command, path});
      EXPECT_EQ(result.exitCode, 1) << command;
      EXPECT_NE(result.err.find(path + ": the spool file header is not written yet"), std::string::npos)
          << command << ": " << result.err;
    }
    kvxtest::ToolResult follow = kvxtest::RunTool({"follow", path, "--timeout", "0.2"});
    EXPECT_EQ(follow.exitCode, 1);
    EXPECT_NE(follow.err.find("of waiting"), std::string::npos) << follow.err;
  }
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
