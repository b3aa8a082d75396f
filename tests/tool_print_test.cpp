// kvxspool print: to the virtual printer with a transcript, to a raw-socket
// printer (also one that drops the connection mid-job) and to a file.
#ifdef KVX_TOOL_PATH

#include "support/SpoolJobWriter.h"
#include "support/TestPrinterServer.h"
#include "support/ToolProcess.h"
#include "support/TranscriptJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>

namespace {

using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using kvxtest::TranscriptCalls;
using nlohmann::json;

std::set<std::string> Keys(const json& object) {
  std::set<std::string> keys;
  for (const auto& item : object.items()) keys.insert(item.key());
  return keys;
}

class ToolPrintTest : public ::testing::Test {
 protected:
  // Writes a job from a description and returns its path.
  std::string CreateJob(const std::string& description) {
    kvxtest::WriteFile(folder_.Path("job.json"), description);
    std::string path = folder_.Path("job.kvl");
    ToolResult created = RunTool({"create", path, "--from", folder_.Path("job.json")});
    EXPECT_EQ(created.exitCode, 0) << created.err;
    return path;
  }

  std::string RawBytes(const std::string& job) {
    std::string out = folder_.Path("expected.bin");
    ToolResult raw = RunTool({"raw", job, "--out", out});
    EXPECT_EQ(raw.exitCode, 0) << raw.err;
    return kvxtest::ReadFile(out);
  }

  // Prints job to the virtual printer with config; the transcript goes to
  // *transcript.
  ToolResult PrintToSim(const std::string& job, const std::string& config, json* transcript) {
    kvxtest::WriteFile(folder_.Path("printer.json"), config);
    std::string transcriptPath = folder_.Path("transcript.json");
    ToolResult result = RunTool({"print", job, "--port", "sim:" + folder_.Path("printer.json"), "--transcript",
                                 transcriptPath});
    *transcript = json::parse(kvxtest::ReadFile(transcriptPath));
    return result;
  }

  TempFolder folder_;
};

// A wait for the printer (status dialogue), a message (port dialogue with a
// prompt) and raw data through a port that takes two bytes per Write.
TEST_F(ToolPrintTest, SimRecordsEveryCallInOrder) {
  std::string job = CreateJob(R"({"sections": [
      {"kind": 2, "objects": [
        {"class": "CStrObWait", "fields": {"m_nMode": 2}},
        {"class": "CStrObWait", "fields": {"m_nMode": 1, "m_strMessage": "Load media"}}]},
      {"kind": 2, "data": {"hex": "0102030405"}}]})");
  kvxtest::WriteFile(folder_.Path("printer.json"), R"({
      "port": {"class": "OVUniversalPort", "write": {"accept": 2}},
      "sensor": {"IsPrinterReady": [0, 0, 1]},
      "prompts": ["ok"]})");
  std::string transcriptPath = folder_.Path("transcript.json");
  ToolResult result = RunTool({"print", job, "--port", "sim:" + folder_.Path("printer.json"), "--transcript",
                               transcriptPath});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");  // quiet in scripts

  json transcript = json::parse(kvxtest::ReadFile(transcriptPath));
  EXPECT_EQ(TranscriptCalls(transcript),
            (std::vector<std::string>{"IsPrinterReady", "PausePort", "ReleasePort", "Sleep", "IsPrinterReady", "Sleep",
                                      "IsPrinterReady", "ReacquirePort", "ResumePort", "Result", "PausePort",
                                      "ReleasePort", "MessageBox", "ReacquirePort", "ResumePort", "Result", "Write",
                                      "Write", "Write"}));
  EXPECT_EQ(transcript[3], (json{{"call", "Sleep"}, {"ms", 500}}));
  // The default sensor is a unified-library one: its job-checked flag too.
  EXPECT_EQ(transcript[9], (json{{"call", "Result"},
                                 {"class", "CStrObWait"},
                                 {"dialogue", "status"},
                                 {"result", 1},
                                 {"abort_reason", ""},
                                 {"job_checked", false}}));
  EXPECT_EQ(transcript[12]["text"], "Load media");
  EXPECT_EQ(transcript[12]["result"], 1);
  EXPECT_EQ(transcript[15]["dialogue"], "port");
  EXPECT_EQ(transcript[16], (json{{"call", "Write"}, {"hex", "0102"}, {"result", 1}}));
  EXPECT_EQ(transcript[17]["hex"], "0304");
  EXPECT_EQ(transcript[18]["hex"], "05");
  for (const json& entry : transcript) {
    if (entry["call"] == "Write") {
      EXPECT_EQ(Keys(entry), (std::set<std::string>{"call", "hex", "result"}));
    }
    if (entry["call"] == "Result" && entry["dialogue"] == "port") {
      EXPECT_EQ(Keys(entry), (std::set<std::string>{"call", "class", "dialogue", "result", "abort_reason"}));
    }
  }
}

// A maker's parameter block goes to the universal port's driver; the
// transcript shows the block, the device kind, the parameter and the text
// (null when there is none).
TEST_F(ToolPrintTest, SimRecordsDeviceBlocks) {
  std::string blockE(128, '5');
  std::string job = CreateJob(R"({"sections": [{"kind": 2, "objects": [
      {"class": "CStrObHuman", "fields": {"m_nSelector": 5, "m_BlockE": {"hex": ")" + blockE + R"("},
                                          "m_strText": "profile 7"}},
      {"class": "CStrObHuman", "fields": {"m_nSelector": 1}}]}]})");
  kvxtest::WriteFile(folder_.Path("printer.json"), R"({"port": {"class": "OVUniversalPort"}})");
  std::string transcriptPath = folder_.Path("transcript.json");
  ToolResult result = RunTool({"print", job, "--port", "sim:" + folder_.Path("printer.json"), "--transcript",
                               transcriptPath});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  json transcript = json::parse(kvxtest::ReadFile(transcriptPath));
  std::vector<json> blocks;
  for (const json& entry : transcript) {
    if (entry["call"] == "SendDeviceBlock") blocks.push_back(entry);
  }
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0], (json{{"call", "SendDeviceBlock"}, {"hex", blockE}, {"kind", 2}, {"param", 5},
                             {"text", "profile 7"}}));
  EXPECT_EQ(blocks[1]["hex"], std::string(84 * 2, '0'));
  EXPECT_EQ(blocks[1]["param"], 1);
  EXPECT_TRUE(blocks[1]["text"].is_null());
  for (const json& block : blocks) {
    EXPECT_EQ(Keys(block), (std::set<std::string>{"call", "hex", "kind", "param", "text"}));
  }
}

// A dialogue that returns 0 stops the job: nothing after it is sent, the
// exit code is 1 and the transcript shows the result.
TEST_F(ToolPrintTest, SimZeroResultStopsTheJob) {
  std::string job = CreateJob(R"({"sections": [
      {"kind": 2, "objects": [{"class": "CStrObWait", "fields": {"m_nMode": 4}}]},
      {"kind": 2, "data": {"hex": "aa"}}]})");
  kvxtest::WriteFile(folder_.Path("printer.json"), R"({"port": {"reacquire": 0}})");
  std::string transcriptPath = folder_.Path("transcript.json");
  ToolResult result = RunTool({"print", job, "--port", "sim:" + folder_.Path("printer.json"), "--transcript",
                               transcriptPath});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("job stopped by CStrObWait in its port dialogue"), std::string::npos) << result.err;
  json transcript = json::parse(kvxtest::ReadFile(transcriptPath));
  EXPECT_EQ(TranscriptCalls(transcript),
            (std::vector<std::string>{"PausePort", "ReleasePort", "ReacquirePort", "Result"}));
  EXPECT_EQ(transcript.back()["result"], 0);
}

// A printer that never gets ready would keep the wait object polling; the
// virtual printer aborts the job at its time limit, in no real time.
TEST_F(ToolPrintTest, SimTimeLimitAbortsAWaitThatNeverEnds) {
  std::string job = CreateJob(R"({"sections": [
      {"kind": 2, "objects": [{"class": "CStrObWait", "fields": {"m_nMode": 2}}]}]})");
  kvxtest::WriteFile(folder_.Path("printer.json"),
                     R"({"sensor": {"IsPrinterReady": 0}, "virtual_time_limit_ms": 600000})");
  ToolResult result = RunTool({"print", job, "--port", "sim:" + folder_.Path("printer.json")});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("time limit of 600000 ms"), std::string::npos) << result.err;
}

// The virtual printer aborts the job at virtual time 0, before the first
// call: each control object's dialogue meets the abort object set and ends
// its own way, and nothing after it is sent.
TEST_F(ToolPrintTest, SimScriptedAbortShowsEachControlObjectsAbortedPath) {
  struct Case {
    const char* object;
    const char* sensor;
    std::vector<std::string> calls;
    int result;  // of the dialogue; -1 when none runs
  } cases[] = {
      // The message is not shown.
      {R"({"class": "CStrObWait", "fields": {"m_nMode": 1, "m_strMessage": "Load media"}})", "{}",
       {"Abort", "Result"}, 0},
      // The wait for the printer ends after one poll and gives the port back.
      {R"({"class": "CStrObWait", "fields": {"m_nMode": 2}})", R"({"IsPrinterReady": 0})",
       {"Abort", "IsPrinterReady", "PausePort", "ReleasePort", "Sleep", "ReacquirePort", "ResumePort", "Result"}, 1},
      {R"({"class": "CStrObWait", "fields": {"m_nMode": 3}})", R"({"GetPrinterState": 9, "GetJobState": 1})",
       {"Abort", "GetPrinterState", "GetJobState", "Sleep", "Result"}, 1},
      // The port is released and taken back even so.
      {R"({"class": "CStrObWait", "fields": {"m_nMode": 4}})", "{}",
       {"Abort", "PausePort", "ReleasePort", "ReacquirePort", "ResumePort", "Result"}, 1},
      {R"({"class": "CStrObWait", "fields": {"m_nMode": 5}})", "{}",
       {"Abort", "PausePort", "ReleasePort", "Sleep", "ReacquirePort", "ResumePort", "Result"}, 0},
      // Its wait would be in its raw data, which is no longer asked for.
      {R"({"class": "CStrObWaitNMilliSeconds", "fields": {"m_nMilliSeconds": 2000}})", "{}", {"Abort"}, -1},
      // The bytes are sent, the operator is not asked.
      {R"({"class": "CStrObPrompt", "fields": {"m_strData": "abc", "m_strMessage": "Cut now?"}})", "{}",
       {"Abort", "Write", "Result"}, 0},
      // The test object does not look at the abort object.
      {R"({"class": "CStrObTest", "fields": {}})", "{}", {"Abort", "Sleep", "Result"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    std::string job = CreateJob(std::string(R"({"sections": [{"kind": 2, "objects": [)") + c.object +
                                R"(]}, {"kind": 2, "data": {"hex": "aa"}}]})");
    json transcript;
    ToolResult result = PrintToSim(
        job, std::string(R"({"abort_at_ms": 0, "prompts": ["ok"], "sensor": )") + c.sensor + "}", &transcript);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("abort at 0 ms (abort_at_ms)"), std::string::npos) << result.err;
    EXPECT_EQ(TranscriptCalls(transcript), c.calls);
    ASSERT_FALSE(transcript.empty());
    EXPECT_EQ(transcript[0], (json{{"call", "Abort"}, {"ms", 0}}));
    if (c.result >= 0) {
      EXPECT_EQ(transcript.back()["result"], c.result);
    }
  }
}

// An abort later in the job comes where the printer's virtual time reaches
// it: here during the third poll of a printer that does not get ready.
TEST_F(ToolPrintTest, SimScriptedAbortComesAtItsVirtualTime) {
  std::string job = CreateJob(R"({"sections": [
      {"kind": 2, "objects": [{"class": "CStrObWait", "fields": {"m_nMode": 2}}]}]})");
  json transcript;
  ToolResult result = PrintToSim(job, R"({"sensor": {"IsPrinterReady": 0}, "abort_at_ms": 1200})", &transcript);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("print aborted"), std::string::npos) << result.err;
  EXPECT_EQ(TranscriptCalls(transcript),
            (std::vector<std::string>{"IsPrinterReady", "PausePort", "ReleasePort", "Sleep", "IsPrinterReady", "Sleep",
                                      "IsPrinterReady", "Sleep", "Abort", "ReacquirePort", "ResumePort", "Result"}));
  EXPECT_EQ(transcript[8], (json{{"call", "Abort"}, {"ms", 1200}}));
}

// Prompts without a script: --answer decides.
TEST_F(ToolPrintTest, AnswerCancelStopsAPromptingJob) {
  std::string job = CreateJob(R"({"sections": [
      {"kind": 2, "objects": [{"class": "CStrObWait", "fields": {"m_nMode": 1, "m_strMessage": "Go on?"}}]}]})");
  kvxtest::WriteFile(folder_.Path("printer.json"), "{}");
  std::string transcriptPath = folder_.Path("transcript.json");
  ToolResult result = RunTool({"print", job, "--port", "sim:" + folder_.Path("printer.json"), "--answer", "cancel",
                               "--transcript", transcriptPath});
  // The wait object's message does not stop the job whatever the answer.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  json transcript = json::parse(kvxtest::ReadFile(transcriptPath));
  ASSERT_GT(transcript.size(), 2u);
  EXPECT_EQ(transcript[2]["call"], "MessageBox");
  EXPECT_EQ(transcript[2]["result"], 2);  // IDCANCEL
}

TEST_F(ToolPrintTest, TcpPrinterGetsTheRawBytes) {
  std::string job = CreateJob(R"({"sections": [
      {"kind": 2, "data": {"text": "first section "}},
      {"kind": 2, "objects": [{"class": "CStrObWait", "fields": {"m_nMode": 4}},
                              {"class": "CStrObByteStream", "record_hex": "1b2a"}]},
      {"kind": 2, "data": {"text": "last section"}}]})");
  std::string expected = RawBytes(job);
  ASSERT_EQ(expected, "first section \x1b*last section");
  kvxtest::TestPrinterServer printer;
  ToolResult result = RunTool({"print", job, "--port", printer.Uri()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> connections = printer.Connections(1);
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_EQ(connections[0], expected);
}

// The printer drops the connection after the first section, while the
// writer process has not yet written the second: the tool reconnects and the
// two connections together carry every byte exactly once.
TEST_F(ToolPrintTest, TcpConnectionDropMidJobLosesAndRepeatsNothing) {
  std::string path = folder_.Path("growing.kvl");
  std::string first(5000, 'A');
  std::string second(70000, 'B');
  for (std::size_t i = 0; i < second.size(); ++i) second[i] = static_cast<char>('a' + i % 26);
  kvxtest::ChildJobWriter writer(path, {{2, first}, {2, second}}, 1);
  kvxtest::TestPrinterServer printer(first.size(), [&writer] { writer.Release(); });
  ToolResult result = RunTool({"print", path, "--port", printer.Uri(), "--timeout", "30", "--retries", "2"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("connection lost"), std::string::npos) << result.err;
  std::vector<std::string> connections = printer.Connections(2);
  ASSERT_EQ(connections.size(), 2u);
  EXPECT_EQ(connections[0], first);
  EXPECT_EQ(connections[1], second);
  EXPECT_TRUE(writer.Finish());
}

// The printer stops taking data and drops the connection while part of what
// was sent is acknowledged and part is not: the second connection carries
// exactly the bytes that were not acknowledged, so together the two carry
// every byte once.
TEST_F(ToolPrintTest, TcpDropAfterAPartialAcknowledgementResendsOnlyTheRest) {
  std::string data(1500000, '\0');
  std::uint32_t state = 12345;
  for (char& byte : data) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  kvxtest::WriteFile(folder_.Path("data.bin"), data);
  const std::string job = CreateJob(R"({"sections": [{"kind": 2, "data": {"file": "data.bin"}}]})");
  ASSERT_EQ(RawBytes(job), data);
  kvxtest::TestPrinterServer printer(5000, {}, kvxtest::TestPrinterServer::Drop::AfterStalling);
  ToolResult result = RunTool({"print", job, "--port", printer.Uri(), "--timeout", "30", "--retries", "2"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("connection lost"), std::string::npos) << result.err;
  std::vector<std::string> connections = printer.Connections(2);
  ASSERT_EQ(connections.size(), 2u);
  EXPECT_GT(connections[0].size(), 5000u) << "the printer held acknowledged bytes it had not read";
  EXPECT_LT(connections[0].size(), data.size());
  EXPECT_EQ(connections[0].size() + connections[1].size(), data.size());
  EXPECT_TRUE(connections[0] + connections[1] == data) << "bytes were lost or sent twice";
}

TEST_F(ToolPrintTest, FilePortGetsTheRawBytes) {
  std::string job = CreateJob(R"({"sections": [
      {"kind": 2, "data": {"hex": "00ff00ff"}},
      {"kind": 2, "objects": [{"class": "CStrObByteStream", "record_hex": "abcdef"}]}]})");
  std::string out = folder_.Path("printer.prn");
  ToolResult result = RunTool({"print", job, "--port", "file:" + out});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(kvxtest::ReadFile(out), RawBytes(job));
}

}  // namespace

#endif  // KVX_TOOL_PATH
