// The Epson objects through kvxspool: a job written by create gives the
// objects' command bytes in raw and in the Write entries of a print to the
// virtual printer; settings edits each page and the edited job prints the
// changed bytes.
#ifdef KVX_TOOL_PATH

#include <kvxspooldata/devices/epson/StrObEpsonF6000.h>
#include <kvxspooldata/devices/epson/StrObEpsonGS6000.h>
#include <kvxspooldata/devices/epson/StrObEpsonS30600.h>
#include <kvxspooldata/devices/epson/StrObEpsonS40600.h>
#include <kvxspooldata/services/InstalledFiles.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/EpsonRun.h"
#include "support/RecordBytes.h"
#include "support/ToolProcess.h"

namespace {

using kvxtest::ObjectRawHex;
using kvxtest::RunTool;
using kvxtest::TempFolder;
using kvxtest::ToolResult;
using nlohmann::json;

// Names with a backslash escape, a real escape character and a line feed,
// which must reach the printer as they are; a media file for the S30600; a
// preset for the S40600's slot 3.
constexpr const char* kJob = R"({
  "job_name": "epson",
  "sections": [{"kind": 2, "objects": [
    {"class": "CStrObEpsonF6000", "fields": {
      "m_strJobName": "Banner \\033 1\u001b\n", "m_strUserName": "J\u00fcrgen", "m_strHostName": "rip\\x41",
      "m_strHeaderText1": "header", "m_nMediaMode": 1, "m_nPaperSuctionMode": 1, "m_nPaperSuction": 100,
      "m_nCutMode": 1, "m_nWeaveCode": 256}},
    {"class": "CStrObEpsonS30600", "fields": {
      "m_strJobName": "s3", "m_nMediaMode": 1, "m_nDryer": -1, "m_strPMRFile": "media/film.pmr"}},
    {"class": "CStrObEpsonS40600", "fields": {
      "m_nMediaMode": 2, "m_nMediaSlot": 2, "m_bWhiteInk": 1, "m_strMediaPreset3": "id=4;name=Film"}},
    {"class": "CStrObEpsonGS6000", "fields": {"m_dPaperFeed": 1.53, "m_dDryingTimePerScan": 250.0}}]}]})";

// Fixture shared by all four tests. Each test gets its own temporary folder holding a media file,
// an install root that points at that folder, and a job file that the tool's create command builds
// from kJob.
class EpsonToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path media = folder_.Path("install/media");
    std::filesystem::create_directories(media);
    // The length 7 is given explicitly so that the zero byte stays in the string. The file holds a
    // literal backslash and n, a zero byte and an escape byte, and the raw test looks for exactly
    // these bytes.
    kvxtest::WriteFile((media / "film.pmr").string(), std::string("PMR\\n\0\x1b", 7));
    // The tool finds the media file below this root; the expected bytes are
    // built here with the same root.
    ::setenv("KVX_INSTALL_ROOT", folder_.Path("install").c_str(), 1);
    // The in-process root has to match the environment variable the tool reads. ExpectedRawHex
    // builds the S30600 here, and it reads media/film.pmr relative to this root, so a mismatch
    // would give different expected bytes.
    kvx::SetInstallationRoot(CStringW(folder_.Path("install").c_str()));
    kvxtest::WriteFile(folder_.Path("job.json"), kJob);
    // The create command writes job_ from the JSON description. Every test reads or edits this
    // file, so a failed create stops the test before its body runs.
    ToolResult created = RunTool({"create", job_, "--from", folder_.Path("job.json")});
    ASSERT_EQ(created.exitCode, 0) << created.err;
  }
  void TearDown() override {
    ::unsetenv("KVX_INSTALL_ROOT");
    // Both the environment variable and the in-process root are cleared, so later tests in the
    // same process cannot resolve media files below this test's folder.
    kvx::SetInstallationRoot(L"");
  }

  // The objects of the description, made here.
  std::vector<std::string> ExpectedRawHex() {
    // The same four objects are built here field by field, in the same order as in kJob. The byte
    // comparisons only hold while these assignments stay in step with the JSON.
    CStrObEpsonF6000 f6000;
    f6000.m_strJobName = L"Banner \\033 1\x1b\n";
    f6000.m_strUserName = L"J\u00fcrgen";
    f6000.m_strHostName = L"rip\\x41";
    f6000.m_strHeaderText1 = "header";
    f6000.m_nMediaMode = 1;
    f6000.m_nPaperSuctionMode = 1;
    f6000.m_nPaperSuction = 100;
    f6000.m_nCutMode = 1;
    f6000.m_nWeaveCode = 256;
    CStrObEpsonS30600 s30600;
    s30600.m_strJobName = L"s3";
    s30600.m_nMediaMode = 1;
    s30600.m_nDryer = -1;
    s30600.m_strPMRFile = L"media/film.pmr";
    CStrObEpsonS40600 s40600;
    s40600.m_nMediaMode = 2;
    s40600.m_nMediaSlot = 2;
    // The JSON sets m_bWhiteInk to 1. Here the same state is reached through
    // SetWhiteAndSilver(true, false).
    s40600.SetWhiteAndSilver(true, false);
    // The JSON field m_strMediaPreset3 lands at index 2 of m_strMediaPresets, so the preset
    // numbers in field names start at 1.
    s40600.m_strMediaPresets[2] = L"id=4;name=Film";
    CStrObEpsonGS6000 gs6000;
    gs6000.m_dPaperFeed = 1.53;
    gs6000.m_dDryingTimePerScan = 250.0;
    // The order must match the object order in kJob, because every test compares the result index
    // by index with the tool's output.
    return {kvxtest::LowerHex(kvx::test::RawBytes(f6000)), kvxtest::LowerHex(kvx::test::RawBytes(s30600)), kvxtest::LowerHex(kvx::test::RawBytes(s40600)), kvxtest::LowerHex(kvx::test::RawBytes(gs6000))};
  }

  TempFolder folder_;
  // folder_ is declared before job_ so that it is constructed first. job_'s initializer calls
  // folder_.Path.
  std::string job_ = folder_.Path("job.kvl");
};

TEST_F(EpsonToolTest, RawGivesEachObjectsCommandBytes) {
  // The result holds one lowercase hex string for each object of the job, in job order.
  const std::vector<std::string> raw = ObjectRawHex(job_);
  const std::vector<std::string> expected = ExpectedRawHex();
  ASSERT_EQ(raw.size(), 4u);
  for (std::size_t i = 0; i < raw.size(); ++i) EXPECT_EQ(raw[i], expected[i]) << "object " << i;

  // The names went through byte for byte with their lengths.
  const std::string job = std::string("Banner \\033 1\x1b\n");
  // The name travels byte for byte after three zero bytes and is followed by one zero. The
  // backslash sequence "\\033" reaches the printer as four characters and is not turned into an
  // escape.
  EXPECT_NE(raw[0].find(kvxtest::LowerHex(kvx::test::Remote("JS", std::string(3, '\0') + job + std::string(1, '\0')))),
            std::string::npos);
  // The host name keeps its backslash and x41 as text. Names get no escape processing.
  EXPECT_NE(raw[0].find(kvxtest::LowerHex(kvx::test::Remote("JH", std::string(6, '\0') + "rip\\x41"))), std::string::npos);
  // The wide user name arrives as its UTF-8 bytes, so the one non-ASCII letter becomes the two
  // bytes \xC3\xBC.
  EXPECT_NE(raw[0].find(kvxtest::LowerHex(kvx::test::Remote("JU", std::string(3, '\0') + "J\xC3\xBCrgen"))), std::string::npos);
  EXPECT_NE(raw[0].find(kvxtest::LowerHex(kvx::test::Remote("SN", {0, 5, 51}))), std::string::npos);
  EXPECT_NE(raw[0].find(kvxtest::LowerHex(std::string("\x1b(i\x03\x00\x01\xF0\x00", 8))), std::string::npos);
  // The media file, verbatim, in an EX 37 command.
  EXPECT_NE(raw[1].find(kvxtest::LowerHex(kvx::test::Remote("EX", std::string("\0\0\0\0\x37\0", 6) +
                                                          std::string("PMR\\n\0\x1b", 7)))),
            std::string::npos);
  // This expectation proves absence: the S30600 bytes must not contain this command anywhere.
  EXPECT_EQ(raw[1].find(kvxtest::LowerHex(kvx::test::Remote("SN", {0, 0x9F, 0}))), std::string::npos);
  EXPECT_NE(raw[2].find(kvxtest::LowerHex(kvx::test::Remote("IK", {0, 0x61}))), std::string::npos);
  EXPECT_NE(raw[3].find(kvxtest::LowerHex(kvx::test::Remote("SN", {0, 4, 253}))), std::string::npos);
  EXPECT_NE(raw[3].find(kvxtest::LowerHex(kvx::test::Remote("DR", {0, 0x40, 0xC4, 0x09}))), std::string::npos);
}

TEST_F(EpsonToolTest, PrintSendsTheSameBytesThroughWrite) {
  // The simulated port accepts 5000 bytes per write, so the job's bytes have to be split over
  // several Write calls.
  kvxtest::WriteFile(folder_.Path("printer.json"), R"({"port": {"write": {"accept": 5000}}})");
  const std::string transcriptPath = folder_.Path("transcript.json");
  // The print command sends the job to the simulated printer and records each port call in the
  // transcript file.
  ToolResult result = RunTool({"print", job_, "--port", "sim:" + folder_.Path("printer.json"), "--transcript",
                               transcriptPath});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::string written;
  int writes = 0;
  // The transcript is a JSON array of entries, each with a call name. Write entries carry the
  // written bytes as hex.
  for (const json& entry : json::parse(kvxtest::ReadFile(transcriptPath))) {
    EXPECT_NE(entry["call"], "Result");  // no object asks for a port dialogue
    if (entry["call"] == "Write") {
      // The Write payloads are joined in call order, so the way the bytes are split over writes
      // does not affect the comparison.
      written += entry["hex"].get<std::string>();
      ++writes;
    }
  }
  std::string expected;
  for (const std::string& hex : ExpectedRawHex()) expected += hex;
  // Equality means the print writes exactly the four objects' raw bytes back to back, with nothing
  // before, between or after them.
  EXPECT_EQ(written, expected);
  EXPECT_GT(writes, 4);  // 5000 bytes a write: the prologues alone take several
}

TEST_F(EpsonToolTest, SettingsEditsEachPageAndTheEditedJobPrintsTheChange) {
  // Each case gives an object index in the job, the --set arguments in order, a line expected on
  // the tool's output, and one command that must appear in that object's bytes before the edit and
  // another after it.
  struct Case {
    int object;
    std::vector<std::string> sets;
    std::string journalLine;
    std::string before, after;  // command bytes
  };
  // Case 1 sets two settings, but the journal line shows only the temperature. In case 2 the
  // before and after values are concatenated commands, so the position of the inserted command
  // between the other two is checked as well.
  const Case cases[] = {
      {0, {"Cut Mode=Off"}, "Cut Mode Off\n", kvx::test::Remote("AC", {0, 1}), kvx::test::Remote("AC", {0, 0})},
      {1,
       {"Pre-heater=On", "Pre-heater Temperature=45"},
       "Pre-heater Temperature 45\n",
       kvx::test::Remote("SN", {0, 0x90, 0}),
       kvx::test::Remote("SN", {0, 0x90, 45})},
      {2,
       {"Drying Time per Page=on", "Drying Time per Page=30"},
       "Drying Time per Page 30\n",
       kvx::test::Remote("SN", {0, 0x82, 0}) + kvx::test::Remote("AC", {0, 0x40}),
       kvx::test::Remote("SN", {0, 0x82, 0}) + kvx::test::Remote("DR", {0, 1, 30, 0}) +
           kvx::test::Remote("AC", {0, 0x40})},
      {3, {"MicroWeave=WF3"}, "MicroWeave WF3\n", std::string("\x1b(i\x03\x00\x01\x00\x00", 8),
       std::string("\x1b(i\x03\x00\x01\x03\x00", 8)},
  };
  // before is read once from the unedited job. Each case writes its own output file, so job_ stays
  // unchanged and the cases cannot affect each other.
  const std::vector<std::string> before = ObjectRawHex(job_);
  ASSERT_EQ(before.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const std::string edited = folder_.Path("edited" + std::to_string(c.object) + ".kvl");
    std::vector<std::string> args = {"settings", job_, "--object", std::to_string(c.object)};
    for (const std::string& set : c.sets) {
      args.push_back("--set");
      args.push_back(set);
    }
    // --ok and --out come after all --set pairs. The edited job goes to edited0.kvl, edited1.kvl
    // and so on.
    args.insert(args.end(), {"--ok", "--out", edited});
    ToolResult result = RunTool(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The tool's standard output must contain the journal line, which names the setting and its
    // new value.
    EXPECT_NE(result.out.find(c.journalLine), std::string::npos) << result.out;

    const std::vector<std::string> after = ObjectRawHex(edited);
    ASSERT_EQ(after.size(), 4u);
    // This check confirms the before command really is in the original. Without it, the after
    // check could pass on a command that was there all along.
    EXPECT_NE(before[static_cast<std::size_t>(c.object)].find(kvxtest::LowerHex(c.before)), std::string::npos);
    EXPECT_NE(after[static_cast<std::size_t>(c.object)].find(kvxtest::LowerHex(c.after)), std::string::npos);
    // Every other object's bytes must stay identical, because a settings run edits only the object
    // it names.
    for (std::size_t i = 0; i < 4; ++i) {
      if (static_cast<int>(i) != c.object) {
        EXPECT_EQ(after[i], before[i]) << "object " << i;
      }
    }
  }
}

TEST_F(EpsonToolTest, ObjectsShowsEveryFieldByName) {
  ToolResult result = RunTool({"objects", job_, "--json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The output is one entry per section, and index 0 is the job's only section.
  const json objects = json::parse(result.out)[0]["objects"];
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0]["class"], "CStrObEpsonF6000");
  EXPECT_EQ(objects[0]["version"], 4);
  EXPECT_EQ(objects[1]["version"], 7);
  EXPECT_EQ(objects[2]["version"], 3);
  EXPECT_EQ(objects[3]["version"], 1);
  // The lookup scans the object's fields by name and returns a null json when the name is absent.
  // A missing field then fails the comparison instead of throwing.
  const auto field = [&](int object, const std::string& name) {
    for (const json& f : objects[static_cast<std::size_t>(object)]["fields"]) {
      if (f["name"] == name) return f["value"];
    }
    return json();
  };
  // The name comes back exactly as stored, with the backslash text, the real escape and the line
  // feed.
  EXPECT_EQ(field(0, "m_strJobName"), "Banner \\033 1\u001b\n");
  EXPECT_EQ(field(1, "m_strPMRFile"), "media/film.pmr");
  EXPECT_EQ(field(2, "m_strMediaPreset3"), "id=4;name=Film");
  EXPECT_EQ(field(3, "m_dDryingTimePerScan"), 250.0);
}

}  // namespace

#endif  // KVX_TOOL_PATH
