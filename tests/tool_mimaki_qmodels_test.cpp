// kvxspool with the Mimaki Q-command models: a job with every class written
// by create, listed by objects, edited by settings through a page, and
// printed to the virtual printer, where the one-shot models send their run
// themselves with their port parameters, and each run reaches the printer
// once.
#ifdef KVX_TOOL_PATH

#include <kvxspooldata/spooldata/Record.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include "support/ToolJobTest.h"
#include "support/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using nlohmann::json;

constexpr const char* kJob = R"({
  "job_name": "mimaki q models",
  "sections": [
    {"kind": 2, "objects": [
      {"class": "CStrObMimakiJV5", "fields": {"m_strPassList": "4,8,16", "m_strPortParameter": "ip=10.0.0.5",
                                             "m_nPortParameter": 9100}},
      {"class": "CStrObMimakiJV34", "fields": {"m_strModeList": "4,72,16", "m_strPortParameter": "COM3",
                                              "m_nPortParameter": 2}},
      {"class": "CStrObMimakiTS3", "fields": {"m_strPassList": "1,1004,16", "m_bAvoidGapBetweenJobs": 1,
                                             "m_strUserCommands": "\\033Z"}},
      {"class": "CStrObMimakiTS500", "fields": {"m_nDotSize": 4, "m_dDryTimeValue": 2.5, "m_nDryTimeMode": 1}},
      {"class": "CStrObMimakiTX400", "fields": {"m_strPassList": "2,4,8", "m_dResolution1": 720.4}},
      {"class": "CStrObMimakiSWJ320", "fields": {"m_strPassList": "4,8", "m_nFeedSpeedValue": 100}},
      {"class": "CStrObMimakiSWJ320EA", "fields": {"m_nVacuum": 2}},
      {"class": "CStrObMimakiCJV150300", "fields": {"m_strPassList": "8,1016", "m_nFeedSpeedValue": 100,
                                                   "m_strPortParameter": "usb", "m_nPortParameter": 1}},
      {"class": "CStrObMimaki_C_JV300PLUS", "fields": {"m_nWhiteInk": 1, "m_nWhiteLayering": 3}}]},
    {"kind": 1, "data": {"hex": "aabbcc"}}]})";

const std::vector<std::string> kClasses = {"CStrObMimakiJV5",      "CStrObMimakiJV34",      "CStrObMimakiTS3",
                                           "CStrObMimakiTS500",    "CStrObMimakiTX400",     "CStrObMimakiSWJ320",
                                           "CStrObMimakiSWJ320EA", "CStrObMimakiCJV150300", "CStrObMimaki_C_JV300PLUS"};

class ToolMimakiQModelsTest : public kvxtest::ToolJobTest<> {
 protected:
  ToolMimakiQModelsTest() : ToolJobTest(kJob) {}
};

TEST_F(ToolMimakiQModelsTest, ObjectsListsEveryFieldOfEveryClassByName) {
  kvx::EnsureStreamObjectClassesLinked();
  const json sections = RunJson({"objects", job_, "--json"});
  ASSERT_EQ(sections.size(), 1u);
  const json& objects = sections[0]["objects"];
  ASSERT_EQ(objects.size(), kClasses.size());
  for (std::size_t i = 0; i < kClasses.size(); ++i) {
    SCOPED_TRACE(kClasses[i]);
    EXPECT_EQ(objects[i]["class"], kClasses[i]);
    // The fields are those of the class's record description, in order.
    std::unique_ptr<CObject> fresh(CRuntimeClass::FromName(kClasses[i].c_str())->CreateObject());
    const auto described = kvx::DumpFields(static_cast<CStrOb&>(*fresh));
    ASSERT_EQ(objects[i]["fields"].size(), described.size());
    for (std::size_t f = 0; f < described.size(); ++f) EXPECT_EQ(objects[i]["fields"][f]["name"], described[f].name);
    EXPECT_EQ(objects[i]["version"], static_cast<CStrOb&>(*fresh).RecordVersion());
  }
  const auto field = [&](std::size_t object, const std::string& name) {
    for (const json& f : objects[object]["fields"]) {
      if (f["name"] == name) return f["value"];
    }
    return json();
  };
  EXPECT_EQ(field(0, "m_strPortParameter"), "ip=10.0.0.5");
  EXPECT_EQ(field(1, "m_strModeList"), "4,72,16");
  EXPECT_EQ(field(3, "m_dDryTimeValue"), 2.5);
  EXPECT_EQ(field(7, "m_nHeaterTimer"), -1);
  EXPECT_EQ(field(8, "m_nWhiteLayering"), 3);
}

TEST_F(ToolMimakiQModelsTest, SettingsEditsAPageAndPrintSendsEachRunOnce) {
  // The CJV150/300 through its page: a high-speed quality and the top blower.
  const std::string edited = folder_.Path("edited.kvl");
  ToolResult settings = RunTool({"settings", job_, "--object", "7", "--set", "Quality=16 Pass HiSpeed", "--set",
                                 "Top Blower=on", "--set", "Top Blower=Weak", "--ok", "--out", edited});
  ASSERT_EQ(settings.exitCode, 0) << settings.err;
  EXPECT_NE(settings.out.find("nPass 16"), std::string::npos) << settings.out;
  EXPECT_NE(settings.out.find("UseTopBlowerLevel Weak"), std::string::npos) << settings.out;

  // What the output stage would send: every run once, then the raw section.
  const std::string rawPath = folder_.Path("raw.bin");
  ToolResult raw = RunTool({"raw", edited, "--out", rawPath});
  ASSERT_EQ(raw.exitCode, 0) << raw.err;
  const std::string expected = kvxtest::ReadFile(rawPath);

  kvxtest::WriteFile(folder_.Path("printer.json"), R"({"port": {"class": "SimPort"}})");
  const std::string transcriptPath = folder_.Path("transcript.json");
  ToolResult print =
      RunTool({"print", edited, "--port", "sim:" + folder_.Path("printer.json"), "--transcript", transcriptPath});
  ASSERT_EQ(print.exitCode, 0) << print.err;
  const json transcript = json::parse(kvxtest::ReadFile(transcriptPath));

  // The calls per object: the one-shot models set their port parameters
  // (when they have them) and write their run in their port dialogue; the
  // output stage then has nothing more to send for them.
  std::vector<std::string> calls;
  std::string written;
  std::vector<std::string> writes;
  for (const json& entry : transcript) {
    const std::string call = entry["call"];
    if (call == "Write") {
      written += entry["hex"].get<std::string>();
      writes.push_back(entry["hex"]);
    }
    calls.push_back(call == "Result" ? "Result " + entry["class"].get<std::string>() : call);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"SetPortParameters",
                                             "CommitPortParameters",
                                             "Write",
                                             "Result CStrObMimakiJV5",
                                             "SetPortParameters",
                                             "CommitPortParameters",
                                             "Write",
                                             "Result CStrObMimakiJV34",
                                             "Write",  // TS3
                                             "Write",
                                             "Result CStrObMimakiTS500",  //
                                             "Write",
                                             "Write",
                                             "Write",  // TX400, SWJ320, SWJ320EA
                                             "SetPortParameters",
                                             "CommitPortParameters",
                                             "Write",
                                             "Result CStrObMimakiCJV150300",
                                             "Write",
                                             "Result CStrObMimaki_C_JV300PLUS",  //
                                             "Write"}));                         // the raw section
  EXPECT_EQ(transcript[0], (json{{"call", "SetPortParameters"}, {"text", "ip=10.0.0.5"}, {"value", 9100}}));
  EXPECT_EQ(transcript[4]["text"], "COM3");
  EXPECT_EQ(transcript[14], (json{{"call", "SetPortParameters"}, {"text", "usb"}, {"value", 1}}));

  EXPECT_EQ(written, kvxtest::LowerHex(expected));

  // The edited CJV run: "GR" first, the quality as 16 passes at high speed,
  // and a drying command with the top blower level (12 parameters).
  const std::string cjv = writes[7];
  EXPECT_EQ(cjv.substr(0, 4), "4752");  // "GR"
  EXPECT_NE(cjv.find("5150"
                     "0b"
                     "01"
                     "0000"
                     "0000"
                     "10"
                     "01"),
            std::string::npos)
      << cjv;
  EXPECT_NE(cjv.find("5143"
                     "0c"
                     "ff"
                     "00"
                     "ff"
                     "ffff"
                     "ff"
                     "ff"
                     "ffffffff"
                     "01"),
            std::string::npos)
      << cjv;
  // The TS500 run carries its print definition.
  EXPECT_NE(writes[3].find("5044"
                           "04"
                           "02050301"),
            std::string::npos)
      << writes[3];
}

}  // namespace

#endif  // KVX_TOOL_PATH
