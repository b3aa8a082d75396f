// The CUPS backend kvx without a scheduler: its arguments, exit codes and
// messages, its copies and standard input, and its pieces (the messages to
// the scheduler, the port that reports its state, the job options). The
// tests with a real cupsd are in tests/cups/.
#ifdef KVX_TOOL_PATH

#include "Backend.h"
#include "Command.h"
#include "CupsMessages.h"
#include "CupsPort.h"
#include "FilePort.h"
#include "JobAbort.h"
#include "JobOptions.h"
#include "support/FakeStatusSensor.h"
#include "support/ToolProcess.h"

#include <cups/backend.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace {

using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;

constexpr const char* kWaitJob = R"({"sections": [
  {"kind": 2, "objects": [
    {"class": "CStrObMimakiJV33", "fields": {"m_nInkCount": 4}},
    {"class": "CStrObWait", "fields": {"m_nMode": 1, "m_strMessage": "Load media"}},
    {"class": "CStrObByteStream", "record_hex": "1b40"}]},
  {"kind": 1, "data": {"hex": "00112233"}}]})";

constexpr const char* kPromptJob = R"({"sections": [
  {"kind": 2, "objects": [
    {"class": "CStrObPrompt", "fields": {"m_strData": "P1", "m_strMessage": "Load the vinyl"}},
    {"class": "CStrObByteStream", "record_hex": "1b40"}]}]})";

constexpr const char* kRefusedTemplateJob = R"({"sections": [
  {"kind": 2, "objects": [
    {"class": "CStrObPath", "fields": {"m_strMoveCmd": "PU%d,%d;", "m_Polylines": [[[0, 0], [100, 50]]]}},
    {"class": "CStrObFromAnotherBuild", "record_hex": "01000000"},
    {"class": "CStrObByteStream", "record_hex": "1b40"}]}]})";

constexpr const char* kIncompleteJob = R"({"sections": [
  {"kind": 2, "objects": [{"class": "CStrObByteStream", "record_hex": "1b40"}]}], "complete": false})";

struct BackendResult {
  int exitCode = -1;
  std::vector<std::string> lines;  // to the scheduler, without line ends
  std::string out;                 // standard output

  // The lines that begin with prefix, joined by line ends.
  std::string With(const std::string& prefix) const {
    std::string joined;
    for (const std::string& line : lines) {
      if (line.rfind(prefix, 0) == 0) joined += line + "\n";
    }
    return joined;
  }
  std::size_t Count(const std::string& line) const {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }
};

class CupsBackendTest : public ::testing::Test {
 protected:
  std::string CreateJob(const std::string& name, const std::string& description) {
    return kvxtest::CreateJob(folder_, name, description);
  }

  // Runs the backend as CUPS does: "kvx 7 alice title copies options [file]"
  // with DEVICE_URI set to uri.
  BackendResult Run(const std::string& uri, const std::string& file, const std::string& options = "",
                    const std::string& copies = "1", int input = -1) {
    kvxcups::BackendRun run;
    run.args = {"kvx", "7", "alice", "title", copies, options};
    if (!file.empty()) run.args.push_back(file);
    run.deviceUri = uri;
    run.input = input;
    run.tempFolder = folder_.Path("tmp");
    std::filesystem::create_directories(run.tempFolder);
    return RunWith(run);
  }

  static BackendResult RunWith(const kvxcups::BackendRun& run) {
    BackendResult result;
    kvxcups::CupsMessages messages([&result](const std::string& line) {
      EXPECT_EQ(line.back(), '\n');
      result.lines.push_back(line.substr(0, line.size() - 1));
    });
    result.exitCode = kvxcups::RunBackend(run, messages, [&result](const std::string& text) { result.out += text; });
    return result;
  }

  std::string FileUri(const std::string& name) { return "kvx:file:" + folder_.Path(name); }

  TempFolder folder_;
};

TEST_F(CupsBackendTest, WithoutArgumentsListsItsScheme) {
  kvxcups::BackendRun run;
  run.args = {"kvx"};
  BackendResult result = RunWith(run);
  EXPECT_EQ(result.exitCode, CUPS_BACKEND_OK);
  EXPECT_EQ(result.out, kvxcups::DiscoveryLine() + "\n");
  EXPECT_EQ(result.out.rfind("network kvx \"Unknown\" \"", 0), 0u);
  EXPECT_TRUE(result.lines.empty());

  run.args = {"kvx", "7", "alice"};
  result = RunWith(run);
  EXPECT_EQ(result.exitCode, CUPS_BACKEND_FAILED);
  EXPECT_NE(result.With("ERROR: usage: kvx job-id user title copies options [file]"), "");
}

// Every way a job ends, with the exit code CUPS acts on and the message
// that says why.
TEST_F(CupsBackendTest, ExitCodesTellCupsWhatToDo) {
  const std::string waitJob = CreateJob("wait", kWaitJob);
  const std::string promptJob = CreateJob("prompt", kPromptJob);
  const std::string incomplete = CreateJob("incomplete", kIncompleteJob);
  const std::string text = folder_.Path("note.txt");
  kvxtest::WriteFile(text, std::string(300, 'x'));
  ToolResult sections = RunTool({"sections", waitJob, "--json"});
  ASSERT_EQ(sections.exitCode, 0);
  const std::uint64_t cut = nlohmann::json::parse(sections.out).at(1).at("offset").get<std::uint64_t>() + 20;
  const std::string damaged = folder_.Path("damaged.kvl");
  kvxtest::WriteFile(damaged, kvxtest::ReadFile(waitJob).substr(0, cut));

  struct Case {
    const char* what;
    std::string uri;
    std::string file;
    std::string options;
    std::string copies;
    int exitCode;
    std::string line;  // a line that must be there, from its start
  };
  const std::string out = FileUri("out.bin");
  const Case cases[] = {
      {"a job printed", out, waitJob, "", "1", CUPS_BACKEND_OK, "INFO: printed to file:"},
      {"no device URI", "", waitJob, "", "1", CUPS_BACKEND_STOP, "ERROR: no device URI (DEVICE_URI is not set)"},
      {"a port URI without kvx:", "tcp://127.0.0.1:9100", waitJob, "", "1", CUPS_BACKEND_STOP,
       "ERROR: device URI tcp://127.0.0.1:9100: not a kvx: URI"},
      {"an unknown kind of port", "kvx:lpd://printer", waitJob, "", "1", CUPS_BACKEND_STOP,
       "ERROR: device URI kvx:lpd://printer: unknown kind of port"},
      {"a sim config that is not there", "kvx:sim:" + folder_.Path("none.json"), waitJob, "", "1",
       CUPS_BACKEND_STOP, "ERROR: "},
      {"a text file", out, text, "", "1", CUPS_BACKEND_FAILED, "ERROR: job 7 (title): not a spool file"},
      {"a job cut in a section header", out, damaged, "", "1", CUPS_BACKEND_FAILED,
       "ERROR: job 7 (title): damaged or truncated spool file"},
      {"a job its writer did not finish", out, incomplete, "", "1", CUPS_BACKEND_FAILED,
       "ERROR: job 7 (title): the job is not complete"},
      {"a prompt answered Cancel by default", out, promptJob, "", "1", CUPS_BACKEND_HOLD,
       "ERROR: job 7 (title): job stopped by CStrObPrompt"},
      {"a prompt answered Cancel by the job", out, promptJob, "kvx-prompts=cancel", "1", CUPS_BACKEND_HOLD,
       "ERROR: job 7 (title): job stopped by CStrObPrompt"},
      {"a prompt answered OK", out, promptJob, "kvx-prompts=ok", "1", CUPS_BACKEND_OK, "INFO: Load the vinyl"},
      {"a kvx-prompts value that means nothing", out, waitJob, "kvx-prompts=maybe", "1", CUPS_BACKEND_FAILED,
       "ERROR: kvx-prompts=maybe: expected ok or cancel"},
      {"a kvx-sensor value that is no sensor URI", out, waitJob, "kvx-sensor=http://printer", "1",
       CUPS_BACKEND_STOP, "ERROR: sensor URI: not an snmp:// URI"},
      {"no copies", out, waitJob, "", "0", CUPS_BACKEND_FAILED, "ERROR: copies \"0\": expected a whole number"},
      {"copies that are no number", out, waitJob, "", "2x", CUPS_BACKEND_FAILED, "ERROR: copies \"2x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BackendResult result = Run(c.uri, c.file, c.options, c.copies);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.With("");
    EXPECT_NE(result.With(c.line), "") << result.With("");
    // The user sees the job, not the file in the scheduler's spool folder.
    EXPECT_EQ(result.With("ERROR").find(c.file), std::string::npos) << result.With("ERROR");
    // No reason is left on the queue but the one for an unreachable printer.
    EXPECT_EQ(result.Count("STATE: +connecting-to-device"), result.Count("STATE: -connecting-to-device"));
    EXPECT_EQ(result.Count("STATE: +media-needed"), result.Count("STATE: -media-needed"));
  }
}

// A prompt that stops the job holds it with the prompt's text in the last
// message, which CUPS keeps as the job's state message.
TEST_F(CupsBackendTest, HeldJobNamesThePromptAndThePolicy) {
  const std::string job = CreateJob("prompt", kPromptJob);
  BackendResult result = Run(FileUri("out.bin"), job);
  ASSERT_EQ(result.exitCode, CUPS_BACKEND_HOLD);
  const std::string& last = result.lines.back();
  EXPECT_EQ(last.rfind("ERROR: ", 0), 0u) << last;
  EXPECT_NE(last.find("the prompt \"Load the vinyl\" was answered by kvx-prompts=cancel"), std::string::npos) << last;
  EXPECT_EQ(kvxtest::ReadFile(folder_.Path("out.bin")), "P1");
  // While the box was up the queue showed it.
  std::vector<std::string> expected = {"STATE: +media-needed", "INFO: Load the vinyl"};
  auto at = std::search(result.lines.begin(), result.lines.end(), expected.begin(), expected.end());
  EXPECT_NE(at, result.lines.end()) << result.With("");
}

TEST_F(CupsBackendTest, CopiesPrintTheJobThatManyTimes) {
  const std::string job = CreateJob("wait", kWaitJob);
  const std::string raw = kvxtest::RawJobBytes(job);
  BackendResult result = Run(FileUri("out.bin"), job, "kvx-prompts=ok", "3");
  ASSERT_EQ(result.exitCode, CUPS_BACKEND_OK) << result.With("");
  EXPECT_EQ(kvxtest::ReadFile(folder_.Path("out.bin")), raw + raw + raw);
  EXPECT_EQ(result.Count("INFO: printing copy 3 of 3"), 1u);
  EXPECT_EQ(result.Count("STATE: +media-needed"), 3u);
}

// Without a file CUPS gives the job on standard input: it is copied to a
// temporary file, which is removed afterwards whatever happened.
TEST_F(CupsBackendTest, StandardInputIsPrintedAndItsCopyRemoved) {
  const std::string job = CreateJob("wait", kWaitJob);
  const std::string text = folder_.Path("note.txt");
  kvxtest::WriteFile(text, "Please print this note.\n");
  struct Case {
    std::string file;
    int exitCode;
  };
  for (const Case& c : {Case{job, CUPS_BACKEND_OK}, Case{text, CUPS_BACKEND_FAILED}}) {
    SCOPED_TRACE(c.file);
    int input = ::open(c.file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(input, 0);
    BackendResult result = Run(FileUri("out.bin"), "", "kvx-prompts=ok", "1", input);
    ::close(input);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.With("");
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path("tmp")));
  }
  // The job's bytes, and nothing of the text file, which never opened the
  // port.
  EXPECT_EQ(kvxtest::ReadFile(folder_.Path("out.bin")), kvxtest::RawJobBytes(job));
}

// An error the library logs while the job goes on, and a record of a class
// this build does not know, are warnings; the rest of the job prints as
// kvxspool raw gives it.
TEST_F(CupsBackendTest, RefusedTemplateIsAWarningAndTheRestPrints) {
  const std::string job = CreateJob("refused", kRefusedTemplateJob);
  BackendResult result = Run(FileUri("out.bin"), job);
  ASSERT_EQ(result.exitCode, CUPS_BACKEND_OK) << result.With("");
  const std::string warnings = result.With("WARNING: ");
  EXPECT_NE(warnings.find("CStrObPath::GenRawData: the stored template m_strMoveCmd"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("job 7 (title): section at offset"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("skipped a record of unknown class CStrObFromAnotherBuild"), std::string::npos) << warnings;
  EXPECT_EQ(kvxtest::ReadFile(folder_.Path("out.bin")), kvxtest::RawJobBytes(job));
}

// On the virtual printer every call shows as a DEBUG line, long hex cut.
TEST_F(CupsBackendTest, VirtualPrinterCallsAreDebugLines) {
  const std::string job = CreateJob("wait", R"({"sections": [{"kind": 2, "data": {"hex": ")" +
                                                std::string(400, 'a') + R"("}}]})");
  kvxtest::WriteFile(folder_.Path("printer.json"), R"({"port": {"copies": 5}})");
  BackendResult result = Run("kvx:sim:" + folder_.Path("printer.json"), job);
  ASSERT_EQ(result.exitCode, CUPS_BACKEND_OK) << result.With("");
  const std::string debug = result.With("DEBUG: transcript: {\"call\":\"Write\"");
  EXPECT_NE(debug.find("\"hex\":\"" + std::string(128, 'a') + "... (400 characters)\""), std::string::npos) << debug;
}

TEST(CupsMessages, OneLineEachWithinTheSchedulersLimit) {
  std::vector<std::string> lines;
  kvxcups::CupsMessages messages([&lines](const std::string& line) { lines.push_back(line); }, 64);
  messages.Info("two\nlines\r");
  // 80 bytes of two-byte characters after the six of "INFO: ": the line is
  // cut before the character that does not fit whole.
  std::string umlauts;
  for (int i = 0; i < 40; ++i) umlauts += "\xc3\xa4";
  messages.Info(umlauts);
  messages.Raise("media-needed");
  messages.Raise("media-needed");
  messages.Lower("media-needed");
  messages.Raise("connecting-to-device");
  messages.LowerAll();
  messages.Lower("media-needed");  // no longer raised: nothing
  EXPECT_EQ(lines, (std::vector<std::string>{"INFO: two lines \n", "INFO: " + umlauts.substr(0, 56) + "\n",
                                             "STATE: +media-needed\n", "STATE: +connecting-to-device\n",
                                             "STATE: -connecting-to-device\n", "STATE: -media-needed\n"}));
}

TEST(CupsJobOptions, PromptsFromTheJobsOptions) {
  EXPECT_EQ(kvxcups::JobOptions::Parse("").prompts, kvxspool::PromptAnswer::Cancel);
  kvxcups::JobOptions options = kvxcups::JobOptions::Parse("finishings=3 kvx-prompts=ok document-name-supplied='a b'");
  EXPECT_EQ(options.prompts, kvxspool::PromptAnswer::Ok);
  EXPECT_EQ(options.all.at("document-name-supplied"), "a b");
  EXPECT_EQ(kvxcups::JobOptions::Parse("kvx-prompts=cancel").prompts, kvxspool::PromptAnswer::Cancel);
  EXPECT_THROW(kvxcups::JobOptions::Parse("kvx-prompts=OK!"), kvxspool::ToolError);
}

// The port hands the output stage the reason of the port underneath, and a
// sensor set on it replaces the port's own.
TEST(CupsPort, PassesReasonsOnAndTakesASensor) {
  std::vector<std::string> lines;
  kvxcups::CupsMessages messages([&lines](const std::string& line) { lines.push_back(line); });
  kvxspool::FilePort file("/nonexistent-folder/out.bin", kvxspool::PortSettings{});
  kvxcups::CupsPort port(file, messages);
  EXPECT_THROW(port.Open(), kvxspool::ToolError);
  EXPECT_EQ(lines, (std::vector<std::string>{"STATE: +connecting-to-device\n", "STATE: -connecting-to-device\n"}));
  std::uint32_t written = 0;
  EXPECT_EQ(port.Write("x", 1, &written), 0);
  EXPECT_EQ(port.LastError(), "the port is not open");
  EXPECT_EQ(port.Sensor(), nullptr);
  kvx::test::FakeStatusSensor sensor;
  port.SetSensor(&sensor);
  EXPECT_EQ(port.Sensor(), &sensor);
}

// CUPS cancels a printing job with SIGTERM: the job's abort object sees it.
TEST(JobAbortTerminate, SigtermAbortsTheJob) {
  kvxspool::JobAbort abort;
  abort.AbortOnTerminate();
  EXPECT_EQ(abort.IsAborted(), 0);
  std::raise(SIGTERM);
  EXPECT_NE(abort.IsAborted(), 0);
  EXPECT_EQ(abort.Reason(), "terminated");
}

}  // namespace

#endif  // KVX_TOOL_PATH
