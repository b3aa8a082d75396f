// The string table: the built-in English texts, languages read from
// resource files, and the fall-back to English.
#include <gtest/gtest.h>
#include <kvxspooldata/platform/StringTable.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Each test gets a fresh temporary directory with a "strings" folder, in which each language's
// table is a file named "<tag>.json".
class StringTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/kvx_strings_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_EQ(::mkdir((dir_ + "/strings").c_str(), 0700), 0);
    // Start from no explicit folder, whatever a test before this one left.
    kvx::SetResourceFolder(CStringW());
  }
  // Resetting the folder and the language to en-US lets later tests start from the built-in
  // English. The temporary tree is then deleted.
  void TearDown() override {
    kvx::SetResourceFolder(CStringW());
    kvx::SetResourceLanguage(L"en-US");
    const std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void WriteTable(const char* tag, const std::string& content) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the table is read.
    std::ofstream(dir_ + "/strings/" + tag + ".json", std::ios::binary) << content;
  }
  std::string dir_;
};

// Every ID from kFirstStringId to kLastStringId has a non-empty built-in English text, compared
// here exactly as stored. IDs outside that range give an empty string in any language.
TEST_F(StringTableTest, EnglishTextsAreBuiltIn) {
  EXPECT_EQ(kvx::LoadString(20766, L"en-US"),
            L"Please be sure that the printer is in \"remote idle\" state and push OK to continue, or CANCEL to "
            L"abort job");
  EXPECT_EQ(kvx::LoadString(20747), L"%d Pass");
  EXPECT_EQ(kvx::LoadString(kvx::kFirstStringId), L"Device Settings");
  EXPECT_EQ(kvx::LoadString(kvx::kLastStringId), L"Waiting for heaters");
  EXPECT_EQ(kvx::LoadString(20817), L"Date of latest retrieval of media  preset");
  const CStringW warning = kvx::LoadString(20746);
  EXPECT_NE(warning.Find(L"quality\n- Press OK"), -1);
  EXPECT_NE(warning.Find(L"- Press  cancel to abort"), -1);
  for (int id = kvx::kFirstStringId; id <= kvx::kLastStringId; ++id) {
    EXPECT_FALSE(kvx::LoadString(id).IsEmpty()) << id;
  }
  for (int id : {0, -1, kvx::kFirstStringId - 1, kvx::kLastStringId + 1, 99999}) {
    EXPECT_TRUE(kvx::LoadString(id).IsEmpty()) << id;
    EXPECT_TRUE(kvx::LoadString(id, L"de-DE").IsEmpty()) << id;
  }
}

// Tags are matched without regard to case and stored in canonical form. An unknown or empty tag is
// rejected and the current language stays.
TEST_F(StringTableTest, LanguagesAreTheTwelveTags) {
  EXPECT_EQ(kvx::ResourceLanguages().size(), 12u);
  EXPECT_EQ(kvx::ResourceLanguage(), L"en-US");
  EXPECT_FALSE(kvx::SetResourceLanguage(L"xx-XX"));
  EXPECT_FALSE(kvx::SetResourceLanguage(L""));
  EXPECT_EQ(kvx::ResourceLanguage(), L"en-US");
  EXPECT_TRUE(kvx::SetResourceLanguage(L"de-de"));
  EXPECT_EQ(kvx::ResourceLanguage(), L"de-DE");
}

TEST_F(StringTableTest, TranslationsFallBackToEnglishEntryByEntry) {
  // Valid entries are mixed with ones that must be ignored: a number instead of a text, an ID
  // outside the table, and a key with a leading zero.
  WriteTable("de-DE", R"({
    "20736": "Ger\u00e4teeinstellungen",
    "20747": "%d Durchgang",
    "20748": "%d falsche Umwandlung",
    "20737": 5,
    "99999": "outside the table",
    "020738": "leading zero"
  })");
  // The JSON is cut off. The whole file is ignored, so even its first entry falls back to English.
  WriteTable("fr-FR", "{ \"20736\": \"Param");  // damaged
  kvx::SetResourceFolder(CStringW(dir_.c_str()));
  EXPECT_EQ(kvx::ResourceFolder(), CStringW(dir_.c_str()));

  ASSERT_TRUE(kvx::SetResourceLanguage(L"de-DE"));
  EXPECT_EQ(kvx::LoadString(20736), L"Ger\x00E4teeinstellungen");
  EXPECT_EQ(kvx::LoadString(20747), L"%d Durchgang");
  // Conversions that differ from the English text's are not used.
  EXPECT_EQ(kvx::LoadString(20748), kvx::LoadString(20748, L"en-US"));
  EXPECT_EQ(kvx::LoadString(20737), L"Unidirectional");  // not a text
  EXPECT_EQ(kvx::LoadString(20738), L"Bidirectional");   // not an ID
  EXPECT_EQ(kvx::LoadString(20876), L"Waiting for heaters");  // missing
  EXPECT_EQ(kvx::LoadString(20736, L"fr-FR"), L"Device Settings");  // damaged file
  EXPECT_EQ(kvx::LoadString(20736, L"it-IT"), L"Device Settings");  // no file
  EXPECT_EQ(kvx::LoadString(20736, L"xx-XX"), L"Device Settings");  // no such language

  // A new folder is read afresh.
  kvx::SetResourceFolder(CStringW((dir_ + "/none").c_str()));
  // Switching folders drops the German table read earlier, so English comes back.
  EXPECT_EQ(kvx::LoadString(20736), L"Device Settings");
}

// KVX_RESOURCE_DIR supplies the folder when none has been set explicitly, and an explicit folder
// overrides it. The variable is put back afterwards so other tests are not affected.
TEST_F(StringTableTest, ResourceFolderFromEnvironment) {
  const char* saved = std::getenv("KVX_RESOURCE_DIR");
  const std::string savedValue = saved ? saved : "";
  ::setenv("KVX_RESOURCE_DIR", dir_.c_str(), 1);
  EXPECT_EQ(kvx::ResourceFolder(), CStringW(dir_.c_str()));
  kvx::SetResourceFolder(L"/elsewhere");
  EXPECT_EQ(kvx::ResourceFolder(), L"/elsewhere");
  if (saved) {
    ::setenv("KVX_RESOURCE_DIR", savedValue.c_str(), 1);
  } else {
    ::unsetenv("KVX_RESOURCE_DIR");
  }
}

// Every shipped translation is used as written: its IDs are in the table and
// its printf conversions match the English ones.
TEST_F(StringTableTest, ShippedTranslationsAreAllUsable) {
  // KVX_SOURCE_DIR names the source tree. Missing language files are skipped, but at least one
  // entry overall must be checked.
  const std::string folder = std::string(KVX_SOURCE_DIR) + "/resources";
  kvx::SetResourceFolder(CStringW(folder.c_str()));
  int checked = 0;
  for (const CStringW& tag : kvx::ResourceLanguages()) {
    std::ifstream file(folder + "/strings/" + kvx::WideToUtf8(tag.view()) + ".json", std::ios::binary);
    if (!file) continue;
    const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(table.is_object()) << tag.GetString();
    for (const auto& [key, value] : table.items()) {
      ASSERT_TRUE(value.is_string()) << tag.GetString() << " " << key;
      const int id = std::atoi(key.c_str());
      EXPECT_EQ(kvx::LoadString(id, tag), CStringW(value.get<std::string>().c_str()))
          << tag.GetString() << " " << key;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "no translation found in " << folder;
}

}  // namespace

namespace {

std::vector<std::wstring> Placeholders(const wchar_t* text) { return kvx::TextPlaceholders(text); }

// Each conversion is reduced to its kind in the order it appears: "%-5d" becomes "%d" and "%.2f"
// becomes "%.f". "%%" stays as it is, a lone trailing "%" becomes "%!", and only "\n" or "\r\n"
// count as line breaks.
TEST(TextPlaceholders, ConversionsPercentSignsAndLineBreaksInOrder) {
  using List = std::vector<std::wstring>;
  EXPECT_EQ(Placeholders(L"Media in next job : %s\nMedia on printer %s\r\n"),
            (List{L"%s", L"\n", L"%s", L"\r\n"}));
  // Flags and digits do not change what the argument must be.
  EXPECT_EQ(Placeholders(L"%-5d %.2f %*d %lld %I64d"), (List{L"%d", L"%.f", L"%*d", L"%lld", L"%I64d"}));
  EXPECT_EQ(Placeholders(L"100%% done, 25 %"), (List{L"%%", L"%!"}));
  // A blank after "%" is a flag: "50 % de" asks for an integer.
  EXPECT_EQ(Placeholders(L"50 % de"), (List{L"%d"}));
  EXPECT_EQ(Placeholders(L"\r alone is no line break"), List{});
  EXPECT_EQ(Placeholders(L""), List{});
}

// The codeset and modifier are ignored. An unlisted region falls back to its language's tag: de_AT
// gives de-DE, pt_PT gives pt-BR, ru_UA gives ru-RU. Traditional Chinese regions and Hant give
// zh-TW. C, POSIX and any English give en-US. Unsupported or malformed names give an empty tag.
TEST(MatchResourceLanguage, TagsLocalesAndLanguages) {
  const struct {
    const char* name;
    const wchar_t* tag;
  } cases[] = {
      {"de-DE", L"de-DE"},        {"de-de", L"de-DE"},        {"de_DE.UTF-8", L"de-DE"},  {"de_AT", L"de-DE"},
      {"de", L"de-DE"},           {"pt_BR", L"pt-BR"},        {"pt_PT.UTF-8", L"pt-BR"},  {"zh_CN.GB18030", L"zh-CN"},
      {"zh_SG", L"zh-CN"},        {"zh", L"zh-CN"},           {"zh_TW.UTF-8", L"zh-TW"},  {"zh_HK", L"zh-TW"},
      {"zh_MO", L"zh-TW"},        {"zh-Hant", L"zh-TW"},      {"zh-Hant-HK", L"zh-TW"},   {"zh-Hans-CN", L"zh-CN"},
      {"tr_TR.UTF-8", L"tr-TR"},  {"ja_JP.eucJP", L"ja-JP"},  {"ko_KR.UTF-8", L"ko-KR"},  {"ru_RU.KOI8-R", L"ru-RU"},
      {"ru_UA.UTF-8", L"ru-RU"},  {"en_GB.UTF-8", L"en-US"},  {"C", L"en-US"},            {"C.UTF-8", L"en-US"},
      {"POSIX", L"en-US"},        {"sr_RS@latin", L""},       {"nl_NL.UTF-8", L""},       {"", L""},
      {"x", L""},                 {"de DE", L""},             {"../de-DE", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(kvx::MatchResourceLanguage(c.name), CStringW(c.tag)) << c.name;
}

}  // namespace
