// kvxspool with the settings objects without a device and the cutter and
// path objects: create writes all five, objects and raw show their fields
// (the path's polylines too) and bytes, settings edits the heater and origin
// pages and a cutter's modal dialog, and print sends the bytes.
#ifdef KVX_TOOL_PATH

#include "support/ToolProcess.h"
#include "support/TranscriptJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using kvxtest::LowerHex;
using kvxtest::ObjectRawHex;
using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using nlohmann::json;

// Five objects sit in one kind-2 section, followed by a section holding the single raw byte 0x0a
// that print sends after them. Commands are printf-style: "O%d,%d;" with 720 and 1440 gives
// "O720,1440;". The heater, with heater 1 on at 40 and heater 2 off, gives "H40,OFF,OFF;".
constexpr const char* kJob = R"({
  "sections": [
    {"kind": 2, "objects": [
      {"class": "CStrObDirection", "fields": {
        "m_strCommand": "\\033D%d;", "m_nSelection": 1, "m_strNameIds": "20737,20738", "m_strValues": "0,1"}},
      {"class": "CStrObOrigin", "fields": {
        "m_strCommand": "O%d,%d;", "m_nHorizontal": 720, "m_nVertical": 1440,
        "m_dHorizontalRes": 720, "m_dVerticalRes": 1440}},
      {"class": "CStrObHeater", "fields": {
        "m_strCommand": "H%s,%s,%s;", "m_strNameIds": "20741,20743", "m_bUseHeaters": -1,
        "m_bHeater1On": 1, "m_nHeater1Temp": 40, "m_nHeater1Min": 20, "m_nHeater1Max": 60,
        "m_bHeater2On": 0, "m_nHeater2Temp": 35, "m_nHeater2Min": 20, "m_nHeater2Max": 60,
        "m_nVariant": 2}},
      {"class": "CStrObCut", "fields": {
        "m_bRoland": 1, "m_bSendConditions": 1, "m_nToolType": 0, "m_nSpeed": 20, "m_nPressure": 90,
        "m_nHalfCutLength": 8, "m_nHalfCutForce": 30, "m_nPerfLength": 200, "m_strPathName": "Kiss"}},
      {"class": "CStrObPath", "fields": {
        "m_strMoveCmd": "PU%.1f,%.1f;", "m_strFirstLineCmd": "PD%.1f,%.1f;", "m_strLineCmd": "%.1f,%.1f;",
        "m_Polylines": [[[0, 0], [10, 0], [10, 5.5]], [[1, 1]]]}}]},
    {"kind": 2, "data": {"hex": "0a"}}]})";

// One expected byte string per object, in object order. The escape is split from "D1;" because a
// hex escape would otherwise take the following D as another hex digit. In the path bytes, each
// polyline's first point takes the move command, its second point the first-line command, and
// later points the line command, so the one-point polyline gives only "PU1.0,1.0;".
const std::vector<std::string> kRawBytes = {
    "\x1b" "D1;",
    "O720,1440;",
    "H40,OFF,OFF;",
    "!ST0;\nVS20;\n!FS90;\n!PE0,8,30,200;\n",
    "PU0.0,0.0;PD10.0,0.0;10.0,5.5;PU1.0,1.0;",
};

class ToolGenericCutterTest : public ::testing::Test {
 protected:
  // A failed create ends the test here. The empty printer.json gives a virtual printer with its
  // defaults.
  void SetUp() override {
    kvxtest::WriteFile(folder_.Path("job.json"), kJob);
    ToolResult created = RunTool({"create", job_, "--from", folder_.Path("job.json")});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    kvxtest::WriteFile(folder_.Path("printer.json"), "{}");
  }

  // Maps each field name to its value for one object of the first section. On failure the map
  // stays empty, and a lookup with [] then yields a null json.
  std::map<std::string, json> Fields(const std::string& path, int object) {
    ToolResult objects = RunTool({"objects", path, "--json"});
    EXPECT_EQ(objects.exitCode, 0) << objects.err;
    std::map<std::string, json> fields;
    if (objects.exitCode != 0) return fields;
    const json listed = json::parse(objects.out);
    for (const json& field : listed[0]["objects"][object]["fields"]) {
      fields[field["name"]] = field["value"];
    }
    return fields;
  }

  TempFolder folder_;
  // job_ is initialised from folder_, which works only because folder_ is declared, and so
  // constructed, first.
  std::string job_ = folder_.Path("job.kvl");
};

TEST_F(ToolGenericCutterTest, CreatedObjectsShowTheirFieldsAndBytesAndPrint) {
  std::map<std::string, json> path = Fields(job_, 4);
  // Integer coordinates from the job come back as doubles.
  EXPECT_EQ(path["m_Polylines"], json::parse("[[[0.0, 0.0], [10.0, 0.0], [10.0, 5.5]], [[1.0, 1.0]]]"));
  EXPECT_EQ(path["m_strEndCmd"], "");
  std::map<std::string, json> cut = Fields(job_, 3);
  // create fills in every field the job leaves out. The cutter has 75 fields though the job sets
  // nine, with m_nV8Value2 at 105, and the heater's unset m_nHeater4Max reads -1.
  EXPECT_EQ(cut.size(), 75u);
  EXPECT_EQ(cut["m_strPathName"], "Kiss");
  EXPECT_EQ(cut["m_nV8Value2"], 105);
  EXPECT_EQ(Fields(job_, 2)["m_nHeater4Max"], -1);

  ToolResult text = RunTool({"objects", job_});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // The text listing prints polylines without spaces and marks them as points.
  EXPECT_NE(text.out.find("m_Polylines = [[[0.0,0.0],[10.0,0.0],[10.0,5.5]],[[1.0,1.0]]]  (points)"),
            std::string::npos)
      << text.out;

  const std::vector<std::string> raw = ObjectRawHex(job_);
  ASSERT_EQ(raw.size(), kRawBytes.size());
  std::string all;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    EXPECT_EQ(raw[i], LowerHex(kRawBytes[i])) << i;
    all += raw[i];
  }

  const std::string transcript = folder_.Path("transcript.json");
  ToolResult printed =
      RunTool({"print", job_, "--port", "sim:" + folder_.Path("printer.json"), "--transcript", transcript});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  std::string written;
  for (const json& entry : kvxtest::TranscriptEntries(json::parse(kvxtest::ReadFile(transcript)), "Write")) {
    written += entry["hex"].get<std::string>();
  }
  // Print writes the objects' bytes in order and then the raw section's 0a, so the concatenated
  // Write hex must equal both together.
  EXPECT_EQ(written, all + "0a");
}

TEST_F(ToolGenericCutterTest, PolylinesOfTheWrongShapeAreBadUsage) {
  kvxtest::WriteFile(folder_.Path("bad.json"), R"({"sections": [{"kind": 2, "objects": [
      {"class": "CStrObPath", "fields": {"m_Polylines": [[[0, 0, 1]]]}}]}]})");
  ToolResult result = RunTool({"create", folder_.Path("bad.kvl"), "--from", folder_.Path("bad.json")});
  // A point with three coordinates is rejected at create with exit 2, and the message gives the
  // JSON path of the field.
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("sections[0].objects[0].fields.m_Polylines: expected point lists"), std::string::npos)
      << result.err;
}

TEST_F(ToolGenericCutterTest, SettingsEditTheHeaterAndOriginPages) {
  // Object 2 is the heater. Its page is not modal, and its controls are looked up by id below.
  ToolResult listing = RunTool({"settings", job_, "--object", "2", "--json"});
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  const json heaterPage = json::parse(listing.out);
  EXPECT_EQ(heaterPage["modal"], false);
  EXPECT_EQ(heaterPage["pages"][0]["dialog"], 20740);
  std::map<int, json> controls;
  for (const json& control : heaterPage["pages"][0]["controls"]) controls[control["id"]] = control;
  EXPECT_EQ(controls[1262]["label"], "Pre-heater");
  EXPECT_EQ(controls[1263]["label"], "Print Heater");
  EXPECT_EQ(controls[1261]["visible"], false);
  EXPECT_EQ(controls[1270]["visible"], false);

  const std::string heaterEdited = folder_.Path("heater.kvl");
  // Two --set flags name the same label, one with "on" and one with 55. Together they change the
  // second heater value in the bytes from OFF to 55, while m_bUseHeaters stays -1 and the journal
  // reports no changes.
  ToolResult heater = RunTool({"settings", job_, "--object", "2", "--set", "Print Heater=on", "--set",
                               "Print Heater=55", "--ok", "--out", heaterEdited});
  ASSERT_EQ(heater.exitCode, 0) << heater.err;
  EXPECT_NE(heater.out.find("journal: no changes"), std::string::npos) << heater.out;
  EXPECT_EQ(ObjectRawHex(heaterEdited)[2], LowerHex("H40,55,OFF;"));
  EXPECT_EQ(Fields(heaterEdited, 2)["m_bUseHeaters"], -1);

  ToolResult origin = RunTool({"settings", job_, "--object", "1", "--unit", "mm", "--json"});
  ASSERT_EQ(origin.exitCode, 0) << origin.err;
  const json originControls = json::parse(origin.out)["pages"][0]["controls"];
  // In millimetres, a vertical of 1440 at a resolution of 1440 is one inch, shown as 25.4000.
  EXPECT_EQ(originControls[1]["value"], "25.4000");
  const std::string originEdited = folder_.Path("origin.kvl");
  // The value uses a decimal comma. 12.7 mm is half an inch, and half of 1440 gives the 720 in
  // "O720,720;".
  ToolResult edited = RunTool({"settings", job_, "--object", "1", "--unit", "mm", "--set", "Vertical=12,7",
                               "--ok", "--out", originEdited});
  ASSERT_EQ(edited.exitCode, 0) << edited.err;
  EXPECT_EQ(ObjectRawHex(originEdited)[1], LowerHex("O720,720;"));

  ToolResult badUnit = RunTool({"settings", job_, "--object", "1", "--unit", "furlong"});
  // An unknown unit is bad usage.
  EXPECT_EQ(badUnit.exitCode, 2);
}

TEST_F(ToolGenericCutterTest, SettingsListAndEditACuttersModalDialog) {
  ToolResult listing = RunTool({"settings", job_, "--object", "3"});
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  // The cutter's settings open as one modal dialog, listed with its page and dialog id.
  EXPECT_NE(listing.out.find("settings in a modal dialog:\npage 0: Settings (dialog 20776)"), std::string::npos)
      << listing.out;

  const std::string edited = folder_.Path("cut.kvl");
  // Several labels are set in one run. applied true and an empty journal show all were taken. The
  // bytes show tool 1, speed 35, 150 after FS, and a PE line starting with 1,20.
  ToolResult cut = RunTool({"settings", job_, "--object", "3", "--set", "Cutting speed=35", "--set", "Tool=Tool 1",
                            "--set", "Perforated Cutting Condition Settings=on", "--set", "Perforation Force=150",
                            "--set", "Half-cut Length=0,5", "--ok", "--out", edited, "--json"});
  ASSERT_EQ(cut.exitCode, 0) << cut.err;
  const json report = json::parse(cut.out);
  EXPECT_EQ(report["modal"], true);
  EXPECT_EQ(report["applied"], true);
  EXPECT_EQ(report["journal"], "");
  EXPECT_EQ(report["pages"][0]["dialog"], 20776);
  EXPECT_EQ(ObjectRawHex(edited)[3], LowerHex("!ST1;\nVS35;\n!FS150;\n!PE1,20,30,200;\n"));
  // The other objects are copied as they were.
  EXPECT_EQ(ObjectRawHex(edited)[4], LowerHex(kRawBytes[4]));

  ToolResult refused = RunTool({"settings", job_, "--object", "3", "--set", "Blade Offset=thin", "--ok", "--out",
                                folder_.Path("refused.kvl")});
  // A value the dialog rejects ends with exit 1, a job error rather than bad usage. The message
  // quotes the label and the dialog's text.
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("the dialog refused \"Blade Offset\": Please enter a number."), std::string::npos)
      << refused.err;

  ToolResult path = RunTool({"settings", job_, "--object", "4", "--ok"});
  // The path object has no pages, so asking it for settings is bad usage.
  EXPECT_EQ(path.exitCode, 2);
  EXPECT_NE(path.err.find("has no settings pages"), std::string::npos) << path.err;
}

}  // namespace

#endif  // KVX_TOOL_PATH
