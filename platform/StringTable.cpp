// The string table by language. English is built in. Every other language is
// a JSON file, <resource folder>/strings/<tag>.json, holding one object that
// maps decimal string IDs to texts:
//   { "20736": "Geräteeinstellungen", "20747": "%d Durchgang" }
// A language's file is read the first time one of its strings is asked for.
// A missing or damaged file, an entry that is not an ID of the table or not
// a text, and a text whose printf conversions differ from the English one
// (the texts are used as format strings, so a translation may not ask for
// other arguments than the code supplies) all fall back to English.
#include <kvxspooldata/platform/StringTable.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unordered_map>

#include "platform/StringTableEnglish.h"

namespace kvx {
namespace {

constexpr const wchar_t* kEnglishTag = L"en-US";
// No string table comes near this; a larger file is not one.
constexpr std::uintmax_t kMaxTableFileSize = 16u << 20;

using Texts = std::unordered_map<int, std::wstring>;

struct StringTableState {
  std::mutex mutex;
  CStringW language = kEnglishTag;
  CStringW folder;                   // set with SetResourceFolder
  std::map<std::wstring, Texts> loaded;  // by language tag
};

StringTableState& State() {
  static StringTableState state;
  return state;
}

bool IsDirectory(const char* path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

CStringW DefaultResourceFolder() {
  const char* environment = std::getenv("KVX_RESOURCE_DIR");
  if (environment && *environment) return CStringW(environment);
#ifdef KVX_INSTALL_RESOURCE_DIR
  if (IsDirectory(KVX_INSTALL_RESOURCE_DIR)) return CStringW(KVX_INSTALL_RESOURCE_DIR);
#endif
#ifdef KVX_BUILD_RESOURCE_DIR
  return CStringW(KVX_BUILD_RESOURCE_DIR);
#else
  (void)IsDirectory;
  return CStringW(L"resources");
#endif
}

// The printf conversions of a text, what its arguments must be: the
// placeholders without "%%" and line breaks.
std::wstring ConversionSignature(std::wstring_view text) {
  std::wstring signature;
  for (const std::wstring& placeholder : TextPlaceholders(text)) {
    if (placeholder == L"%%" || placeholder[0] != L'%') continue;
    signature += placeholder;
  }
  return signature;
}

// Parses a decimal string ID of the table, written without leading zeros
// (so that no two keys name the same ID); 0 when it is not one.
int ParseStringId(const std::string& key) {
  if (key.empty() || key.size() > 6 || key[0] == '0') return 0;
  int id = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return 0;
    id = id * 10 + (c - '0');
  }
  return id >= kFirstStringId && id <= kLastStringId ? id : 0;
}

Texts ReadTable(const CStringW& folder, const CStringW& tag) {
  Texts texts;
  const std::filesystem::path path =
      std::filesystem::path(WideToUtf8(folder.view())) / "strings" / (WideToUtf8(tag.view()) + ".json");
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxTableFileSize) return texts;
  std::ifstream file(path, std::ios::binary);
  if (!file) return texts;
  std::ostringstream content;
  content << file.rdbuf();
  const nlohmann::json table = nlohmann::json::parse(content.str(), nullptr, /*allow_exceptions=*/false);
  if (!table.is_object()) return texts;
  for (const auto& [key, value] : table.items()) {
    const int id = ParseStringId(key);
    if (id == 0 || !value.is_string()) continue;
    std::wstring text = Utf8ToWide(value.get_ref<const std::string&>());
    if (ConversionSignature(text) != ConversionSignature(detail::EnglishString(id))) continue;
    texts.emplace(id, std::move(text));
  }
  return texts;
}

// The canonical spelling of a resource language tag, or empty.
CStringW CanonicalTag(const CStringW& tag) {
  for (const CStringW& known : ResourceLanguages()) {
    if (known.CompareNoCase(tag) == 0) return known;
  }
  return CStringW();
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::vector<std::wstring> TextPlaceholders(std::wstring_view text) {
  std::vector<std::wstring> placeholders;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n') {
      placeholders.emplace_back(L"\n");
      continue;
    }
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      placeholders.emplace_back(L"\r\n");
      ++i;
      continue;
    }
    if (text[i] != L'%') continue;
    ++i;
    if (i < text.size() && text[i] == L'%') {
      placeholders.emplace_back(L"%%");
      continue;
    }
    std::wstring conversion = L"%";
    while (i < text.size() && std::wstring_view(L"-+ #0'").find(text[i]) != std::wstring_view::npos) ++i;
    while (i < text.size() && ((text[i] >= L'0' && text[i] <= L'9') || text[i] == L'*' || text[i] == L'.')) {
      if (text[i] == L'*' || text[i] == L'.') conversion += text[i];
      ++i;
    }
    while (i < text.size()) {
      const wchar_t c = text[i];
      if (c == L'I') {  // I, I32, I64
        conversion += text[i++];
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') conversion += text[i++];
      } else if (std::wstring_view(L"hlLqjztw").find(c) != std::wstring_view::npos) {
        conversion += text[i++];
      } else {
        break;
      }
    }
    conversion += i < text.size() ? text[i] : L'!';
    placeholders.push_back(std::move(conversion));
  }
  return placeholders;
}

CStringW MatchResourceLanguage(std::string_view name) {
  // "language[_-]REGION[.codeset][@modifier]", or a tag with a script
  // ("zh-Hant-TW").
  const std::string_view base = name.substr(0, name.find_first_of(".@"));
  if (base == "C" || base == "POSIX") return CStringW(kEnglishTag);
  size_t letters = 0;
  while (letters < base.size() && IsAsciiLetter(base[letters])) ++letters;
  if (letters < 2 || letters > 3) return CStringW();
  const std::string language = AsciiLower(base.substr(0, letters));
  std::vector<std::string> subtags;
  for (size_t at = letters; at < base.size();) {
    if (base[at] != '_' && base[at] != '-') return CStringW();
    const size_t next = base.find_first_of("_-", at + 1);
    subtags.push_back(AsciiLower(base.substr(at + 1, next == std::string_view::npos ? next : next - at - 1)));
    at = next == std::string_view::npos ? base.size() : next;
  }
  if (language == "zh") {
    for (const std::string& subtag : subtags) {
      if (subtag == "tw" || subtag == "hk" || subtag == "mo" || subtag == "hant") return CStringW(L"zh-TW");
    }
    return CStringW(L"zh-CN");
  }
  // The exact tag first, then the language's only tag among the twelve.
  const CStringW languageWide(Utf8ToWide(language));
  for (const CStringW& known : ResourceLanguages()) {
    if (!subtags.empty() && known.CompareNoCase(CStringW(Utf8ToWide(language + "-" + subtags.back()))) == 0) {
      return known;
    }
  }
  for (const CStringW& known : ResourceLanguages()) {
    if (known.Left(known.Find(L'-')).CompareNoCase(languageWide) == 0) return known;
  }
  return CStringW();
}

const std::vector<CStringW>& ResourceLanguages() {
  static const std::vector<CStringW> languages = {L"en-US", L"de-DE", L"fr-FR", L"es-ES", L"it-IT", L"ja-JP",
                                                  L"ko-KR", L"zh-CN", L"zh-TW", L"pt-BR", L"ru-RU", L"tr-TR"};
  return languages;
}

bool SetResourceLanguage(const CStringW& tag) {
  const CStringW canonical = CanonicalTag(tag);
  if (canonical.IsEmpty()) return false;
  StringTableState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.language = canonical;
  return true;
}

CStringW ResourceLanguage() {
  StringTableState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.language;
}

void SetResourceFolder(const CStringW& folder) {
  StringTableState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.folder = folder;
  state.loaded.clear();
}

CStringW ResourceFolder() {
  {
    StringTableState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.folder.IsEmpty()) return state.folder;
  }
  return DefaultResourceFolder();
}

CStringW LoadString(int id) { return LoadString(id, ResourceLanguage()); }

CStringW LoadString(int id, const CStringW& languageTag) {
  const wchar_t* english = detail::EnglishString(id);
  if (!english) return CStringW();
  const CStringW tag = CanonicalTag(languageTag);
  if (tag.IsEmpty() || tag == kEnglishTag) return CStringW(english);
  StringTableState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto table = state.loaded.find(tag.str());
  if (table == state.loaded.end()) {
    const CStringW folder = state.folder.IsEmpty() ? DefaultResourceFolder() : state.folder;
    table = state.loaded.emplace(tag.str(), ReadTable(folder, tag)).first;
  }
  const auto text = table->second.find(id);
  return text != table->second.end() ? CStringW(text->second) : CStringW(english);
}

}  // namespace kvx
