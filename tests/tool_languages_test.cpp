// kvxspool in the twelve languages: the language from --language or the
// locale, the JV33 page in Japanese and Turkish on a terminal and in JSON
// with aligned columns, the same job bytes whatever the language, and a
// message box from the string table in French during a print.
#ifdef KVX_TOOL_PATH

#include "support/SettingsListing.h"
#include "support/ToolJobTest.h"
#include "support/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <kvxspooldata/platform/StringTable.h>

#include <set>
#include <sstream>

#include "TextWidth.h"

namespace {

using kvxtest::RunTool;
using kvxtest::SettingsControl;
using kvxtest::TempFolder;
using kvxtest::ToolOptions;
using kvxtest::ToolResult;
using nlohmann::json;

TEST(TextWidth, CountsTerminalColumns) {
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"", 0},
      {"Media Feed Correction", 21},
      {"Medienvorschubkorrektur", 23},
      {"Коррекция подачи материала", 26},
      {"Isıtıcı İPTAL", 13},
      {"メディア送り補正", 16},        // katakana and kanji: two columns each
      {"미디어 공급 보정", 16},        // Hangul syllables two, the blanks one
      {"介质进给校正", 12},
      {"°C", 2},
      {"ｶﾅ", 2},                        // half-width katakana: one column each
      {"ＡＢ", 4},                      // full-width Latin
      {"e\xcc\x81", 1},                 // e and a combining acute accent
      {"i\xcc\x87", 1},                 // i and a combining dot above
      {"\xe2\x80\x8b", 0},              // zero-width space
      {"\xff", 1},                      // malformed: one replacement character
  };
  for (const auto& c : cases) EXPECT_EQ(kvxspool::DisplayWidth(c.text), c.width) << c.text;
  EXPECT_EQ(kvxspool::PadToWidth("補正", 6), "補正  ");
  EXPECT_EQ(kvxspool::PadToWidth("補正", 3), "補正");
}

// A JV33 with its heaters and feed correction not sent.
constexpr const char* kJob = R"({"sections": [{"kind": 2, "objects": [
  {"class": "CStrObMimakiJV33", "fields": {"m_nInkCount": 4, "m_strPassList": "4,8,16"}}]}]})";

class ToolLanguagesTest : public kvxtest::ToolJobTest<> {
 protected:
  ToolLanguagesTest() : ToolJobTest(kJob) {}

  ToolResult Settings(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
    args.insert(args.begin(), {"settings", job_, "--object", "0"});
    return RunTool(args, ToolOptions{"", environment});
  }
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ToolLanguagesTest, ShowsThePageInJapaneseWithAlignedColumns) {
  ToolResult listing = Settings({"--language", "ja-JP", "--json"});
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  const json report = json::parse(listing.out);
  EXPECT_EQ(report["language"], "ja-JP");
  const json& page = report["pages"][0];
  EXPECT_EQ(page["caption"], "デバイス オプション");
  EXPECT_EQ(SettingsControl(page, 1025)["label"], "メディア送り補正");
  EXPECT_EQ(SettingsControl(page, 1001)["items"], (json{"双方向", "単方向"}));
  EXPECT_EQ(SettingsControl(page, 1046)["items"], (json{"オフ", "25 %", "50 %", "75 %", "100 %"}));
  EXPECT_EQ(SettingsControl(page, 1048)["value"], "デフォルト");
  EXPECT_EQ(SettingsControl(page, 1030)["label"], "°C");  // units stay as the printer shows them

  ToolResult text = Settings({"--language", "ja-JP"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("page 0: デバイス オプション (dialog 20753)"), std::string::npos) << text.out;
  // Every value starts in the same terminal column, however wide the
  // labels' characters are.
  std::set<int> valueColumns;
  int lines = 0;
  for (const std::string& line : SplitLines(text.out)) {
    const std::size_t value = line.find("  = \"");
    if (value == std::string::npos) continue;
    valueColumns.insert(kvxspool::DisplayWidth(line.substr(0, value)));
    ++lines;
  }
  EXPECT_GT(lines, 20) << text.out;
  EXPECT_EQ(valueColumns.size(), 1u) << text.out;
  EXPECT_NE(text.out.find("\"メディア送り補正\""), std::string::npos) << text.out;
}

// --language wins over the locale; then LC_ALL, LC_MESSAGES, LANG in that
// order; a language without texts gives English and a note.
TEST_F(ToolLanguagesTest, FollowsTheLocaleUnlessALanguageIsGiven) {
  const struct {
    std::vector<std::string> environment;
    std::vector<std::string> args;
    const char* caption;
    const char* note;  // on standard error, or "" for none
  } cases[] = {
      {{"LANG=tr_TR.UTF-8"}, {}, "Aygıt Seçenekleri", ""},
      {{"LANG=de_DE.UTF-8"}, {}, "Geräteoptionen", ""},
      {{"LANG=pt_BR"}, {}, "Opções do dispositivo", ""},
      {{"LANG=zh_CN.UTF-8"}, {}, "设备选项", ""},
      {{"LANG=zh_TW.UTF-8"}, {}, "裝置選項", ""},
      {{"LANG=zh_HK.UTF-8"}, {}, "裝置選項", ""},
      {{"LANG=de_DE.UTF-8", "LC_MESSAGES=fr_FR.UTF-8"}, {}, "Options du périphérique", ""},
      {{"LANG=de_DE.UTF-8", "LC_MESSAGES=fr_FR.UTF-8", "LC_ALL=ru_RU.UTF-8"}, {}, "Параметры устройства", ""},
      {{"LANG=de_DE.UTF-8", "LC_ALL="}, {}, "Geräteoptionen", ""},
      {{"LANG=tr_TR.UTF-8"}, {"--language", "ko-KR"}, "장치 옵션", ""},
      {{"LANG=tr_TR.UTF-8"}, {"--language", "es"}, "Opciones del dispositivo", ""},
      {{}, {}, "Device Options", ""},
      {{"LANG=C.UTF-8"}, {}, "Device Options", ""},
      {{"LANG=nl_NL.UTF-8"}, {}, "Device Options",
       "kvxspool: no texts in the language of the locale LANG=nl_NL.UTF-8; showing en-US"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    ToolResult result = Settings(args, c.environment);
    SCOPED_TRACE(c.caption);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(json::parse(result.out)["pages"][0]["caption"], c.caption);
    if (*c.note == '\0') {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_EQ(result.err.rfind(c.note, 0), 0u) << result.err;
    }
  }

  ToolResult unknown = Settings({"--language", "nl-NL"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("--language nl-NL: no texts in this language (languages: en-US, de-DE, "),
            std::string::npos)
      << unknown.err;
}

// The same changes by control id give the same job, byte for byte, in every
// language; labels work in the page's language, and Turkish dotted and
// dotless i match either way.
TEST_F(ToolLanguagesTest, ChangesByControlIdGiveTheSameJobInEveryLanguage) {
  const std::vector<std::string> changes = {"--set", "1024=on", "--set", "1025=-12", "--set", "1027=on",
                                            "--set", "1028=on", "--set", "1029=30",  "--set", "1045=on",
                                            "--set", "1046=2",  "--set", "1048=3",   "--set", "1002=1",
                                            "--set", "1004=2"};
  std::string english;
  for (const CStringW& language : kvx::ResourceLanguages()) {
    const std::string tag = kvx::WideToUtf8(language.view());
    const std::string out = folder_.Path("edited-" + tag + ".kvl");
    std::vector<std::string> args = {"--language", tag};
    args.insert(args.end(), changes.begin(), changes.end());
    args.insert(args.end(), {"--ok", "--out", out});
    ToolResult result = Settings(args);
    ASSERT_EQ(result.exitCode, 0) << tag << ": " << result.err;
    const std::string bytes = kvxtest::ReadFile(out);
    if (english.empty()) {
      english = bytes;
      EXPECT_NE(english, kvxtest::ReadFile(job_));  // the changes reached the job
    } else {
      EXPECT_TRUE(bytes == english) << tag << ": the job differs from the English one";
    }
  }

  const std::string turkish = folder_.Path("turkish.kvl");
  ToolResult byLabel = Settings({"--language", "tr-TR", "--set", "Medya Besleme Düzeltmesi=on", "--set",
                                 "1025=-12", "--set", "ISITICI=on", "--set", "ön=on", "--set", "ön=30", "--set",
                                 "vakum fanı=on", "--set", "1046=50 %", "--set", "Dokuma Deseni=WF3", "--set",
                                 "baskı yönü=TEK YÖNLÜ", "--set", "Kalite=yüksek", "--ok", "--out", turkish});
  ASSERT_EQ(byLabel.exitCode, 0) << byLabel.err;
  EXPECT_TRUE(kvxtest::ReadFile(turkish) == english);
  for (const char* heater : {"ısıtıcı=on", "Isıtıcı=on", "İsitici=on"}) {
    ToolResult result = Settings({"--language", "tr-TR", "--set", heater});
    EXPECT_EQ(result.exitCode, 0) << heater << ": " << result.err;
  }
}

#ifdef KVX_TESTOBJECTS_TOOL_PATH

// A message box whose text comes from the string table shows in the chosen
// language; the bytes sent to the printer are the same in every language.
TEST(ToolPrintLanguages, MessageBoxTextFollowsTheLanguage) {
  TempFolder folder;
  const ToolOptions testObjects{KVX_TESTOBJECTS_TOOL_PATH, {}};
  kvxtest::WriteFile(folder.Path("job.json"), R"({"sections": [{"kind": 2, "objects": [
      {"class": "CStrObStringTableMessage", "fields": {"m_nStringId": 20755}}]}]})");
  const std::string job = folder.Path("job.kvl");
  ToolResult created = RunTool({"create", job, "--from", folder.Path("job.json")}, testObjects);
  ASSERT_EQ(created.exitCode, 0) << created.err;

  auto print = [&](const std::string& answer, std::vector<std::string> extra, std::vector<std::string> environment,
                   json* transcript) {
    kvxtest::WriteFile(folder.Path("printer.json"), R"({"port": {}, "prompts": [")" + answer + R"("]})");
    std::vector<std::string> args = {"print", job, "--port", "sim:" + folder.Path("printer.json"), "--transcript",
                                     folder.Path("transcript.json")};
    args.insert(args.end(), extra.begin(), extra.end());
    ToolResult result = RunTool(args, ToolOptions{KVX_TESTOBJECTS_TOOL_PATH, environment});
    *transcript = json::parse(kvxtest::ReadFile(folder.Path("transcript.json")));
    return result;
  };
  auto messageText = [](const json& transcript) {
    for (const json& entry : transcript) {
      if (entry["call"] == "MessageBox") return entry["text"].get<std::string>();
    }
    return std::string("no message box");
  };
  auto written = [](const json& transcript) {
    std::string hex;
    for (const json& entry : transcript) {
      if (entry["call"] == "Write") hex += entry["hex"].get<std::string>();
    }
    return hex;
  };
  const std::string french = "Le support arrive bientôt en fin de rouleau. Imprimer le travail quand même ?";

  json transcript;
  ToolResult result = print("ok", {"--language", "fr-FR"}, {}, &transcript);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(messageText(transcript), french);
  const std::string frenchBytes = written(transcript);
  EXPECT_EQ(frenchBytes, "1b4d5347");

  result = print("ok", {}, {"LANG=ja_JP.UTF-8"}, &transcript);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(messageText(transcript), "ロールのメディアが残りわずかです。このままジョブを印刷しますか?");
  EXPECT_EQ(written(transcript), frenchBytes);

  result = print("ok", {}, {}, &transcript);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(messageText(transcript), "The media is close to the end of the roll. Print job anyway ?");
  EXPECT_EQ(written(transcript), frenchBytes);

  // Cancel stops the job with the French text as the reason.
  result = print("cancel", {"--language", "fr-FR"}, {}, &transcript);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("CStrObStringTableMessage in its port dialogue"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(french), std::string::npos) << result.err;
  EXPECT_EQ(written(transcript), "");
}

#endif  // KVX_TESTOBJECTS_TOOL_PATH

}  // namespace

#endif  // KVX_TOOL_PATH
