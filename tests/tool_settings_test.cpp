// kvxspool settings: a JV33 job written by create, edited through its
// settings page from the command line, copied with everything else as it
// was, and printed to the virtual printer with the changed command bytes;
// refusals and usage mistakes.
#ifdef KVX_TOOL_PATH

#include "support/SettingsListing.h"
#include "support/ToolJobTest.h"
#include "support/ToolProcess.h"

#include <kvxspooldata/devices/PageFactoryRegistry.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace {

using kvxtest::ObjectRawHex;
using kvxtest::RunTool;
using kvxtest::SettingsControl;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using nlohmann::json;

// A wait object, a JV33 with its heaters and feed correction not sent, a
// record of a class this library does not know, and a raw section; with a
// job name, comment, property block and preview that a copy must keep.
constexpr const char* kJob = R"({
  "job_name": "banner 3x1",
  "comment": "settings test",
  "properties": {"hex": "0badcafe"},
  "previews": [{"solid": {"width": 3, "height": 2, "color": "ff8000"}}],
  "sections": [
    {"kind": 2, "objects": [
      {"class": "CStrObWait", "fields": {"m_nMode": 0}},
      {"class": "CStrObMimakiJV33", "fields": {"m_nInkCount": 4, "m_strPassList": "4,8,16"}},
      {"class": "CStrObFromAnotherRip", "record_hex": "0100000007"}]},
    {"kind": 2, "data": {"hex": "1b2a0102"}}]})";

constexpr int kJv33 = 1;  // the JV33's object number

bool Exists(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0;
}

class ToolSettingsTest : public kvxtest::ToolJobTest<> {
 protected:
  ToolSettingsTest() : ToolJobTest(kJob) {}
};

TEST_F(ToolSettingsTest, ListsThePageWithItsControls) {
  json listing = RunJson({"settings", job_, "--object", std::to_string(kJv33), "--json"});
  EXPECT_EQ(listing["class"], "CStrObMimakiJV33");
  EXPECT_EQ(listing["applied"], false);
  ASSERT_EQ(listing["pages"].size(), 1u);
  const json& page = listing["pages"][0];
  EXPECT_EQ(page["caption"], "Device Options");
  EXPECT_EQ(page["dialog"], 20753);
  const json& feed = SettingsControl(page, 1025);
  EXPECT_EQ(feed["label"], "Media Feed Correction");
  EXPECT_EQ(feed["range"], (json{{"min", -255}, {"max", 255}}));
  EXPECT_EQ(feed["enabled"], false);  // its check box is off
  EXPECT_EQ(SettingsControl(page, 1046)["items"], (json{"OFF", "25 %", "50 %", "75 %", "100 %"}));

  ToolResult text = RunTool({"settings", job_, "--object", std::to_string(kJv33)});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("page 0: Device Options (dialog 20753)"), std::string::npos) << text.out;
  // Columns: id, kind, label (padded to the longest on the page), value.
  const std::size_t feedLine = text.out.find("  1025  int edit  \"Media Feed Correction\"  ");
  ASSERT_NE(feedLine, std::string::npos) << text.out;
  const std::string line = text.out.substr(feedLine, text.out.find('\n', feedLine) - feedLine);
  EXPECT_NE(line.find("  = \"0\"  range -255..255  [disabled]"), std::string::npos) << line;

  // Values set without --ok show on the pages, and the tool says that
  // nothing was applied.
  ToolResult preview = RunTool({"settings", job_, "--object", std::to_string(kJv33), "--json", "--set",
                                "Media Feed Correction=on"});
  ASSERT_EQ(preview.exitCode, 0) << preview.err;
  EXPECT_EQ(SettingsControl(json::parse(preview.out)["pages"][0], 1025)["enabled"], true);
  EXPECT_NE(preview.err.find("nothing applied"), std::string::npos) << preview.err;

  // An object without pages lists none.
  ToolResult wait = RunTool({"settings", job_, "--object", "0"});
  ASSERT_EQ(wait.exitCode, 0) << wait.err;
  EXPECT_NE(wait.out.find("no settings pages"), std::string::npos) << wait.out;
}

// The edited job carries the new feed correction (QA: sign 1, magnitude 12)
// and heater bytes (QK: pre-heater 30 °C, the others off, times not sent)
// to the printer; every other object, section and job item is as it was.
TEST_F(ToolSettingsTest, EditedJobPrintsTheChangedCommandBytes) {
  const std::string edited = folder_.Path("edited.kvl");
  ToolResult result = RunTool({"settings", job_, "--object", std::to_string(kJv33), "--set",
                               "Media Feed Correction=on", "--set", "1025=-12", "--set", "Heater=on", "--set",
                               "pre=on", "--set", "pre=30", "--ok", "--out", edited});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("journal:\nPrintData changed:\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("FeedCorrection -12\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("PreHeaterTemp 30\n"), std::string::npos) << result.out;

  const std::vector<std::string> before = ObjectRawHex(job_);
  const std::vector<std::string> after = ObjectRawHex(edited);
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_NE(before[kJv33].find("5141" "03" "ff0000"), std::string::npos) << before[kJv33];
  EXPECT_NE(before[kJv33].find("514b" "07" "ffffffff00ff00"), std::string::npos) << before[kJv33];
  EXPECT_NE(after[kJv33].find("5141" "03" "010c00"), std::string::npos) << after[kJv33];
  EXPECT_NE(after[kJv33].find("514b" "07" "1e0000ffffffff"), std::string::npos) << after[kJv33];
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);

  // The copy: the same job items and sections, the same records but the
  // edited one.
  json infoBefore = RunJson({"info", job_, "--json"});
  json infoAfter = RunJson({"info", edited, "--json"});
  for (const char* key : {"job_name", "comment", "property_block_size", "complete", "kind2_counter", "part_size",
                          "total_data_size", "previews", "spool_file"}) {
    EXPECT_EQ(infoAfter[key], infoBefore[key]) << key;
  }
  json sectionsBefore = RunJson({"sections", job_, "--json"});
  json sectionsAfter = RunJson({"sections", edited, "--json"});
  ASSERT_EQ(sectionsAfter.size(), sectionsBefore.size());
  for (std::size_t i = 0; i < sectionsBefore.size(); ++i) {
    for (const char* key : {"kind", "counter", "type", "data_size"}) {
      EXPECT_EQ(sectionsAfter[i][key], sectionsBefore[i][key]) << i << " " << key;
    }
  }
  json objectsBefore = RunJson({"objects", job_, "--json"});
  json objectsAfter = RunJson({"objects", edited, "--json"});
  EXPECT_EQ(objectsAfter[0]["objects"][0], objectsBefore[0]["objects"][0]);
  EXPECT_EQ(objectsAfter[0]["objects"][2], (json{{"class", "CStrObFromAnotherRip"}, {"unknown", true}}));
  EXPECT_NE(objectsAfter[0]["objects"][1], objectsBefore[0]["objects"][1]);
  std::map<std::string, json> fields;
  for (const json& field : objectsAfter[0]["objects"][1]["fields"]) fields[field["name"]] = field["value"];
  EXPECT_EQ(fields["m_nFeedCorrection"], -12);
  EXPECT_EQ(fields["m_bSendFeedCorrection"], 1);
  EXPECT_EQ(fields["m_nPreHeaterTemp"], 30);
  EXPECT_EQ(fields["m_strPassList"], "4,8,16");
  const std::string unknownRecord = std::string("CStrObFromAnotherRip") + std::string("\x01\x00\x00\x00\x07", 5);
  EXPECT_NE(kvxtest::ReadFile(edited).find(unknownRecord), std::string::npos);

  // Printed to the virtual printer, the port gets the edited job's bytes.
  kvxtest::WriteFile(folder_.Path("printer.json"), R"({"port": {"class": "OVUniversalPort"}})");
  const std::string transcriptPath = folder_.Path("transcript.json");
  ToolResult printed = RunTool({"print", edited, "--port", "sim:" + folder_.Path("printer.json"), "--transcript",
                                transcriptPath});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  std::string written;
  for (const json& entry : json::parse(kvxtest::ReadFile(transcriptPath))) {
    if (entry["call"] == "Write") written += entry["hex"].get<std::string>();
  }
  EXPECT_EQ(written, after[0] + after[1] + after[2] + "1b2a0102");
}

TEST_F(ToolSettingsTest, RefusedValueWritesNothing) {
  const std::string out = folder_.Path("refused.kvl");
  ToolResult result = RunTool({"settings", job_, "--object", std::to_string(kJv33), "--set", "Ink Layers=on",
                               "--set", "Ink Layers=12", "--ok", "--out", out});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Please enter an integer between 1 and 9."), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Ink Layers"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;  // one line
  EXPECT_FALSE(Exists(out));
}

TEST_F(ToolSettingsTest, UsageMistakesNameTheFault) {
  const std::string jv33 = std::to_string(kJv33);
  const std::string out = folder_.Path("never.kvl");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{"--object", "3"}, 2, "no object 3: the job has 3 objects"},
      {{"--object", jv33, "--set", "Nozzle Size=3", "--ok", "--out", out}, 2, "Nozzle Size"},
      {{"--object", jv33, "--set", "Media Feed Correction=-12", "--ok", "--out", out}, 2, "Media Feed Correction"},
      {{"--object", jv33, "--set", "=3", "--ok", "--out", out}, 2, "expected LABEL_OR_ID=VALUE"},
      {{"--object", jv33, "--set", "Heater=on", "--out", out}, 2, "--out needs --ok"},
      {{"--object", "0", "--set", "Mode=1", "--ok", "--out", out}, 2, "has no settings pages"},
      {{"--object", "2", "--ok", "--out", out}, 1, "CStrObFromAnotherRip, which this library does not know"},
      {{"--object", jv33, "--ok", "--out", "job.kvl"}, 2, "is the job being read"},
  };
  for (Case& c : cases) {
    std::vector<std::string> args = {"settings", job_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (args.back() == "job.kvl") args.back() = job_;
    ToolResult result = RunTool(args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  EXPECT_FALSE(Exists(out));
}

// OK without changes applies nothing new: the journal says so and the copy
// holds the same records.
TEST_F(ToolSettingsTest, OkWithoutChangesCopiesTheJob) {
  const std::string out = folder_.Path("same.kvl");
  ToolResult result = RunTool({"settings", job_, "--object", std::to_string(kJv33), "--ok", "--out", out});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("journal: no changes"), std::string::npos) << result.out;
  EXPECT_EQ(RunJson({"objects", out, "--json"}), RunJson({"objects", job_, "--json"}));
  EXPECT_EQ(ObjectRawHex(out), ObjectRawHex(job_));
}

// A new user's first try: OK on the pages of an object of every class that
// has pages, with its defaults, is accepted and changes no record (a value
// outside its range behind a switch that is off does not block it); range
// limits are listed without exponents.
TEST(ToolSettingsEveryClass, OkOnTheDefaultsIsAcceptedAndChangesNothing) {
  kvx::EnsurePageFactoriesLinked();
  std::vector<std::string> classes;
  std::set<std::string> seen;
  for (const kvx::PageFactoryEntry* entry : kvx::PageFactories()) {
    if (seen.insert(entry->className).second) classes.push_back(entry->className);
  }
  ASSERT_FALSE(classes.empty());
  json objects = json::array();
  for (const std::string& name : classes) objects.push_back({{"class", name}, {"fields", json::object()}});
  TempFolder folder;
  kvxtest::WriteFile(folder.Path("job.json"), json{{"sections", {{{"kind", 2}, {"objects", objects}}}}}.dump());
  const std::string job = folder.Path("job.kvl");
  ToolResult created = RunTool({"create", job, "--from", folder.Path("job.json")});
  ASSERT_EQ(created.exitCode, 0) << created.err;
  ToolResult listing = RunTool({"objects", job, "--json"});
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  const json before = json::parse(listing.out);
  const std::vector<std::string> raw = ObjectRawHex(job);
  for (std::size_t i = 0; i < classes.size(); ++i) {
    SCOPED_TRACE(classes[i]);
    const std::string object = std::to_string(i);
    ToolResult listed = RunTool({"settings", job, "--object", object});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("int edit") != std::string::npos) {
        EXPECT_EQ(line.find("e+"), std::string::npos) << line;
      }
    }
    const std::string out = folder.Path("ok-" + object + ".kvl");
    ToolResult ok = RunTool({"settings", job, "--object", object, "--ok", "--out", out});
    if (classes[i] == "CStrObRoland01") {
      // Its "Ink Layers" field has no switch: it is always enabled, and a
      // new object holds 0, outside 1 to 3, so OK asks for a value.
      EXPECT_EQ(ok.exitCode, 1);
      EXPECT_NE(ok.err.find("Ink Layers"), std::string::npos) << ok.err;
      continue;
    }
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find("journal: no changes"), std::string::npos) << ok.out;
    ToolResult copied = RunTool({"objects", out, "--json"});
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    EXPECT_EQ(json::parse(copied.out), before);
    EXPECT_EQ(ObjectRawHex(out), raw);
  }
}

TEST(ToolSettingsEveryClass, IntRangesAreWholeNumbersInFull) {
  TempFolder folder;
  kvxtest::WriteFile(folder.Path("job.json"),
                     R"({"sections": [{"kind": 2, "objects": [{"class": "CStrObMutohValuejet"}]}]})");
  const std::string job = folder.Path("job.kvl");
  ToolResult created = RunTool({"create", job, "--from", folder.Path("job.json")});
  ASSERT_EQ(created.exitCode, 0) << created.err;
  // A locale with a decimal comma changes nothing.
  ToolResult listed = RunTool({"settings", job, "--object", "0", "--language", "en-US"},
                              kvxtest::ToolOptions{.path = "", .environment = {"LC_ALL=de_DE.UTF-8"}});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_NE(listed.out.find("range 0..2147483647"), std::string::npos) << listed.out;
}

}  // namespace

#endif  // KVX_TOOL_PATH
