// kvxspool's answers to bad input: one line naming the file or port and the
// cause, exit code 1 for a job error and 2 for bad usage.
#ifdef KVX_TOOL_PATH

#include "support/TestPrinterServer.h"
#include "support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using kvxtest::RunTool;
using kvxtest::ToolResult;

class ToolErrorsTest : public ::testing::Test {
 protected:
  // The job has two kind-2 sections of 8 data bytes each, so the truncations below cut into the
  // second section.
  void SetUp() override {
    kvxtest::WriteFile(folder_.Path("job.json"), R"({"sections": [
        {"kind": 2, "data": {"hex": "0001020304050607"}},
        {"kind": 2, "data": {"hex": "08090a0b0c0d0e0f"}}]})");
    ToolResult created = RunTool({"create", Job(), "--from", folder_.Path("job.json")});
    ASSERT_EQ(created.exitCode, 0) << created.err;
  }

  std::string Job() const { return folder_.Path("job.kvl"); }

  // A copy of the job cut to its first `size` bytes.
  std::string Truncated(std::uintmax_t cut) {
    // Cuts `cut` bytes off the end of a copy. The file name holds the cut so different cuts get
    // different copies; copy_file without options fails if that copy already exists.
    std::string path = folder_.Path("cut" + std::to_string(cut) + ".kvl");
    std::filesystem::copy_file(Job(), path);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - cut);
    return path;
  }

  kvxtest::TempFolder folder_;
};

// Passes only if stderr is exactly one newline-terminated line that starts with "kvxspool: " and
// contains both the name and the cause. rfind at position 0 is a prefix test.
void ExpectOneLineError(const ToolResult& result, int exitCode, const std::string& names,
                        const std::string& cause) {
  EXPECT_EQ(result.exitCode, exitCode) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_EQ(result.err.rfind("kvxspool: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(names), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(cause), std::string::npos) << result.err;
}

TEST_F(ToolErrorsTest, MissingFile) {
  std::string missing = folder_.Path("missing.kvl");
  // The reading commands report the system's error text for a missing file; print, below, uses its
  // own wording.
  for (const char* command : {"info", "sections", "objects", "raw"}) {
    SCOPED_TRACE(command);
    ExpectOneLineError(RunTool({command, missing}), 1, missing, "No such file or directory");
  }
  kvxtest::TestPrinterServer printer;
  ExpectOneLineError(RunTool({"print", missing, "--port", printer.Uri(), "--timeout", "0.2"}), 1, missing,
                     "the file does not exist");
}

TEST_F(ToolErrorsTest, NotASpoolFile) {
  std::string text = folder_.Path("letter.txt");
  // 300 bytes is more than the 144-byte header, so this file fails on its format rather than its
  // size. The four-byte file below fails on size.
  kvxtest::WriteFile(text, std::string(300, 'x'));
  ExpectOneLineError(RunTool({"info", text}), 1, text, "not a spool file (invalid file format)");
  ExpectOneLineError(RunTool({"print", text, "--port", "file:" + folder_.Path("out.prn")}), 1, text,
                     "not a spool file");

  std::string tiny = folder_.Path("tiny.kvl");
  kvxtest::WriteFile(tiny, "SPLF");
  ExpectOneLineError(RunTool({"sections", tiny}), 1, tiny, "shorter than the 144-byte spool file header");
}

// Damage in the data of the last section, and damage that takes away the
// last section's header: both are named, neither passes as a shorter job.
TEST_F(ToolErrorsTest, DamagedFile) {
  // Cutting 3 bytes leaves the second section with 5 of its 8 data bytes.
  std::string cutData = Truncated(3);
  ExpectOneLineError(RunTool({"raw", cutData, "--json"}), 1, cutData, "damaged or truncated spool file");
  ExpectOneLineError(RunTool({"print", cutData, "--port", "file:" + folder_.Path("out.prn")}), 1, cutData,
                     "damaged or truncated spool file");

  // 28 bytes take all 8 data bytes of the second section plus the 20 bytes before them, which
  // reaches into that section's header.
  std::string cutHeader = Truncated(8 + 20);
  ExpectOneLineError(RunTool({"sections", cutHeader}), 1, cutHeader, "damaged or truncated spool file");
}

TEST_F(ToolErrorsTest, PortThatRefusesTheConnection) {
  std::string uri = "tcp://127.0.0.1:" + std::to_string(kvxtest::RefusingPort());
  // With no retries the refused connection is the only attempt, and the error names the URI.
  ExpectOneLineError(RunTool({"print", Job(), "--port", uri, "--retries", "0"}), 1, uri, "Connection refused");
}

TEST_F(ToolErrorsTest, BadUsage) {
  // Every case must exit with 2. Port 99999 is outside the 16-bit TCP range, and --transcript is
  // accepted only with a "sim:" port.
  struct Case {
    std::vector<std::string> args;
    const char* cause;
  } cases[] = {
      {{"info"}, "FILE is required"},
      {{"frobnicate", "x"}, ""},
      {{"print", "job.kvl", "--port", "lpt:1"}, "unknown kind of port"},
      {{"print", "job.kvl", "--port", "tcp://host:99999"}, "bad port number"},
      {{"print", "job.kvl", "--port", "file:x", "--transcript", "t.json"}, "--transcript needs the virtual printer"},
      {{"print", "job.kvl", "--port", "file:x", "--answer", "maybe"}, "maybe"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The job placeholder becomes the real job path so each run fails on its options, not on a
    // missing file.
    if (args.size() > 1 && args[1] == "job.kvl") args[1] = Job();
    SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args.back() : ""));
    ToolResult result = RunTool(args);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    // An empty cause, as for the unknown command, always matches, so that case checks only exit
    // code 2.
    EXPECT_NE(result.err.find(c.cause), std::string::npos) << result.err;
  }
  // --help is not a usage error: it exits with 0 and prints the options to stdout.
  ToolResult help = RunTool({"print", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--port"), std::string::npos);
}

TEST_F(ToolErrorsTest, BadSimConfigIsBadUsage) {
  std::string config = folder_.Path("printer.json");
  // A mistake in the virtual printer's config exits with 2 like bad usage. The message names the
  // config file and the JSON path of the bad value.
  kvxtest::WriteFile(config, R"({"port": {"write": {"accept": "many"}}})");
  ExpectOneLineError(RunTool({"print", Job(), "--port", "sim:" + config}), 2, config,
                     "port.write.accept: expected a whole number of bytes");
}

}  // namespace

#endif  // KVX_TOOL_PATH
