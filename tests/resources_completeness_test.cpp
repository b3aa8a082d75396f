// The resources in twelve languages: the shipped ones are complete, every
// page opens in every language from its own translation, and the check
// names the language, the place and the fault in small broken fixtures.
#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/PageMessages.h>
#include <kvxspooldata/platform/StringTable.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "support/ResourceCompleteness.h"
#include "support/TempResourceFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives the UTF-8 form of a wide text for gtest failure messages.
std::string Utf8(const CStringW& text) { return kvx::WideToUtf8(text.view()); }

// Puts a newline after each entry, so a failure lists one problem per line.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ResourceCompleteness, ShippedResourcesHaveEveryTextInAllTwelveLanguages) {
  const fs::path folder = fs::path(KVX_SOURCE_DIR) / "resources";
  const std::vector<std::string> problems = kvxtest::CheckResourceCompleteness(folder);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
  // The check had dialogs to compare.
  EXPECT_TRUE(fs::exists(folder / "dialogs" / "en-US" / "20753.json"));
}

// Every page of every class opens in every language from that language's
// own dialog file (not the English fall-back), so its code finds each
// control it binds in each translation.
TEST(ResourceCompleteness, EveryPageOpensInEveryLanguage) {
  // Points page loading at the source tree's resources; the setting is cleared again after the
  // loop.
  kvx::SetResourceFolder(CStringW(kvx::Utf8ToWide((fs::path(KVX_SOURCE_DIR) / "resources").string())));
  int pages = 0;
  // Called before the class list is read.
  kvx::EnsureStreamObjectClassesLinked();
  for (CRuntimeClass* runtimeClass : kvx::StreamObjectClasses()) {
    // CreateObject hands back a raw pointer, which the unique_ptr then owns. The static_cast
    // treats every listed class as a CStrOb.
    std::unique_ptr<CStrOb> object(static_cast<CStrOb*>(runtimeClass->CreateObject()));
    ASSERT_NE(object, nullptr) << runtimeClass->m_lpszClassName;
    // Classes without property pages have nothing to open.
    if (object->GetNumPropertyPage() == 0) continue;
    for (const CStringW& language : kvx::ResourceLanguages()) {
      // Every failure inside this scope names the class and the language.
      SCOPED_TRACE(std::string(runtimeClass->m_lpszClassName) + " " + Utf8(language));
      CStringW error;
      // On failure Open returns null and puts the reason in error, which the assertion prints.
      std::unique_ptr<kvx::PageDriver> driver = kvx::PageDriver::Open(*object, language, &error);
      ASSERT_NE(driver, nullptr) << Utf8(error);
      for (int index = 0; index < driver->PageCount(); ++index) {
        const UINT dialog = driver->Page(index).GetDialogId();
        // The dialog file must exist in this language's own folder, so the page did not open
        // through the English fall-back.
        EXPECT_TRUE(fs::exists(Utf8(kvx::DialogResourcePath(static_cast<int>(dialog), language))))
            << "dialog " << dialog;
        // Counts the opened pages, so the final check fails if no class had a page at all.
        ++pages;
      }
    }
  }
  kvx::SetResourceFolder(CStringW());
  EXPECT_GT(pages, 0);
}

// A complete set of resources in miniature: the string table in every
// language (the English texts; a translation may read like the original),
// one small dialog and the page messages.
constexpr const char* kDialog = R"({"id": 1, "caption": "Options %d", "controls": [
  {"id": 10, "kind": "group", "label": "Direction"},
  {"kind": "radio", "labelledBy": 10, "buttons": [{"id": 11, "label": "bi"}, {"id": 12, "label": "uni"}]},
  {"id": 13, "kind": "check", "label": "&Layers"},
  {"id": 14, "kind": "edit", "labelledBy": 13},
  {"id": 15, "kind": "spin", "buddy": 14},
  {"id": 16, "kind": "combo", "labelledBy": 13, "items": ["Off", "50 %"]}]})";

// Writes a complete miniature set into a temporary folder. Every language gets dialog 1. Each
// language except English also gets a string table holding every ID from kFirstStringId to
// kLastStringId, filled with the English texts, and a messages file.
class BrokenResources : public ::testing::Test {
 protected:
  void SetUp() override {
    json table = json::object();
    // The range is inclusive; a key outside it, such as 99999, is reported as not a string ID.
    for (int id = kvx::kFirstStringId; id <= kvx::kLastStringId; ++id) {
      table[std::to_string(id)] = Utf8(kvx::LoadString(id, L"en-US"));
    }
    json messages = json::object();
    for (const kvx::PageMessageText& message : kvx::PageMessageTexts()) {
      messages[message.key] = kvx::WideToUtf8(message.english);
    }
    for (const CStringW& language : kvx::ResourceLanguages()) {
      const std::string tag = Utf8(language);
      folder_.Write("dialogs/" + tag + "/1.json", kDialog);
      // English gets only the dialog. An en-US string table is itself a fault, because the check
      // reports that such a file is never read.
      if (language == L"en-US") continue;
      folder_.Write("strings/" + tag + ".json", table.dump());
      folder_.Write("dialogs/" + tag + "/messages.json", messages.dump());
    }
  }

  // Changes the JSON in a file of the fixture.
  void Edit(const std::string& relativePath, const std::function<void(json&)>& change) {
    // Reads the fixture file, applies the change and writes it back, so a case alters exactly one
    // value.
    std::ifstream in(folder_.path() / relativePath);
    json content = json::parse(in);
    change(content);
    folder_.Write(relativePath, content.dump());
  }

  std::vector<std::string> Check() { return kvxtest::CheckResourceCompleteness(folder_.path()); }

  kvx::test::TempResourceFolder folder_;
};

// Baseline: if this fails, every single-fault case below fails as well.
TEST_F(BrokenResources, TheCompleteFixturePasses) { EXPECT_EQ(Check(), std::vector<std::string>()); }

TEST_F(BrokenResources, EachFaultIsNamedWithLanguageAndPlace) {
  // The indexes follow kDialog. Control 0 is group 10, 1 is the radio group with buttons 11 and
  // 12, 2 is check 13, 3 is edit 14 and 5 is combo 16. So erasing control 5 leaves 5 controls
  // against English's 6.
  struct Case {
    const char* file;
    std::function<void(json&)> change;
    const char* problem;
  } cases[] = {
      {"strings/ko-KR.json", [](json& t) { t.erase("20755"); }, "ko-KR: string 20755: missing"},
      {"strings/fr-FR.json", [](json& t) { t["20866"] = "Le support n'existe plus"; },
       R"(fr-FR: string 20866: placeholders "" differ from English "%s")"},
      {"strings/es-ES.json", [](json& t) { t["20747"] = "%s pasadas"; },
       R"(es-ES: string 20747: placeholders "%s" differ from English "%d")"},
      {"strings/ru-RU.json", [](json& t) { t["20798"] = "Нет блока сбора чернил. Печатать без полей?"; },
       R"(ru-RU: string 20798: placeholders "" differ from English "\n")"},
      {"strings/it-IT.json", [](json& t) { t["20736"] = ""; },
       R"(it-IT: string 20736: empty, English has "Device Settings")"},
      {"strings/tr-TR.json", [](json& t) { t["99999"] = "fazla"; },
       "tr-TR: string table: key \"99999\" is not a string ID from 20736 to 20876"},
      {"dialogs/ru-RU/1.json", [](json& d) { d["controls"].erase(5); },
       "ru-RU: dialog 1: 5 controls, English has 6"},
      {"dialogs/zh-CN/1.json", [](json& d) { d["controls"][5]["items"].erase(1); },
       "zh-CN: dialog 1: control 16: 1 items, English has 2"},
      {"dialogs/zh-TW/1.json", [](json& d) { d["controls"][2]["label"] = ""; },
       R"(zh-TW: dialog 1: control 13: label: empty, English has "&Layers")"},
      {"dialogs/ja-JP/1.json", [](json& d) { d["controls"][1]["buttons"][1]["id"] = 17; },
       "ja-JP: dialog 1: radio button 12: has id 17 in this language"},
      {"dialogs/pt-BR/1.json", [](json& d) { d["controls"][2]["kind"] = "static"; },
       "pt-BR: dialog 1: control #3 is static 13, English has check 13"},
      {"dialogs/de-DE/1.json", [](json& d) { d["caption"] = "Optionen"; },
       R"(de-DE: dialog 1: caption: placeholders "" differ from English "%d")"},
      {"dialogs/fr-FR/1.json", [](json& d) { d["controls"][3]["labelledBy"] = 10; },
       "fr-FR: dialog 1: control 14: labelled by 10, English by 13"},
      {"dialogs/pt-BR/messages.json", [](json& m) { m["integerRange"] = "Digite um inteiro entre %d."; },
       R"(pt-BR: page message "integerRange": placeholders "%d" differ from English "%d %d")"},
      {"dialogs/es-ES/messages.json", [](json& m) { m.erase("number"); },
       R"(es-ES: page message "number": missing)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    // Rewrites the complete set, so only this case's edit differs and the check must report
    // exactly its one line.
    SetUp();  // a fresh, complete fixture
    Edit(c.file, c.change);
    EXPECT_EQ(Check(), std::vector<std::string>{c.problem});
  }
}

TEST_F(BrokenResources, MissingAndStrayFilesAreNamed) {
  // Seven faults at once: two removed files, a dialog with no English twin, unparsable JSON, a
  // file holding the wrong id, an English string table and a folder for an unknown language.
  fs::remove(folder_.path() / "dialogs" / "ko-KR" / "1.json");
  fs::remove(folder_.path() / "strings" / "it-IT.json");
  folder_.Write("dialogs/de-DE/2.json", R"({"id": 2, "controls": []})");
  folder_.Write("dialogs/tr-TR/1.json", R"({"id": 1, "controls": [)");
  folder_.Write("dialogs/ja-JP/1.json", R"({"id": 3, "controls": []})");
  folder_.Write("strings/en-US.json", "{}");
  folder_.Write("dialogs/nl-NL/1.json", kDialog);
  const std::vector<std::string> problems = Check();
  for (const char* expected : {
           "ko-KR: dialog 1: missing",
           "it-IT: string table: missing",
           "de-DE: dialog 2: has no English dialog",
           "tr-TR: dialog 1: ",  // the parser's reason follows
           "ja-JP: dialog 1: the file holds dialog 3",
           "en-US: string table: English is built into the library; this file is never read",
           "nl-NL: dialogs: not one of the twelve languages",
       }) {
    // rfind(expected, 0) == 0 is a prefix test. It is needed because the parser's reason after the
    // tr-TR prefix is not fixed.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&](const std::string& line) { return line.rfind(expected, 0) == 0; }))
        << expected << "\nin:\n"
        << Lines(problems);
  }
  // Exactly seven lines, so each fault gives one line; a missing table does not give one line per
  // string it would hold.
  EXPECT_EQ(problems.size(), 7u) << Lines(problems);
}

}  // namespace
