// kvxspool with the Mimaki printers that answer on their port and the
// remote-idle prompt: a job made by create, its objects, and its print to
// the virtual printer with the row-shift checks, port parameters, writes,
// trailer, sleep and prompts in the transcript.
#ifdef KVX_TOOL_PATH

#include "support/ToolProcess.h"
#include "support/TranscriptJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using kvxtest::TranscriptCalls;
using kvxtest::TranscriptEntries;
using nlohmann::json;

// One object section with five Mimaki objects and a raw section of one byte. The JV300 gives its
// row-shift request in hex form, while the UCJV300 gives "51" as a bare string; both reach the
// Query entries as request_hex. The JV300 expects a reply of 6 bytes showing row shift 3.
const char kJob[] = R"({"sections": [
  {"kind": 2, "objects": [
    {"class": "CStrObMimakiLayers", "fields": {"m_bWaitForRemoteIdle": 1}},
    {"class": "CStrObMimakiJV300", "fields": {
      "m_strCommand": "QP\\%03o\\%03o\\%03o\\%03o\\%03o", "m_nValue1": 258, "m_bMultiplyByCopies": 1,
      "m_strPortParameter": "Layer", "m_nPortParameter": 2,
      "m_vecRowShiftRequest": {"hex": "1b52"}, "m_nRowShiftReplyLength": 6, "m_nRowShift": 3}},
    {"class": "CStrObMimakiTS300P", "fields": {"m_strCommand": "TS%d", "m_bFormat": 0, "m_vecTrailer": "0c"}},
    {"class": "CStrObMimakiUCJV300", "fields": {
      "m_strCommand": "UC\\%03o", "m_vecRowShiftRequest": "51", "m_nRowShiftReplyLength": 6}},
    {"class": "CStrObMimakiUJV100", "fields": {"m_strCommand": "UJ", "m_nSleepSeconds": 1}}]},
  {"kind": 2, "data": {"hex": "aa"}}]})";

// Each test gets its own TempFolder with job.kvl created from kJob. A fatal failure in SetUp skips
// the test body, so no test runs against a missing job.
class ToolMimakiBidirectionalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvxtest::WriteFile(folder_.Path("job.json"), kJob);
    ToolResult created = RunTool({"create", Job(), "--from", folder_.Path("job.json")});
    ASSERT_EQ(created.exitCode, 0) << created.err;
  }

  std::string Job() const { return folder_.Path("job.kvl"); }

  // Prints the job to a virtual printer with this config; returns the
  // result and fills transcript.
  ToolResult Print(const std::string& config, json* transcript) {
    // The config is rewritten on every call.
    kvxtest::WriteFile(folder_.Path("printer.json"), config);
    std::string transcriptPath = folder_.Path("transcript.json");
    // The transcript is read whatever the exit code, so the failing-job tests still check the
    // calls made before the stop. json::parse throws if no valid transcript was written.
    ToolResult result = RunTool({"print", Job(), "--port", "sim:" + folder_.Path("printer.json"), "--transcript",
                                 transcriptPath});
    *transcript = json::parse(kvxtest::ReadFile(transcriptPath));
    return result;
  }

  TempFolder folder_;
};

TEST_F(ToolMimakiBidirectionalTest, ObjectsListEveryFieldByName) {
  ToolResult result = RunTool({"objects", Job(), "--json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Section 0 is the object section; its five objects come in kJob order.
  const json objects = json::parse(result.out)[0]["objects"];
  ASSERT_EQ(objects.size(), 5u);
  auto fieldNames = [](const json& object) {
    std::vector<std::string> names;
    for (const json& field : object["fields"]) names.push_back(field["name"]);
    return names;
  };
  EXPECT_EQ(fieldNames(objects[0]), (std::vector<std::string>{"m_bWaitForRemoteIdle"}));
  // All of the record's fields are listed, not only those set in kJob: m_nValue2, m_nSleepSeconds
  // and m_bFormat appear too.
  EXPECT_EQ(fieldNames(objects[1]),
            (std::vector<std::string>{"m_strCommand", "m_nValue1", "m_nValue2", "m_bMultiplyByCopies",
                                      "m_nSleepSeconds", "m_bFormat", "m_strPortParameter", "m_nPortParameter",
                                      "m_vecRowShiftRequest", "m_nRowShiftReplyLength", "m_nRowShift"}));
  EXPECT_EQ(objects[1]["version"], 4);
  // Index 8 is m_vecRowShiftRequest in the list above, listed in the hex form it was given in.
  EXPECT_EQ(objects[1]["fields"][8]["value"], (json{{"hex", "1b52"}}));
  EXPECT_EQ(objects[2]["fields"].back()["name"], "m_vecTrailer");
  // The TS300P trailer was given as the plain string "0c" and is listed in hex form.
  EXPECT_EQ(objects[2]["fields"].back()["value"], (json{{"hex", "0c"}}));
  EXPECT_EQ(objects[4]["version"], 1);
  // The UJV100 lists eight fields, though kJob sets only two.
  EXPECT_EQ(fieldNames(objects[4]).size(), 8u);

  // The objects send everything in their dialogues: the raw data is the
  // raw section alone.
  ToolResult raw = RunTool({"raw", Job(), "--out", folder_.Path("raw.bin")});
  ASSERT_EQ(raw.exitCode, 0) << raw.err;
  // The objects add no raw bytes, so only the data section's single byte remains.
  EXPECT_EQ(kvxtest::ReadFile(folder_.Path("raw.bin")), "\xaa");
}

TEST_F(ToolMimakiBidirectionalTest, PrintRunsEveryDialogue) {
  json transcript;
  // Queries are answered in order. The JV300 gets 000000000300, which is 6 bytes as its reply
  // length asks. The UCJV300 gets 7 bytes against its 6. IsPrinterReady answers 0, 0, then 1; the
  // later polls by JV300 and UCJV300 still see ready.
  ToolResult result = Print(R"({
      "port": {"copies": 2, "query": ["000000000300", "55555555000055"]},
      "sensor": {"IsPrinterReady": [0, 0, 1]},
      "prompts": ["ok"]})",
                            &transcript);
  ASSERT_EQ(result.exitCode, 0) << result.err;

  std::vector<std::string> expected = {
      // Layers: not ready, asks until the printer is.
      "IsPrinterReady", "MessageBox", "IsPrinterReady", "MessageBox", "IsPrinterReady", "Result",
      // JV300: ready, same row shift, port parameter, the filled template.
      "IsPrinterReady", "Query", "SetPortParameters", "CommitPortParameters", "GetNumCopies", "Write", "Result",
      // TS300P: the template unchanged, then the trailer.
      "GetNumCopies", "Write", "Write", "Result",
      // UCJV300: a reply of the wrong size is logged and the job goes on.
      "IsPrinterReady", "Query", "GetNumCopies", "Write", "Result"};
  // 20 sleeps of 50 ms make the 1 second of m_nSleepSeconds.
  for (int i = 0; i < 20; ++i) expected.push_back("Sleep");  // UJV100: one second in 50 ms steps
  // The UJV100's own dialogue, then the final Write of the raw section.
  for (const char* call : {"GetNumCopies", "Write", "Result", "Write"}) expected.push_back(call);
  EXPECT_EQ(TranscriptCalls(transcript), expected);

  const std::vector<json> prompts = TranscriptEntries(transcript, "MessageBox");
  EXPECT_NE(prompts[0]["text"].get<std::string>().find("\"remote idle\""), std::string::npos);
  // The low four bits of the MessageBox type pick the buttons; 1 is the Windows OK/Cancel set.
  EXPECT_EQ(prompts[0]["type"].get<int>() & 0xF, 1);  // OK and Cancel

  const std::vector<json> queries = TranscriptEntries(transcript, "Query");
  EXPECT_EQ(queries[0],
            (json{{"call", "Query"}, {"request_hex", "1b52"}, {"reply_length", 6}, {"hex", "000000000300"}}));
  EXPECT_EQ(queries[1]["request_hex"], "51");
  EXPECT_EQ(TranscriptEntries(transcript, "SetPortParameters")[0],
            (json{{"call", "SetPortParameters"}, {"text", "Layer"}, {"value", 2}}));

  std::vector<std::string> written;
  for (const json& write : TranscriptEntries(transcript, "Write")) written.push_back(write["hex"]);
  // The writes in job order: JV300, TS300P's template bytes, its trailer, UCJV300, UJV100, and the
  // raw byte aa.
  EXPECT_EQ(written, (std::vector<std::string>{"5150" "0804020000",  // 258 x 2 copies
                                               "54532564", "0c", "5543" "08", "554a", "aa"}));
  // Every dialogue returns 1, including the UCJV300 whose reply had the wrong size.
  for (const json& entry : TranscriptEntries(transcript, "Result")) EXPECT_EQ(entry["result"], 1) << entry;
  EXPECT_EQ(TranscriptEntries(transcript, "Sleep")[0]["ms"], 50);
}

TEST_F(ToolMimakiBidirectionalTest, AnotherRowShiftStopsTheJob) {
  json transcript;
  // A single query string answers the JV300 with row shift 4 against its m_nRowShift of 3.
  ToolResult result = Print(R"({"port": {"query": "000000000400"}, "prompts": ["ok"]})", &transcript);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("job stopped by CStrObMimakiJV300 in its status dialogue"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("row shift 4 differs from the value 3"), std::string::npos) << result.err;
  // The Layers prompt is answered ok. The JV300 stops after its query, so nothing is written, not
  // even the raw section.
  EXPECT_EQ(TranscriptCalls(transcript), (std::vector<std::string>{"MessageBox", "Result", "Query", "Result"}));
  EXPECT_TRUE(TranscriptEntries(transcript, "Write").empty());
}

TEST_F(ToolMimakiBidirectionalTest, CancelAtTheRemoteIdlePromptStopsTheJob) {
  json transcript;
  // The printer never gets ready. The first prompt is answered ok and the second cancel, after
  // which Layers gives the port back and ends with its Result.
  ToolResult result = Print(R"({"sensor": {"IsPrinterReady": 0}, "prompts": ["ok", "cancel"]})", &transcript);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("job stopped by CStrObMimakiLayers in its status dialogue"), std::string::npos)
      << result.err;
  EXPECT_EQ(TranscriptCalls(transcript), (std::vector<std::string>{"IsPrinterReady", "MessageBox", "IsPrinterReady",
                                                         "MessageBox", "PausePort", "ReleasePort", "Result"}));
}

}  // namespace

#endif  // KVX_TOOL_PATH
