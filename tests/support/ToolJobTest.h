// The end-to-end tests of kvxspool on one job: before each test "create"
// writes the job from the test's description; the tool's JSON output of a
// run is read back.
#pragma once

#include "ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kvxtest {

// Json: the JSON type the test compares with (ordered_json where the order
// of keys matters).
template <class Json = nlohmann::json>
class ToolJobTest : public ::testing::Test {
 protected:
  explicit ToolJobTest(std::string description, Json failed = Json())
      : description_(std::move(description)), failed_(std::move(failed)) {}

  void SetUp() override {
    WriteFile(folder_.Path("job.json"), description_);
    ToolResult created = RunTool({"create", job_, "--from", folder_.Path("job.json")});
    ASSERT_EQ(created.exitCode, 0) << created.err;
  }

  // The JSON a run prints; a run that fails fails the test and gives the
  // value for a failed run.
  Json RunJson(const std::vector<std::string>& args) {
    ToolResult result = RunTool(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.exitCode == 0 ? Json::parse(result.out) : failed_;
  }

  TempFolder folder_;
  std::string job_ = folder_.Path("job.kvl");

 private:
  std::string description_;
  Json failed_;
};

}  // namespace kvxtest
