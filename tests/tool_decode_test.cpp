// kvxspool decode end to end: the demo job's Mimaki run with every parameter
// named, the JSON contract, the head of a raw section, one object, and the
// bytes a print sends (a file: port's output and a sim: transcript) decoding
// to the same commands as the job.
#ifdef KVX_TOOL_PATH

#include "support/ToolJobTest.h"
#include "support/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using json = nlohmann::ordered_json;

// Objects of several command languages, and print data between them.
constexpr const char* kJob = R"({
  "job_name": "decode",
  "sections": [
    {"kind": 2, "objects": [
      {"class": "CStrObMimakiJV33", "fields": {"m_nQuality": 2, "m_nDotSize": 1, "m_nResolution1": 720,
        "m_nResolution2": 720, "m_bUseHeaterGlobal": 1, "m_bUsePrintHeater": 1, "m_nPrintHeaterTemp": 40}},
      {"class": "CStrObWait", "fields": {"m_nMode": 2}},
      {"class": "CStrObMimakiJV4", "fields": {"m_bSendFeedCorrection": 1, "m_nFeedCorrection": -5}},
      {"class": "CStrObRoland01", "fields": {"m_strPJLTemplate": "@PJL SET MODE = %s\\n", "m_nPassIndex": 3,
        "m_nResolutionX": 720, "m_nResolutionY": 720, "m_bSendFeedSpeed": 1, "m_nFeedSpeed": 20}},
      {"class": "CStrObMS", "fields": {"m_nJobId": 77, "m_nLength": 5000, "m_nDirection": 1, "m_nMaxDirection": 2}},
      {"class": "CStrObMutoh01", "fields": {"m_nPasses": 1, "m_bBidirectional": 1}},
      {"class": "CStrObEpsonS40600", "fields": {"m_strJobName": "decode", "m_nDryingTimePerPage": 30}}]},
    {"kind": 1, "data": {"hex": "00800080008000800080"}},
    {"kind": 3, "objects": [
      {"class": "CStrObMutohValuejet", "fields": {"m_nModelCode": 3, "m_nInterlace": 4}}]}]})";

// Fixture for the decode tests: it hands kJob and an empty ordered JSON array to the shared job
// fixture, and the tests below use its job_ path and its RunJson helper.
class ToolDecodeTest : public kvxtest::ToolJobTest<json> {
 protected:
  ToolDecodeTest() : ToolJobTest(kJob, json::array()) {}
};

// The commands a printer is told, as language, command and parameters: what
// a job and a capture of its print must agree on. Runs not understood (the
// print data) and the raw sections' summaries are left out.
json Told(const json& entries) {
  // Only language, command and parameters are kept, so keys such as section, object, offset and
  // hex, which depend on where the bytes sit, do not enter the comparison between a job and its
  // capture.
  json told = json::array();
  for (const json& entry : entries) {
    // A null command marks a run the decoder did not understand; "raster" marks a print data
    // summary. Both are dropped.
    if (entry["command"].is_null() || entry["command"] == "raster") continue;
    told.push_back(json{{"language", entry["language"]}, {"command", entry["command"]}, {"params", entry["params"]}});
  }
  return told;
}

// The demo job is built from the JSON in the source tree, then decoded twice: once as text for a
// person and once as JSON for its object 0.
TEST_F(ToolDecodeTest, TheDemoJobListsTheJV33RunWithEveryParameterNamed) {
  const std::string demo = folder_.Path("demo.kvl");
  ToolResult created =
      RunTool({"create", demo, "--from", std::string(KVX_SOURCE_DIR) + "/tools/kvxspool/demo/demo-job.json"});
  ASSERT_EQ(created.exitCode, 0) << created.err;

  ToolResult decoded = RunTool({"decode", demo});
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  EXPECT_NE(decoded.out.find("object 0: CStrObMimakiJV33, 67 bytes of Mimaki Q/P commands"), std::string::npos)
      << decoded.out;
  // Each QP parameter appears by name, and each coded value appears with its hex and its meaning,
  // such as 0xFF for ink layers.
  EXPECT_NE(decoded.out.find("QP        print mode: dot size 0x01 = variable, resolution 1 0 dpi, resolution 2 0 "
                             "dpi, passes 16, pass flag 0, direction 0x00 = bidirectional, ink layers 0xFF = "
                             "printer's own setting, weave pattern 0x00 = default"),
            std::string::npos)
      << decoded.out;
  EXPECT_NE(decoded.out.find("raster    raster data: 15 bytes (not shown)"), std::string::npos) << decoded.out;

  std::vector<std::string> run;
  // Only object 0's entries are collected, in order. Each must be mimaki-q, name every parameter,
  // and carry no note.
  for (const json& entry : RunJson({"decode", demo, "--json"})) {
    if (entry["object"] != 0) continue;
    run.push_back(entry["command"]);
    EXPECT_EQ(entry["language"], "mimaki-q");
    for (const auto& param : entry["params"].items()) EXPECT_FALSE(param.key().empty());
    EXPECT_FALSE(entry.contains("note")) << entry.dump();
  }
  // The JV33's whole command sequence, in the order it is sent.
  EXPECT_EQ(run, (std::vector<std::string>{"QK", "Q@", "QP", "QA", "QC", "QH", "PB", "PO", "PP"}));
}

// Because json is ordered_json, items() yields keys in stored order, so comparing against keys
// checks the order as well as the set. The optional note key is left out before comparing.
TEST_F(ToolDecodeTest, JsonHasOneObjectPerCommandWithTheContractsKeys) {
  const json entries = RunJson({"decode", job_, "--json"});
  ASSERT_FALSE(entries.empty());
  const std::vector<std::string> keys = {"section", "object", "class",  "offset", "size",
                                         "language", "command", "params", "text",   "hex"};
  for (const json& entry : entries) {
    std::vector<std::string> got;
    for (const auto& item : entry.items()) {
      if (item.key() != "note") got.push_back(item.key());
    }
    EXPECT_EQ(got, keys) << entry.dump();
  }
  // The JV33's QP: numbers as numbers, the printer's own setting as null,
  // the bytes as lowercase hexadecimal.
  const json& qp = entries[2];
  ASSERT_EQ(qp["command"], "QP");
  EXPECT_EQ(qp["class"], "CStrObMimakiJV33");
  EXPECT_EQ(qp["object"], 0);
  // The QP command is the third entry, 13 bytes into object 0. Its 28 hex digits are 14 bytes,
  // which matches size.
  EXPECT_EQ(qp["offset"], 13);
  EXPECT_EQ(qp["size"], 14);
  EXPECT_EQ(qp["params"]["dot size"], 0x10);
  EXPECT_EQ(qp["params"]["passes"], 16);
  // The byte 0xFF, the printer's own setting in the text output, becomes null in JSON.
  EXPECT_TRUE(qp["params"]["ink layers"].is_null());
  EXPECT_EQ(qp["hex"], "51500b10d002d002100000ffff00");

  // The print data: one summary, its bytes not shown.
  bool raster = false;
  // The kind 1 section belongs to no object, so its summary has a null object. Its size, 10, is
  // the 20 hex digits of the job's data.
  for (const json& entry : entries) {
    if (entry["command"] != "raster") continue;
    raster = true;
    EXPECT_TRUE(entry["object"].is_null());
    EXPECT_EQ(entry["size"], 10);
    EXPECT_EQ(entry["hex"], "");
  }
  EXPECT_TRUE(raster);
}

TEST_F(ToolDecodeTest, ACaptureOfThePrintDecodesToTheSameCommandsAsTheJob) {
  const json job = Told(RunJson({"decode", job_, "--json"}));
  // A floor on the count keeps two empty lists from passing as equal.
  ASSERT_GT(job.size(), 40u);

  const std::string capture = folder_.Path("capture.bin");
  // The bytes a file: port writes are decoded with the language guessed.
  ToolResult printed = RunTool({"print", job_, "--port", "file:" + capture, "--quiet"});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_EQ(Told(RunJson({"decode", "--capture", capture, "--language", "auto", "--json"})), job);

  // An empty sim config is enough for the print. Its transcript is then decoded with --transcript,
  // and both captures must agree with the job.
  kvxtest::WriteFile(folder_.Path("printer.json"), "{}");
  const std::string transcript = folder_.Path("transcript.json");
  printed = RunTool({"print", job_, "--port", "sim:" + folder_.Path("printer.json"), "--transcript", transcript});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_EQ(Told(RunJson({"decode", "--capture", transcript, "--transcript", "--json"})), job);
}

TEST_F(ToolDecodeTest, OneObjectAndOneLanguage) {
  // Objects count from 0 across the job, so object 2 is the CStrObMimakiJV4.
  const json entries = RunJson({"decode", job_, "--object", "2", "--json"});
  ASSERT_FALSE(entries.empty());
  for (const json& entry : entries) EXPECT_EQ(entry["class"], "CStrObMimakiJV4");
  EXPECT_EQ(entries.back()["command"], "MF");

  // Read as Q/P commands, the JV4's M commands are not understood: its
  // introducer is a run of bytes and what looks like a command of the same
  // two-letter syntax has no layout.
  const json forced = RunJson({"decode", job_, "--object", "2", "--language", "mimaki-q", "--json"});
  ASSERT_FALSE(forced.empty());
  EXPECT_TRUE(forced[0]["command"].is_null());
  EXPECT_EQ(forced[0]["hex"].get<std::string>().substr(0, 4), "1b40");
  for (const json& entry : forced) {
    EXPECT_EQ(entry["language"], "mimaki-q");
    EXPECT_EQ(entry["text"].get<std::string>().find("resolution"), std::string::npos) << entry.dump();
  }
}

TEST_F(ToolDecodeTest, ARawSectionShowsItsHeadUnlessAll) {
  std::string hex;
  // Each turn adds 4 bytes, so 1500 turns make 6000. The value alternates ff/05, and turn 1499 is
  // odd, so the last value is 05.
  for (int i = 0; i < 1500; ++i) hex += "514801" + std::string(i % 2 ? "05" : "ff");  // 6000 bytes of QH
  kvxtest::WriteFile(folder_.Path("raw.json"),
                     R"({"sections": [{"kind": 2, "objects": [{"class": "CStrObMimakiJV33"}]},
                         {"kind": 1, "data": {"hex": ")" + hex + R"("}}]})");
  const std::string raw = folder_.Path("raw.kvl");
  ToolResult created = RunTool({"create", raw, "--from", folder_.Path("raw.json")});
  ASSERT_EQ(created.exitCode, 0) << created.err;

  // Entries with a null object come from the raw section. Object 0's JV33 entries are filtered
  // out.
  auto rawEntries = [&](const std::vector<std::string>& args) {
    json entries = json::array();
    for (const json& entry : RunJson(args)) {
      if (entry["object"].is_null()) entries.push_back(entry);
    }
    return entries;
  };
  const json head = rawEntries({"decode", raw, "--json"});
  // Without --all, 1024 commands of 4 bytes are decoded (4096 bytes). A 1025th entry sums up the
  // remaining 6000 - 4096 = 1904 bytes.
  ASSERT_EQ(head.size(), 1025u);
  EXPECT_EQ(head[1023]["command"], "QH");
  EXPECT_TRUE(head[1024]["command"].is_null());
  EXPECT_EQ(head[1024]["offset"], 4096);
  EXPECT_EQ(head[1024]["size"], 1904);
  EXPECT_EQ(head[1024]["text"], "1904 more bytes not decoded");

  // With --all, all 1500 QH commands are decoded, and the last carries value 5.
  const json all = rawEntries({"decode", raw, "--all", "--json"});
  ASSERT_EQ(all.size(), 1500u);
  EXPECT_EQ(all.back()["params"]["value"], 5);
}

TEST_F(ToolDecodeTest, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  // Usage mistakes exit with 2, and unreadable or wrong input exits with 1. kJob holds 7 objects
  // in its first section and 1 in its kind 3 section, hence 8.
  const Case cases[] = {
      {{"decode", job_, "--language", "klingon"}, 2, "--language klingon: not a command language"},
      {{"decode", job_, "--transcript"}, 2, "--transcript needs --capture"},
      {{"decode", job_, "--object", "99"}, 2, "--object 99: the job has 8 objects"},
      {{"decode", "--capture", folder_.Path("missing.bin")}, 1, "missing.bin"},
      {{"decode", "--capture", job_, "--transcript"}, 1, "not a transcript"},
  };
  for (const Case& c : cases) {
    ToolResult result = RunTool(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
    // Each message is only required to appear somewhere in standard error, not to be all of it.
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

}  // namespace

#endif  // KVX_TOOL_PATH
