// kvxspool with the Mutoh printers: jobs written by create carry the
// prologues to raw and to the virtual printer, settings edits each of the
// three pages (both of Mutoh01's) and the edited job prints the changed
// commands; an overlap index outside its list ends raw and print with one
// line.
#ifdef KVX_TOOL_PATH

#include "support/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace {

using kvxtest::ObjectRawHex;
using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using nlohmann::json;

// Mutoh01 has weaving mode 1, which picks index 1 of the overlap list "4,8" and gives "*OL8" in
// kMutoh01Bytes. Its FW text keeps the backslash literally. The Valuejet's m_nInterlace of 2 shows
// as "*IP,2". The raw section 1b2a follows both objects.
constexpr const char* kJob = R"({
  "sections": [
    {"kind": 2, "objects": [
      {"class": "CStrObMutoh01", "fields": {
        "m_strWeaveNames": "Normal,Fine", "m_strOverlapValues": "4,8", "m_bWeaving": 1, "m_nWeavingMode": 1,
        "m_nFWSelector": 2, "m_strFWText": "Banner\\033 3x1"}},
      {"class": "CStrObMutohValuejet", "fields": {"m_nModelCode": 10, "m_dDryTime": 2.5, "m_nInterlace": 2}}]},
    {"kind": 2, "data": {"hex": "1b2a"}}]})";

// The expected raw data of the Mutoh01 object as created from kJob, before any edits.
const std::string kMutoh01Bytes =
    "\x07Mutoh_PM*TM1;*CM7;*CB1;*SC2,0,0,0,0,0;*ST1800,0,1;*LY0,0,0,0,0,0;*PC1,0;*RM0,0,0,0;*DN1;*IP1,3;*PR0;*DT0;"
    "*OL8;*FW1,Banner\\033 3x1;*FF;";
const std::string kValuejetBytes = "\x07Mutoh_PM*ID280;*TM1;*PQ0;*IP,2;*PC0,12;*FF;";

class ToolMutohTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvxtest::WriteFile(folder_.Path("job.json"), kJob);
    ToolResult created = RunTool({"create", job_, "--from", folder_.Path("job.json")});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    // This one printer config serves every test, including the bad-overlap test.
    kvxtest::WriteFile(folder_.Path("printer.json"), R"({"port": {"class": "OVUniversalPort"}})");
  }

  // What the virtual printer took, from the transcript's Write entries.
  std::string PrintedHex(const std::string& path) {
    const std::string transcript = folder_.Path("transcript.json");
    ToolResult printed =
        RunTool({"print", path, "--port", "sim:" + folder_.Path("printer.json"), "--transcript", transcript});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    std::string written;
    // On failure this returns an empty string. The caller's comparison then fails instead of a
    // missing transcript being parsed.
    if (printed.exitCode != 0) return written;
    for (const json& entry : json::parse(kvxtest::ReadFile(transcript))) {
      if (entry["call"] == "Write") written += entry["hex"].get<std::string>();
    }
    return written;
  }

  TempFolder folder_;
  // This member is initialized after folder_ only because folder_ is declared first.
  std::string job_ = folder_.Path("job.kvl");
};

TEST_F(ToolMutohTest, CreatedJobGivesTheProloguesInRawAndOnThePrinter) {
  ToolResult objects = RunTool({"objects", job_, "--json"});
  ASSERT_EQ(objects.exitCode, 0) << objects.err;
  std::map<std::string, json> fields;
  const json listed = json::parse(objects.out);
  for (const json& field : listed[0]["objects"][0]["fields"]) fields[field["name"]] = field["value"];
  // All 55 fields are listed, including unset ones with their defaults, such as m_nHeadSetValue -1
  // and m_nReserved8 0.
  EXPECT_EQ(fields.size(), 55u);
  EXPECT_EQ(fields["m_strFWText"], "Banner\\033 3x1");
  EXPECT_EQ(fields["m_nHeadSetValue"], -1);
  EXPECT_EQ(fields["m_nReserved8"], 0);

  const std::vector<std::string> raw = ObjectRawHex(job_);
  ASSERT_EQ(raw.size(), 2u);
  EXPECT_EQ(raw[0], kvxtest::LowerHex(kMutoh01Bytes));
  EXPECT_EQ(raw[1], kvxtest::LowerHex(kValuejetBytes));
  // The printer receives each object's raw data in job order, then the raw section.
  EXPECT_EQ(PrintedHex(job_), raw[0] + raw[1] + "1b2a");
}

TEST_F(ToolMutohTest, SettingsEditEveryPageAndTheEditedJobPrintsTheChanges) {
  const std::string mutohEdited = folder_.Path("mutoh.kvl");
  // Check boxes are switched on with one --set before their values are set with another.
  ToolResult mutoh = RunTool({"settings", job_, "--object", "0", "--set", "Layers=3", "--set", "Weaving=Normal",
                              "--set", "Media Settings=on", "--set", "Use Media=on", "--set", "Use Media=12",
                              "--set", "Heater B=on", "--set", "Heater B=41", "--ok", "--out", mutohEdited});
  ASSERT_EQ(mutoh.exitCode, 0) << mutoh.err;
  EXPECT_NE(mutoh.out.find("Layer 3\nWeaving mode Normal\nMedia Settings On\nUse Media On\nMedia 12\n"
                           "Use Heater B On\nHeater B temp 41\n"),
            std::string::npos)
      << mutoh.out;

  ToolResult listing = RunTool({"settings", mutohEdited, "--object", "0", "--json"});
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  const json pages = json::parse(listing.out)["pages"];
  // Mutoh01 has two pages, and the second one is the media page.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1]["dialog"], 20744);
  EXPECT_EQ(pages[1]["caption"], "Media Settings");

  const std::string bothEdited = folder_.Path("both.kvl");
  // This starts from mutohEdited, so bothEdited carries the edits of both objects.
  ToolResult valuejet = RunTool({"settings", mutohEdited, "--object", "1", "--set", "Send Heater Values=on",
                                 "--set", "Heater 1=on", "--set", "Heater 1=40", "--set", "Dry Time=4.5", "--set",
                                 "Weave=WOW 2", "--ok", "--out", bothEdited});
  ASSERT_EQ(valuejet.exitCode, 0) << valuejet.err;
  EXPECT_NE(valuejet.out.find("DryTime 4.5\n"), std::string::npos) << valuejet.out;

  const std::vector<std::string> raw = ObjectRawHex(bothEdited);
  ASSERT_EQ(raw.size(), 2u);
  // Compared with kMutoh01Bytes, *MS140 and *FH41 are new, *PC1 becomes *PC3, and *OL8 becomes
  // *OL4. *OL4 is index 0 of "4,8", picked by Normal, the first weave name.
  EXPECT_EQ(raw[0], kvxtest::LowerHex("\x07Mutoh_PM*TM1;*MS140;*CM7;*CB1;*SC2,0,0,0,0,0;*ST1800,0,1;*LY0,0,0,0,0,0;*PC3,0;"
                        "*RM0,0,0,0;*DN1;*IP1,3;*PR0;*DT0;*OL4;*FW1,Banner\\033 3x1;*FH41;*FF;"));
  EXPECT_EQ(raw[1], kvxtest::LowerHex("\x07Mutoh_PM*ID280;*TM1;*PQ0;*IP,13;*PC0,22;*FH40;*PH0;*DH0;*FF;"));
  EXPECT_EQ(PrintedHex(bothEdited), raw[0] + raw[1] + "1b2a");
}

TEST_F(ToolMutohTest, OverlapIndexOutsideItsListEndsRawAndPrintWithOneLine) {
  kvxtest::WriteFile(folder_.Path("bad.json"), R"({"sections": [{"kind": 2, "objects": [
      {"class": "CStrObMutoh01", "fields": {"m_bWeaving": 1, "m_nWeavingMode": 5, "m_strOverlapValues": "4,8"}}]}]})");
  const std::string bad = folder_.Path("bad.kvl");
  // create accepts the bad index; the error only shows when the raw data is built.
  ASSERT_EQ(RunTool({"create", bad, "--from", folder_.Path("bad.json")}).exitCode, 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"raw", bad, "--out", folder_.Path("bad.bin")},
        std::vector<std::string>{"print", bad, "--port", "sim:" + folder_.Path("printer.json")}}) {
    SCOPED_TRACE(args[0]);
    ToolResult result = RunTool(args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("raw data of CStrObMutoh01"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("weaving mode 5 is not an index of the overlap list \"4,8\""), std::string::npos)
        << result.err;
    // Exactly one newline: the whole error is a single line.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

}  // namespace

#endif  // KVX_TOOL_PATH
