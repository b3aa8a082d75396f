// The backend kvx with a real CUPS: each test starts its own cupsd
// (PrivateCupsd) with the backend and MIME files as "cmake --install"
// installs them, makes a queue whose device URI points at a raw-socket
// printer of the test, and prints with lp.
#include "PrivateCupsd.h"
#include "support/TestPrinterServer.h"
#include "support/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

using kvxtest::InstalledBackend;
using kvxtest::PrivateCupsd;
using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::TestPrinterServer;
using kvxtest::ToolResult;

// Several families of objects (Mimaki, Mutoh, a wait for the operator,
// generic, pass-through, cutter) and a raw section.
constexpr const char* kFamiliesJob = R"({"job_name": "families", "sections": [
  {"kind": 2, "objects": [
    {"class": "CStrObMimakiJV33", "fields": {"m_nInkCount": 4, "m_strPassList": "4,8,16"}},
    {"class": "CStrObMutoh01", "fields": {"m_nPasses": 1, "m_bBidirectional": 1}},
    {"class": "CStrObWait", "fields": {"m_nMode": 1, "m_strMessage": "Load media"}},
    {"class": "CStrObDirection", "fields": {"m_strCommand": "D%d;", "m_strValues": "1,2"}},
    {"class": "CStrObByteStream", "record_hex": "1b40"}]},
  {"kind": 1, "set_counter": 1, "data": {"hex": "00112233445566778899"}},
  {"kind": 3, "objects": [
    {"class": "CStrObCut"},
    {"class": "CStrObPath", "fields": {"m_strMoveCmd": "PU%.0f,%.0f;", "m_strLineCmd": "PD%.0f,%.0f;",
                                       "m_Polylines": [[[0, 0], [100, 50]]]}}]}]})";

// The path's move template takes integers where the object gives numbers:
// the object logs that it refused it and sends nothing for the path; the
// rest of the job prints.
constexpr const char* kRefusedTemplateJob = R"({"sections": [
  {"kind": 2, "objects": [
    {"class": "CStrObMimakiJV33", "fields": {"m_nInkCount": 4}},
    {"class": "CStrObPath", "fields": {"m_strMoveCmd": "PU%d,%d;", "m_Polylines": [[[0, 0], [100, 50]]]}},
    {"class": "CStrObByteStream", "record_hex": "1b40"}]},
  {"kind": 1, "data": {"hex": "a1a2a3"}}]})";

constexpr const char* kPromptJob = R"({"sections": [
  {"kind": 2, "objects": [
    {"class": "CStrObPrompt", "fields": {"m_strData": "P1", "m_strMessage": "Load the vinyl"}},
    {"class": "CStrObByteStream", "record_hex": "1b40"}]}]})";

class CupsSystemTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The backend and MIME files as cmake --install puts them, below a
    // folder of the tests instead of the root.
    installRoot_ = new TempFolder();
    const std::string destdir = installRoot_->Path("install");
    ToolResult installed = RunTool({"--install", KVX_TEST_BINARY_DIR, "--component", "cups"},
                                   kvxtest::ToolOptions{KVX_CMAKE_COMMAND, {"DESTDIR=" + destdir}}, 120);
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    installed_.backend = destdir + KVX_INSTALLED_BACKEND_DIR + "/kvx";
    installed_.configFolder = destdir + KVX_INSTALLED_CONFIG_DIR;
  }

  static void TearDownTestSuite() {
    delete installRoot_;
    installRoot_ = nullptr;
  }

  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "cupsd runs its backends as the user lp only when started as root";
    ASSERT_FALSE(installed_.backend.empty());
  }

  std::unique_ptr<PrivateCupsd> StartCupsd() { return std::make_unique<PrivateCupsd>(installed_); }

  std::string CreateJob(const std::string& name, const std::string& description) {
    return kvxtest::CreateJob(folder_, name, description);
  }

  // Makes queue name on cupsd with the device URI and options.
  static void AddQueue(const PrivateCupsd& cupsd, const std::string& name, const std::string& uri,
                       std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"-p", name, "-E", "-v", uri, "-o", "printer-error-policy=abort-job"};
    args.insert(args.end(), options.begin(), options.end());
    ToolResult added = cupsd.Client("lpadmin", args);
    ASSERT_EQ(added.exitCode, 0) << added.out << added.err;
  }

  // Sends a file with lp; returns the job id.
  static std::string Print(const PrivateCupsd& cupsd, const std::string& queue, const std::string& file,
                           std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"-d", queue};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(file);
    ToolResult sent = cupsd.Client("lp", args);
    EXPECT_EQ(sent.exitCode, 0) << sent.out << sent.err;
    std::string id = kvxtest::JobIdOf(sent.out);
    EXPECT_FALSE(id.empty()) << sent.out;
    return id;
  }

  // The job's lines of lpstat -l for finished jobs (its "Status:" line is
  // the job's state message).
  static std::string FinishedJob(const PrivateCupsd& cupsd, const std::string& queue, const std::string& id) {
    ToolResult listed = cupsd.Client("lpstat", {"-W", "completed", "-l", "-o", queue});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    const std::string name = queue + "-" + id + " ";
    std::size_t at = listed.out.find(name);
    if (at == std::string::npos) return std::string();
    std::size_t next = listed.out.find("\n" + queue + "-", at + name.size());
    return listed.out.substr(at, next == std::string::npos ? std::string::npos : next - at);
  }

  static InstalledBackend installed_;
  static TempFolder* installRoot_;
  TempFolder folder_;
};

InstalledBackend CupsSystemTest::installed_;
TempFolder* CupsSystemTest::installRoot_ = nullptr;

TEST_F(CupsSystemTest, InstallPutsTheBackendWhereCupsRunsItUnprivileged) {
  struct stat info{};
  ASSERT_EQ(::stat(installed_.backend.c_str(), &info), 0) << installed_.backend;
  EXPECT_EQ(info.st_mode & 07777, 0755u);
  ToolResult discovery = RunTool({}, kvxtest::ToolOptions{installed_.backend, {}});
  EXPECT_EQ(discovery.exitCode, 0);
  EXPECT_EQ(discovery.out.rfind("network kvx ", 0), 0u) << discovery.out;
}

// lp sends a job of several object families; the printer receives exactly
// the bytes kvxspool raw gives, once per copy, and lpstat lists the job as
// finished.
TEST_F(CupsSystemTest, PrintsAJobAsTheOutputStageSendsIt) {
  const std::string job = CreateJob("families", kFamiliesJob);
  const std::string expected = kvxtest::RawJobBytes(job);
  ASSERT_FALSE(expected.empty());
  TestPrinterServer printer;
  auto cupsd = StartCupsd();
  AddQueue(*cupsd, "rip-jv33", "kvx:" + printer.Uri());

  const std::string id = Print(*cupsd, "rip-jv33", job);
  std::vector<std::string> received = printer.Connections(1, 60);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(kvxtest::LowerHex(received[0]), kvxtest::LowerHex(expected));
  EXPECT_TRUE(cupsd->WaitForJobLog(id, "Job completed")) << cupsd->ErrorLog();
  EXPECT_NE(FinishedJob(*cupsd, "rip-jv33", id), "");

  const std::string copies = Print(*cupsd, "rip-jv33", job, {"-n", "2"});
  received = printer.Connections(3, 60);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[1], expected);
  EXPECT_EQ(received[2], expected);
  EXPECT_TRUE(cupsd->WaitForJobLog(copies, "Job completed")) << cupsd->ErrorLog();
}

// A job whose section header is cut short fails as a job error: the job is
// aborted with the reader's reason as its state message, and the queue goes
// on. A job whose object refuses its stored template prints the rest.
TEST_F(CupsSystemTest, DamagedJobIsAbortedWithTheReadersReason) {
  const std::string whole = CreateJob("families", kFamiliesJob);
  ToolResult sections = RunTool({"sections", whole, "--json"});
  ASSERT_EQ(sections.exitCode, 0) << sections.err;
  const std::uint64_t second = nlohmann::json::parse(sections.out).at(1).at("offset").get<std::uint64_t>();
  const std::string damaged = folder_.Path("damaged.kvl");
  kvxtest::WriteFile(damaged, kvxtest::ReadFile(whole).substr(0, second + 20));
  ::chmod(damaged.c_str(), 0644);
  // The reason the reader gives, as kvxspool print reports it.
  ToolResult printed = RunTool({"print", damaged, "--port", "file:" + folder_.Path("capture.bin")});
  ASSERT_EQ(printed.exitCode, 1);
  const std::string reason = printed.err.substr(printed.err.rfind(": ") + 2, std::string::npos);
  ASSERT_FALSE(reason.empty());

  TestPrinterServer printer;
  auto cupsd = StartCupsd();
  AddQueue(*cupsd, "Q", "kvx:" + printer.Uri());
  const std::string id = Print(*cupsd, "Q", damaged);
  EXPECT_TRUE(cupsd->WaitForJobLog(id, "Job aborted")) << cupsd->ErrorLog();
  const std::string finished = FinishedJob(*cupsd, "Q", id);
  EXPECT_NE(finished.find("Status: job " + id + " (damaged.kvl): "), std::string::npos) << finished;
  EXPECT_NE(finished.find(reason.substr(0, reason.find('\n'))), std::string::npos) << finished << reason;

  const std::string refused = CreateJob("refused", kRefusedTemplateJob);
  const std::string expected = kvxtest::RawJobBytes(refused);
  const std::string printedId = Print(*cupsd, "Q", refused);
  EXPECT_TRUE(cupsd->WaitForJobLog(printedId, "Job completed")) << cupsd->ErrorLog();
  EXPECT_TRUE(cupsd->WaitForJobLog(printedId, "was refused")) << cupsd->ErrorLog();
  std::vector<std::string> received = printer.Connections(2, 60);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1], expected);
}

// Nothing listens where the queue points: the backend asks CUPS to retry,
// and the job prints once the printer is there.
TEST_F(CupsSystemTest, UnreachablePrinterIsRetriedUntilItAnswers) {
  const std::string job = CreateJob("families", kFamiliesJob);
  const std::string expected = kvxtest::RawJobBytes(job);
  const int port = kvxtest::RefusingPort();
  auto cupsd = StartCupsd();
  AddQueue(*cupsd, "Q", "kvx:tcp://127.0.0.1:" + std::to_string(port));

  const std::string id = Print(*cupsd, "Q", job);
  ASSERT_TRUE(cupsd->WaitForJobLog(id, "Backend returned status 6")) << cupsd->ErrorLog();
  TestPrinterServer printer(TestPrinterServer::OnPort{port});
  std::vector<std::string> received = printer.Connections(1, 90);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], expected);
  EXPECT_TRUE(cupsd->WaitForJobLog(id, "Job completed")) << cupsd->ErrorLog();
}

// A second host's queue forwards over IPP to the queue of the first, whose
// backend prints the job.
TEST_F(CupsSystemTest, QueueOnAnotherHostPrintsThroughBoth) {
  const std::string job = CreateJob("families", kFamiliesJob);
  const std::string expected = kvxtest::RawJobBytes(job);
  TestPrinterServer printer;
  auto first = StartCupsd();
  auto second = StartCupsd();
  AddQueue(*first, "Q", "kvx:" + printer.Uri(), {"-o", "printer-is-shared=true"});
  AddQueue(*second, "R", "ipp://" + first->Server() + "/printers/Q");

  const std::string id = Print(*second, "R", job);
  std::vector<std::string> received = printer.Connections(1, 90);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], expected);
  EXPECT_TRUE(second->WaitForJobLog(id, "Job completed")) << second->ErrorLog();
  EXPECT_NE(FinishedJob(*second, "R", id), "");
  EXPECT_NE(first->ErrorLog().find("Job completed"), std::string::npos) << first->ErrorLog();
}

TEST_F(CupsSystemTest, TextFileNeverReachesThePrinter) {
  const std::string text = folder_.Path("note.txt");
  kvxtest::WriteFile(text, "Please print this note.\n");
  ::chmod(text.c_str(), 0644);
  TestPrinterServer printer;
  auto cupsd = StartCupsd();
  AddQueue(*cupsd, "Q", "kvx:" + printer.Uri());

  const std::string id = Print(*cupsd, "Q", text);
  EXPECT_TRUE(cupsd->WaitForJobLog(id, "Job aborted")) << cupsd->ErrorLog();
  EXPECT_NE(FinishedJob(*cupsd, "Q", id).find("not a spool file"), std::string::npos);
  EXPECT_EQ(printer.Accepted(), 0u);
}

// A prompt is answered by kvx-prompts: the default cancel holds the job
// with the prompt's text, the queue's default ok prints it, and the job's
// own option wins over the queue's.
TEST_F(CupsSystemTest, PromptsFollowTheQueueAndTheJob) {
  const std::string job = CreateJob("prompt", kPromptJob);
  const std::string expected = kvxtest::RawJobBytes(job);
  TestPrinterServer printer;
  auto cupsd = StartCupsd();
  AddQueue(*cupsd, "Q", "kvx:" + printer.Uri());

  const std::string held = Print(*cupsd, "Q", job);
  EXPECT_TRUE(cupsd->WaitForJobLog(held, "Job held indefinitely")) << cupsd->ErrorLog();
  ToolResult waiting = cupsd->Client("lpstat", {"-l", "-o", "Q"});
  EXPECT_NE(waiting.out.find("Load the vinyl"), std::string::npos) << waiting.out;

  ToolResult changed = cupsd->Client("lpadmin", {"-p", "Q", "-o", "kvx-prompts-default=ok"});
  ASSERT_EQ(changed.exitCode, 0) << changed.err;
  const std::string printed = Print(*cupsd, "Q", job);
  EXPECT_TRUE(cupsd->WaitForJobLog(printed, "Job completed")) << cupsd->ErrorLog();
  const std::string refused = Print(*cupsd, "Q", job, {"-o", "kvx-prompts=cancel"});
  EXPECT_TRUE(cupsd->WaitForJobLog(refused, "Job held indefinitely")) << cupsd->ErrorLog();

  // A held job goes on with the prompts answered OK once released.
  ToolResult released = cupsd->Client("lp", {"-i", refused, "-o", "kvx-prompts=ok", "-H", "resume"});
  ASSERT_EQ(released.exitCode, 0) << released.out << released.err;
  EXPECT_TRUE(cupsd->WaitForJobLog(refused, "Job completed")) << cupsd->ErrorLog();

  // The held jobs' connections got the prompt's data and no more; the
  // printed ones got everything.
  std::vector<std::string> received = printer.Connections(4, 60);
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0], "P1");
  EXPECT_EQ(received[1], "P1" + expected);
  EXPECT_EQ(received[2], "P1");
  EXPECT_EQ(received[3], "P1" + expected);
}

}  // namespace
