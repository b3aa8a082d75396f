// kvxspool with the Roland objects and the M-command Mimakis: a job written
// by create, its fields listed by objects, edited through the settings
// pages, printed to the virtual printer (the heater dialogue, the PJL text,
// the command runs) and shown by raw with the same bytes.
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
using nlohmann::json;

// The job every test here starts from: one kind-2 section whose five objects sit at fixed numbers
// (heater init 0, Roland 1, JV3 2, JV22 3, JV4 4), then a kind-1 data section whose four bytes are
// written last. The Roland PJL template's placeholders are filled at print time. The "\\n" in the
// raw string is the JSON escape for a newline.
constexpr const char* kJob = R"({
  "job_name": "Roland and older Mimakis",
  "sections": [
    {"kind": 2, "objects": [
      {"class": "CStrObRolandInitHeaters", "fields": {"m_vecHeaterCommand": {"hex": "1b480d"}}},
      {"class": "CStrObRoland01", "fields": {
        "m_strPJLTemplate": "@PJL SET MODE=\"%s\" X=%d Y=%d BIDIR=%s PASS=%d LAYERS=%d FEED=%d DRY=%.1f\\n",
        "m_nPassIndex": 5, "m_nResolutionX": 540, "m_nResolutionY": 720, "m_nOverprint": 1, "m_nScanInterval": 25}},
      {"class": "CStrObMimakiJV3", "fields": {"m_nResolutionRow": 4}},
      {"class": "CStrObMimakiJV22", "fields": {"m_nOverprint": 1}},
      {"class": "CStrObMimakiJV4", "fields": {"m_nOverprint": 1, "m_bVariableDot": 1, "m_nQuality": 1}}]},
    {"kind": 1, "data": {"hex": "00112233"}}]})";

class ToolRolandMimakiTest : public kvxtest::ToolJobTest<> {
 protected:
  // Hands kJob to the base fixture; the tests then read job_ and write their copies into folder_.
  ToolRolandMimakiTest() : ToolJobTest(kJob) {}

  // Edits one object through its page and writes the job anew as out.
  void Edit(const std::string& in, int object, const std::vector<std::string>& sets, const std::string& out) {
    // object is the zero-based number of the object as the objects listing gives it.
    std::vector<std::string> args = {"settings", in, "--object", std::to_string(object)};
    // Each value becomes its own --set pair, kept in the given order. The calls below always put a
    // switch such as "Calibration=on" before the value it enables.
    for (const std::string& set : sets) {
      args.push_back("--set");
      args.push_back(set);
    }
    // The copy goes to out and in is left as it was, so each Edit can start from the previous
    // one's output.
    args.insert(args.end(), {"--ok", "--out", out});
    ToolResult edited = RunTool(args);
    // An ASSERT in a void helper returns only from Edit, not from the test. The test is still
    // marked failed.
    ASSERT_EQ(edited.exitCode, 0) << edited.err;
  }
};

TEST_F(ToolRolandMimakiTest, ObjectsListEveryFieldByName) {
  const json sections = RunJson({"objects", job_, "--json"});
  // Only the kind-2 section holds objects, so the raw kind-1 section is not listed.
  ASSERT_EQ(sections.size(), 1u);
  const json& objects = sections[0]["objects"];
  ASSERT_EQ(objects.size(), 5u);
  struct Expected {
    const char* className;
    int version;
    std::size_t fields;
    const char* lastField;
  };
  // Field counts include fields the job never set. CStrObRoland01, at version 3, lists 29 fields
  // although kJob sets only six.
  const Expected expected[] = {
      {"CStrObRolandInitHeaters", 1, 1, "m_vecHeaterCommand"},
      {"CStrObRoland01", 3, 29, "m_nCompatibleMode"},
      {"CStrObMimakiJV3", 1, 24, "m_nEjectMode"},
      {"CStrObMimakiJV22", 1, 17, "m_bVariableDot"},
      {"CStrObMimakiJV4", 1, 20, "m_nEjectMode"},
  };
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(expected[i].className);
    EXPECT_EQ(objects[i]["class"], expected[i].className);
    EXPECT_EQ(objects[i]["version"], expected[i].version);
    // Asserted so that back() is never read from a list of the wrong length.
    ASSERT_EQ(objects[i]["fields"].size(), expected[i].fields);
    EXPECT_EQ(objects[i]["fields"].back()["name"], expected[i].lastField);
  }
  EXPECT_EQ(objects[0]["fields"][0]["value"], (json{{"hex", "1b480d"}}));
  // A field entry carries name, type, since and value. Field 1 of the Roland holds the 5 that kJob
  // gave it.
  EXPECT_EQ(objects[1]["fields"][1], (json{{"name", "m_nPassIndex"}, {"type", "int"}, {"since", 1}, {"value", 5}}));
  // The last two Roland fields have since values of 2 and 3, the only ones above 1 that this test
  // checks, matching the object's version 3.
  EXPECT_EQ(objects[1]["fields"][27]["since"], 2);
  EXPECT_EQ(objects[1]["fields"][28]["since"], 3);
  // kJob sets only m_nResolutionRow on the JV3, yet field 2 holds "2,4,8", so the listing shows a
  // value the job never set.
  EXPECT_EQ(objects[2]["fields"][2]["value"], "2,4,8");
}

TEST_F(ToolRolandMimakiTest, EditedJobPrintsTheHeaterDialogueThePjlAndTheRuns) {
  const std::string roland = folder_.Path("roland.kvl");
  const std::string jv4 = folder_.Path("jv4.kvl");
  const std::string edited = folder_.Path("edited.kvl");
  // Three chained edits: the Roland page into roland.kvl, the JV4 page into jv4.kvl, and the JV3
  // heater into edited.kvl, so edited.kvl carries all three.
  Edit(job_, 1,
       {"Calibration=on", "Calibration=1.5", "Suction=User", "Suction Power=40", "Periodical Cleaning=Soft",
        "Cleaning Interval=30", "Direction=Bi"},
       roland);
  Edit(roland, 4, {"Media Feed Correction=on", "Media Feed Correction=-5"}, jv4);
  Edit(jv4, 2, {"Heater=on", "pre=on", "pre=40"}, edited);

  // The sensor answers 0, 0, then 1, which gives the three AreHeatersReady polls below, with a 50
  // ms sleep after each answer of 0.
  kvxtest::WriteFile(folder_.Path("printer.json"), R"({"sensor": {"AreHeatersReady": [0, 0, 1]}})");
  const std::string transcriptPath = folder_.Path("transcript.json");
  ToolResult printed = RunTool({"print", edited, "--port", "sim:" + folder_.Path("printer.json"), "--transcript",
                                transcriptPath});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  const json transcript = json::parse(kvxtest::ReadFile(transcriptPath));

  // The template line takes BIDIR=ON from "Direction=Bi". The settings add one line each:
  // calibration 1.5 printed as 1.50, cleaning interval 30 printed as 1800, and suction power 40
  // printed as D40.
  const std::string pjl =
      "@PJL SET MODE=\"(540x720 16p B S)\" X=540 Y=720 BIDIR=ON PASS=8 LAYERS=1 FEED=0 DRY=2.5\n"
      "@PJL SET CALIBRATION = 1.50\n"
      "@PJL SET CLEANINGWHILEPRINTING=1800,1\n"
      "@PJL SET PRINTINGVACUUMPOWER=D40\n";
  // Order: port mode, the heater command, the waiting dialogue and its Result, then one Write per
  // object with raw bytes, and last the data section.
  const json expected = json::array({
      json{{"call", "GetPortMode"}, {"result", 0}},
      json{{"call", "Write"}, {"hex", "1b480d"}, {"result", 1}},
      json{{"call", "SetStatusText"}, {"text", "- Waiting for heaters"}},
      json{{"call", "AreHeatersReady"}, {"result", 0}},
      json{{"call", "Sleep"}, {"ms", 50}},
      json{{"call", "AreHeatersReady"}, {"result", 0}},
      json{{"call", "Sleep"}, {"ms", 50}},
      json{{"call", "AreHeatersReady"}, {"result", 1}},
      json{{"call", "SetStatusText"}, {"text", ""}},
      // The default sensor is a unified-library one: its job-checked flag too.
      json{{"call", "Result"},
           {"class", "CStrObRolandInitHeaters"},
           {"dialogue", "status"},
           {"result", 1},
           {"abort_reason", ""},
           {"job_checked", false}},
      json{{"call", "Write"}, {"hex", kvxtest::LowerHex(pjl)}, {"result", 1}},
      // JV3: row 4 allows no bit at medium without m_bVariableDot; MK with the pre-heater at 40.
      json{{"call", "Write"}, {"hex", "1b404d44d002d0024d500400ffffffffffffff4d43004d450000004d4b0028000000"},
           {"result", 1}},
      json{{"call", "Write"}, {"hex", "1b404d44d002d0024d500100ffffffffffffff4d43004d42004d46ff"}, {"result", 1}},
      // JV4: 720 dpi, medium, variable dot: 0x82 and MB 01; MA FF FF 01 05.
      json{{"call", "Write"},
           {"hex", "1b404d44d002d0024d508200ffffffffffffff4d43004d450000004d42014d41ffff01054d46ff"},
           {"result", 1}},
      json{{"call", "Write"}, {"hex", "00112233"}, {"result", 1}},
  });
  // The whole transcript is compared, so an extra, missing or reordered call fails the test.
  EXPECT_EQ(transcript, expected);

  // raw: the same bytes, without the dialogue.
  std::vector<std::string> raw;
  // Sections with objects give one raw_hex per object. Any other section gives its data_hex.
  for (const json& section : RunJson({"raw", edited, "--json"})) {
    if (!section.contains("objects")) {
      raw.push_back(section["data_hex"]);
      continue;
    }
    for (const json& object : section["objects"]) raw.push_back(object["raw_hex"]);
  }
  std::vector<std::string> written;
  // Entries 0 to 9 are the port mode, the heater write, the dialogue and its Result. Entry 10, the
  // PJL Write, is the first write of raw bytes.
  for (std::size_t i = 10; i < transcript.size(); ++i) written.push_back(transcript[i]["hex"]);
  // The object section comes first, so its heater object heads the list. Dropping that entry
  // aligns raw with written.
  raw.erase(raw.begin());  // the heater object has no raw data
  EXPECT_EQ(raw, written);
}

TEST_F(ToolRolandMimakiTest, HeaterDialogueThatIsAbortedStopsTheJobWithItsReason) {
  // A printer whose heaters never get ready: the virtual time limit aborts.
  kvxtest::WriteFile(folder_.Path("printer.json"),
                     R"({"sensor": {"AreHeatersReady": 0}, "virtual_time_limit_ms": 1000})");
  const std::string transcriptPath = folder_.Path("transcript.json");
  ToolResult printed = RunTool({"print", job_, "--port", "sim:" + folder_.Path("printer.json"), "--transcript",
                                transcriptPath});
  EXPECT_EQ(printed.exitCode, 1);
  EXPECT_NE(printed.err.find("User aborted waiting for heaters"), std::string::npos) << printed.err;
  const json transcript = json::parse(kvxtest::ReadFile(transcriptPath));
  const json& last = transcript.back();
  EXPECT_EQ(last["call"], "Result");
  EXPECT_EQ(last["result"], 0);
  EXPECT_EQ(last["abort_reason"], "User aborted waiting for heaters");
  // Even when the dialogue is aborted, the status text is cleared just before the Result.
  EXPECT_EQ(transcript[transcript.size() - 2], (json{{"call", "SetStatusText"}, {"text", ""}}));
}

}  // namespace

#endif
