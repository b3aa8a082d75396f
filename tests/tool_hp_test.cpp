// kvxspool with the HP status-sensor printers: a job made by create, its
// objects, and its print to the virtual printer standing in for each
// status-monitor sensor class, with the sensor calls, message boxes and
// results in the transcript.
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

// Every check of every object on; Latex's check stays off in the job that
// goes to a unified-library sensor.
const char kJob[] = R"({"sections": [
  {"kind": 2, "objects": [
    {"class": "CStrObHP1", "fields": {
      "m_strJobInfo1": "Banner", "m_strJobInfo2": "3x1 m", "m_strJobInfo3": "copy 1",
      "m_bInkSystemCheck": 1, "m_strInkSystem1": "HP 792", "m_strInkSystem2": "6 colours",
      "m_bMediaCheck": 1, "m_strMediaId": "M-1", "m_strMediaName": "Vinyl", "m_dAdvanceFactor": 1.5,
      "m_strDryTemp": "50", "m_strCureTemp": "110", "m_strVacuum": "2", "m_bFullBleedCheck": 1,
      "m_strPaperModeId": "PM-3", "m_nJobParameter": 7, "m_bInkAmountCheck": 1,
      "m_strInkCheckText1": "usage", "m_strInkCheckText2": "mode", "m_nInkCheckValue": 2,
      "m_dInkAmount1": 0.5, "m_dInkAmount2": 1, "m_dInkAmount3": 1.25, "m_dInkAmount4": 0}},
    {"class": "CStrObHPMarcoPolo", "fields": {"m_strJobInfo1": "Marco"}},
    {"class": "CStrObHPJaguar", "fields": {
      "m_strJobUUID": "uuid-7", "m_strMediaSource": "Roll 1", "m_bMediaCheck": 1, "m_strMediaId": "M-1",
      "m_strMediaName": "Vinyl", "m_nRequiredMediaLength": 1000, "m_bExistenceCheck": 1,
      "m_strPrintModeId": "PM-3", "m_strPrintModeName": "Best"}},
    {"class": "CStrObHPLatex", "fields": {
      "m_strJobText1": "a", "m_strJobText2": "b", "m_strJobText3": "c", "m_strJobText4": "d",
      "m_strMediaText": "Banner 510", "m_bIccProfileApplied": 1, "m_bCheck": LATEX_CHECK}}]},
  {"kind": 2, "data": {"hex": "aa"}}]})";

// kJob holds the bare token LATEX_CHECK where a JSON value belongs, so the text becomes valid JSON
// only once the first occurrence is replaced with the number. Text without the token is returned
// unchanged.
std::string JobDescription(int latexCheck) {
  const std::string job = kJob;
  const std::string placeholder = "LATEX_CHECK";
  const std::size_t at = job.find(placeholder);
  if (at == std::string::npos) return job;
  return job.substr(0, at) + std::to_string(latexCheck) + job.substr(at + placeholder.size());
}

class ToolHPTest : public ::testing::Test {
 protected:
  // Every test starts from the job with the Latex check at 0, so in the full job the Latex object
  // makes no sensor call.
  void SetUp() override { Create(0); }

  // A failed create is a fatal failure, but it returns only from this helper; the calling test
  // goes on.
  void Create(int latexCheck) {
    kvxtest::WriteFile(folder_.Path("job.json"), JobDescription(latexCheck));
    ToolResult created = RunTool({"create", Job(), "--from", folder_.Path("job.json")});
    ASSERT_EQ(created.exitCode, 0) << created.err;
  }

  std::string Job() const { return folder_.Path("job.kvl"); }

  // Prints the job to a virtual printer with this config (and further
  // options); returns the result and fills transcript.
  ToolResult Print(const std::string& config, json* transcript, std::vector<std::string> options = {}) {
    // The config is rewritten before each print, so successive prints in one test each run against
    // their own config.
    kvxtest::WriteFile(folder_.Path("printer.json"), config);
    std::string transcriptPath = folder_.Path("transcript.json");
    std::vector<std::string> args = {"print", Job(), "--port", "sim:" + folder_.Path("printer.json"),
                                     "--transcript", transcriptPath};
    args.insert(args.end(), options.begin(), options.end());
    // The transcript is read whatever the exit code, so the failing prints below still rely on the
    // tool writing it. Extra options are appended after the fixed arguments.
    ToolResult result = RunTool(args);
    *transcript = json::parse(kvxtest::ReadFile(transcriptPath));
    return result;
  }

  TempFolder folder_;
};

TEST_F(ToolHPTest, ObjectsListEveryFieldByName) {
  ToolResult result = RunTool({"objects", Job(), "--json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const json objects = json::parse(result.out)[0]["objects"];
  ASSERT_EQ(objects.size(), 4u);
  // Looks up a field by name in an object's field list. A name that is not present gives a null
  // json, which is unequal to every expected value below.
  auto field = [](const json& object, const std::string& name) {
    for (const json& f : object["fields"]) {
      if (f["name"] == name) return f["value"];
    }
    return json();
  };
  EXPECT_EQ(objects[0]["class"], "CStrObHP1");
  EXPECT_EQ(objects[0]["version"], 10);
  // HP1 and MarcoPolo both list 32 fields though the job sets only one MarcoPolo field, so the
  // others take defaults. HP1's m_bTransferPaperCheckOff, which the job never sets, reads 1.
  EXPECT_EQ(objects[0]["fields"].size(), 32u);
  EXPECT_EQ(field(objects[0], "m_dAdvanceFactor"), 1.5);
  EXPECT_EQ(field(objects[0], "m_strJobInfo3"), "copy 1");
  EXPECT_EQ(field(objects[0], "m_bTransferPaperCheckOff"), 1);
  EXPECT_EQ(objects[1]["class"], "CStrObHPMarcoPolo");
  EXPECT_EQ(objects[1]["fields"].size(), 32u);
  EXPECT_EQ(objects[2]["class"], "CStrObHPJaguar");
  EXPECT_EQ(objects[2]["version"], 4);
  EXPECT_EQ(field(objects[2], "m_strPrintModeName"), "Best");
  EXPECT_EQ(field(objects[2], "m_bIccCheckOff"), 1);
  EXPECT_EQ(objects[3]["class"], "CStrObHPLatex");
  EXPECT_EQ(objects[3]["version"], 1);
  EXPECT_EQ(objects[3]["fields"].size(), 9u);
  EXPECT_EQ(field(objects[3], "m_strMediaText"), "Banner 510");

  // The objects make no printer bytes.
  ToolResult raw = RunTool({"raw", Job(), "--out", folder_.Path("raw.bin")});
  // With --out, raw writes the bytes to a file; only the second section's byte 0xaa is there.
  ASSERT_EQ(raw.exitCode, 0) << raw.err;
  EXPECT_EQ(kvxtest::ReadFile(folder_.Path("raw.bin")), "\xaa");
}

TEST_F(ToolHPTest, PrintRecordsEverySensorCallWithArgumentsAndAnswers) {
  json transcript;
  // Each sensor key scripts the answer to that call, and an array gives its answers in turn.
  // GetPrinterState answers 22 for the first object and 5 for the second.
  // CheckMediaAndPrintModeExist is not ready once, then ready. The single "retry" prompt answers
  // the Jaguar object's message box.
  ToolResult result = Print(R"({
      "sensor": {
        "GetPrinterState": [22, 5],
        "GetInkSystemInfo": {"value1": "HP 792", "value2": "6 colours"},
        "GetLoadedMediaId": "M-1",
        "GetRemainingMediaLength": 1000,
        "CheckMediaAndPrintModeExist": [{"not_ready": 1}, {"not_ready": 0}],
        "GetMediaSourceTable": {"input_devices": [{"name": "M-1", "status": ["Ready"]}]}},
      "prompts": ["retry"]})",
                            &transcript);
  ASSERT_EQ(result.exitCode, 0) << result.err;

  // This is the full transcript with Result entries included, and each object's calls end with its
  // Result. The Latex object, with its check off, has a Result but no sensor call. The final Write
  // is the raw section's byte.
  EXPECT_EQ(TranscriptCalls(transcript),
            (std::vector<std::string>{
                // HP1 on a printer of kind 22.
                "GetPrinterState", "SetJobInfo", "SetJobParameter", "SetAdvanceFactor", "SetPaperModeId",
                "GetInkSystemInfo", "CheckInkForJob", "GetLoadedMediaId", "IsInkCollectorPresent",
                "DoPrepareForPrint", "IsMediaNearEnd", "SetDryTemp", "SetCureTemp", "SetVacuum", "Result",
                // MarcoPolo on kind 5: nothing to check.
                "GetPrinterState", "Result",
                // Jaguar: not ready at first, Retry, then ready.
                "SetCurrentJobUUID", "SetMediaSourceCurrentJob", "GetLoadedMediaId", "GetRemainingMediaLength",
                "CheckMediaAndPrintModeExist", "MessageBox", "CheckMediaAndPrintModeExist", "GetMediaSourceTable",
                "Result",
                // Latex with its check off.
                "Result", "Write"}));

  // The indices below count from the start of the unfiltered transcript, so transcript[1] to
  // transcript[11] are HP1's calls in the order listed above.
  EXPECT_EQ(transcript[1],
            (json{{"call", "SetJobInfo"}, {"text1", "Banner"}, {"text2", "3x1 m"}, {"text3", "copy 1"}}));
  EXPECT_EQ(transcript[2], (json{{"call", "SetJobParameter"}, {"value", 7}}));
  // The advance factor reaches the sensor as the string "2", not as the number 1.5 from the job.
  EXPECT_EQ(transcript[3], (json{{"call", "SetAdvanceFactor"}, {"value", "2"}}));
  EXPECT_EQ(transcript[5],
            (json{{"call", "GetInkSystemInfo"}, {"value1", "HP 792"}, {"value2", "6 colours"}, {"result", 1}}));
  // CheckInkForJob passes the job's two check texts, its check value and its four amounts. The
  // empty channels and flags and result 1 are what an unscripted call returns.
  EXPECT_EQ(transcript[6], (json{{"call", "CheckInkForJob"},
                                 {"text1", "usage"},
                                 {"text2", "mode"},
                                 {"value", 2},
                                 {"amount1", 0.5},
                                 {"amount2", 1.0},
                                 {"amount3", 1.25},
                                 {"amount4", 0.0},
                                 {"channels", json::array()},
                                 {"flags", json::array()},
                                 {"result", 1}}));
  // GetLoadedMediaId is asked for index 0 and answers the scripted "M-1", which matches the job's
  // media id.
  EXPECT_EQ(transcript[7], (json{{"call", "GetLoadedMediaId"}, {"index", 0}, {"result", "M-1"}}));
  EXPECT_EQ(transcript[11], (json{{"call", "SetDryTemp"}, {"value", "50"}}));

  const std::vector<json> results = TranscriptEntries(transcript, "Result");
  // A Result records which object and which dialogue produced it, the abort reason (empty when the
  // job goes on), and whether the job was checked.
  EXPECT_EQ(results[0], (json{{"call", "Result"},
                              {"class", "CStrObHP1"},
                              {"dialogue", "status"},
                              {"result", 1},
                              {"abort_reason", ""},
                              {"job_checked", true}}));
  // In this run every object's dialogue ends with result 1 and reports job_checked.
  for (const json& entry : results) {
    EXPECT_EQ(entry["result"], 1) << entry;
    EXPECT_TRUE(entry.contains("job_checked")) << entry;
  }

  // The first check carries the Jaguar object's media and print-mode ids from the job and returns
  // the scripted not_ready 1. The exists values of 1 are unscripted defaults.
  EXPECT_EQ(TranscriptEntries(transcript, "CheckMediaAndPrintModeExist")[0],
            (json{{"call", "CheckMediaAndPrintModeExist"},
                  {"media_id", "M-1"},
                  {"print_mode_id", "PM-3"},
                  {"media_exists", 1},
                  {"print_mode_exists", 1},
                  {"not_ready", 1}}));
  // The not-ready answer raises this message box. The "retry" prompt is recorded as result 4,
  // after which the check runs again.
  const json retry = TranscriptEntries(transcript, "MessageBox")[0];
  EXPECT_EQ(retry["text"],
            "Could not read media information from the printer! Wait and retry once the printer is ready.");
  EXPECT_EQ(retry["type"], 0x35);  // Retry and Cancel, exclamation
  EXPECT_EQ(retry["result"], 4);
  // The scripted input devices of GetMediaSourceTable are recorded in the transcript as given.
  EXPECT_EQ(TranscriptEntries(transcript, "GetMediaSourceTable")[0]["input_devices"],
            (json::array({{{"name", "M-1"}, {"status", {"Ready"}}}})));
}

TEST_F(ToolHPTest, ACancelledCheckExitsWithItsReason) {
  json transcript;
  // The two prompts are used in turn: "ok" for the ink warning and "cancel" for the media
  // mismatch.
  ToolResult result = Print(R"({
      "sensor": {"GetPrinterState": 9, "GetLoadedMediaId": "M-2", "GetMediaName": "Canvas",
                 "CheckInkForJob": {"result": 0, "channels": ["Cyan", "Black"], "flags": [1]}},
      "prompts": ["ok", "cancel"]})",
                            &transcript);
  // The cancel stops the job with exit 1, and the error names the object, the dialogue and the
  // message text. The double space in the expected text belongs to the message.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("job stopped by CStrObHP1 in its status dialogue"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("The media loaded in the printer is different than the one defined in the  job"),
            std::string::npos)
      << result.err;

  const std::vector<json> prompts = TranscriptEntries(transcript, "MessageBox");
  ASSERT_EQ(prompts.size(), 2u);
  // Two channels and a single flag are scripted, and only the first channel, Cyan, is listed in
  // the warning.
  EXPECT_EQ(prompts[0]["text"],
            "The remaining ink is not enough to print next job for following channels:\nCyan\n- Press OK to ignore "
            "the warning and continue with sending of the job\n- Press cancel to abort the current job.\nThis "
            "warning can be disabled in printer device options dialog");
  // The warning box has type 1 and its "ok" answer is recorded as 1. The media box's "cancel"
  // answer, below, is recorded as 2.
  EXPECT_EQ(prompts[0]["type"], 1);
  EXPECT_EQ(prompts[0]["result"], 1);
  const std::string media = prompts[1]["text"];
  // The job's media name Vinyl is set against the scripted GetMediaName answer Canvas.
  // GetLoadedMediaId answered M-2, which differs from the job's M-1.
  EXPECT_NE(media.find("Media in next job : Vinyl\nMedia on printer Canvas\n"), std::string::npos) << media;
  EXPECT_EQ(prompts[1]["result"], 2);

  // The last Result carries result 0, the media message as abort reason, and job_checked false.
  const json last = transcript.back();
  EXPECT_EQ(last["call"], "Result");
  EXPECT_EQ(last["result"], 0);
  EXPECT_EQ(last["abort_reason"], media);
  EXPECT_EQ(last["job_checked"], false);
  // Just before that Result, SetJobInfo is called again with three empty texts.
  EXPECT_EQ(transcript[transcript.size() - 2],
            (json{{"call", "SetJobInfo"}, {"text1", ""}, {"text2", ""}, {"text3", ""}}));
}

TEST_F(ToolHPTest, MessagesAreInTheChosenLanguage) {
  json transcript;
  // This is the same mismatch with "cancel" as the only prompt. The unscripted ink check raises no
  // box, so the mismatch box is the only one.
  ToolResult result = Print(R"({"sensor": {"GetPrinterState": 8, "GetLoadedMediaId": "M-2", "GetMediaName": "Canvas"},
                                "prompts": ["cancel"]})",
                            &transcript, {"--language", "de-DE"});
  EXPECT_EQ(result.exitCode, 1);
  const std::vector<json> prompts = TranscriptEntries(transcript, "MessageBox");
  ASSERT_EQ(prompts.size(), 1u);
  const std::string text = prompts[0]["text"];
  // Only the opening words are compared exactly, and the media names are found after a colon, so
  // the test does not depend on the rest of the German wording.
  EXPECT_EQ(text.rfind("Das im Drucker eingelegte Medium unterscheidet sich", 0), 0u) << text;
  EXPECT_NE(text.find(": Vinyl\n"), std::string::npos) << text;
  EXPECT_NE(text.find(": Canvas\n"), std::string::npos) << text;
  // The abort reason and the error line carry the translated text as well.
  EXPECT_EQ(transcript.back()["abort_reason"], text);
  EXPECT_NE(result.err.find("Das im Drucker eingelegte Medium"), std::string::npos) << result.err;
}

TEST_F(ToolHPTest, ASensorOfTheWrongClassStopsTheJob) {
  json transcript;
  // With the base IStatusSensor class, the HP1 object stops after GetPrinterState, and its Result
  // has no job_checked key.
  ToolResult result = Print(R"({"sensor": {"class": "IStatusSensor", "GetPrinterState": 8}})", &transcript);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("job stopped by CStrObHP1"), std::string::npos) << result.err;
  EXPECT_EQ(TranscriptCalls(transcript), (std::vector<std::string>{"GetPrinterState", "Result"}));
  EXPECT_FALSE(transcript[1].contains("job_checked"));

  // On a Latex sensor the HP1 objects have nothing to check on a printer of
  // kind 5, and the Jaguar object finds no Jaguar sensor.
  result = Print(R"({"sensor": {"class": "CStatusSensorImpHPLatex", "GetPrinterState": 5}})", &transcript);
  // On the Latex sensor, the single 5 answers every GetPrinterState. HP1 and MarcoPolo each end
  // with a Result, and the Jaguar object gives a Result with no call and stops the job.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("job stopped by CStrObHPJaguar"), std::string::npos) << result.err;
  EXPECT_EQ(TranscriptCalls(transcript),
            (std::vector<std::string>{"GetPrinterState", "Result", "GetPrinterState", "Result", "Result"}));

  // The Latex object on its sensor: the printer lacks the media.
  kvxtest::WriteFile(folder_.Path("latex.json"), R"({"sections": [{"kind": 2, "objects": [
      {"class": "CStrObHPLatex", "fields": {"m_strJobText1": "a", "m_strJobText2": "b", "m_strJobText3": "c",
        "m_strJobText4": "d", "m_strMediaText": "Banner 510", "m_bIccProfileApplied": 1, "m_bCheck": 1}}]}]})");
  // create is run again on the same job path with a job of just the Latex object, its check on.
  ASSERT_EQ(RunTool({"create", Job(), "--from", folder_.Path("latex.json")}).exitCode, 0);
  // The Latex object calls CheckJobMediaAndPrintMode first. media_exists 0 brings up the media
  // message, and the "cancel" answer stops the job.
  result = Print(R"({"sensor": {"class": "CStatusSensorImpHPLatex",
                                "CheckJobMediaAndPrintMode": {"media_exists": 0, "flag": 3}},
                     "prompts": ["cancel"]})",
                 &transcript);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("The media (Banner 510) doesn't exist in the printer."), std::string::npos) << result.err;
  // The call passes the object's four job texts. print_mode_exists 1 and result 1 are defaults
  // beside the scripted values.
  EXPECT_EQ(transcript[0], (json{{"call", "CheckJobMediaAndPrintMode"},
                                 {"text1", "a"},
                                 {"text2", "b"},
                                 {"text3", "c"},
                                 {"text4", "d"},
                                 {"media_exists", 0},
                                 {"print_mode_exists", 1},
                                 {"flag", 3},
                                 {"result", 1}}));
  // As with the wrong sensor class, a stopped Latex check leaves job_checked out of the Result.
  EXPECT_FALSE(transcript.back().contains("job_checked"));
}

TEST_F(ToolHPTest, RetryingAgainstAPrinterThatNeverGetsReadyEndsAtTheTimeLimit) {
  json transcript;
  // not_ready 1 is a single answer, so every check is not ready, and the one "retry" prompt
  // answers every box. The virtual clock ends the wait at 5000 ms.
  ToolResult result = Print(R"({"sensor": {"CheckMediaAndPrintModeExist": {"not_ready": 1}},
                                "prompts": ["retry"], "virtual_time_limit_ms": 5000})",
                            &transcript);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("job stopped by CStrObHPJaguar in its status dialogue"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Could not read media information from the printer!"), std::string::npos) << result.err;
  // One second per answer: the sixth passes the limit.
  EXPECT_EQ(TranscriptEntries(transcript, "MessageBox").size(), 6u);
  // Each box follows a check, so both counts are six.
  EXPECT_EQ(TranscriptEntries(transcript, "CheckMediaAndPrintModeExist").size(), 6u);

  // A scripted abort comes as time passes at the prompts; the Retry after it
  // ends the wait.
  result = Print(R"({"sensor": {"CheckMediaAndPrintModeExist": {"not_ready": 1}},
                     "prompts": ["retry"], "abort_at_ms": 2500})",
                 &transcript);
  EXPECT_EQ(result.exitCode, 1);
  // With abort_at_ms at 2500, the abort is recorded after the third box, and the Retry after it
  // ends the wait.
  const std::vector<std::string> calls = TranscriptCalls(transcript);
  ASSERT_GE(calls.size(), 4u);
  // The last four calls are the final check, its box, the Abort and the Result.
  const std::vector<std::string> tail(calls.end() - 4, calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"CheckMediaAndPrintModeExist", "MessageBox", "Abort", "Result"}))
      << transcript.dump();
  // The abort reason is the text of the last box, three entries before the end.
  EXPECT_EQ(transcript.back()["abort_reason"], transcript[transcript.size() - 3]["text"]);
  EXPECT_EQ(TranscriptEntries(transcript, "MessageBox").size(), 3u);

  // "ok" is no Retry.
  result = Print(R"({"sensor": {"CheckMediaAndPrintModeExist": {"not_ready": 1}}})", &transcript,
                 {"--answer", "ok"});
  EXPECT_EQ(result.exitCode, 1);
  const std::vector<json> prompts = TranscriptEntries(transcript, "MessageBox");
  ASSERT_EQ(prompts.size(), 1u);
  // On the Retry and Cancel box, an "ok" given through --answer is recorded as 2, like a cancel,
  // so there is only one box.
  EXPECT_EQ(prompts[0]["result"], 2);
}

TEST_F(ToolHPTest, SensorConfigMistakesAreBadUsage) {
  struct Case {
    const char* config;
    const char* cause;
  };
  // Each config mistake must make print exit with 2 and name its cause. 2147483648 is one more
  // than the largest 32-bit signed integer. An unknown prompt name gets a message that includes
  // "retry".
  const Case cases[] = {
      {R"({"sensor": {"class": "CStatusSensorImpHPDesignjet"}})", "sensor.class: expected \"IStatusSensor\""},
      {R"({"sensor": {"class": "CStatusSensorImpHPJaguar", "CheckJobMediaAndPrintMode": {"result": 0}}})",
       "sensor.CheckJobMediaAndPrintMode: not a call of CStatusSensorImpHPJaguar"},
      {R"({"sensor": {"class": "IStatusSensor", "GetMediaName": "x"}})", "not a call of IStatusSensor"},
      {R"({"sensor": {"CheckInkForJob": {"result": 0, "missing": "Cyan"}}})", "CheckInkForJob: missing: unknown key"},
      {R"({"sensor": {"CheckInkForJob": {"flags": [1, "2"]}}})", "CheckInkForJob: flags[1]: expected an integer"},
      {R"({"sensor": {"GetMediaSourceTable": {"input_devices": [{"status": []}]}}})",
       "input_devices[0]: expected {\"name\""},
      {R"({"sensor": {"GetRemainingMediaLength": 2147483648}})", "expected an integer from"},
      {R"({"prompts": ["again"]})", "\"retry\""},
  };
  // printer.json is rewritten for each case, and no transcript is asked for.
  for (const Case& c : cases) {
    kvxtest::WriteFile(folder_.Path("printer.json"), c.config);
    ToolResult result = RunTool({"print", Job(), "--port", "sim:" + folder_.Path("printer.json")});
    EXPECT_EQ(result.exitCode, 2) << c.config;
    EXPECT_NE(result.err.find(c.cause), std::string::npos) << result.err;
  }
}

}  // namespace

#endif  // KVX_TOOL_PATH
