// The library's string table (IDs 20736 to 20876) by language. English is
// built in; other languages are read from resource files
// (resources/strings/<lang>.json) on first use. A string that a language
// lacks falls back to English.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <vector>

namespace kvx {

constexpr int kFirstStringId = 20736;
constexpr int kLastStringId = 20876;

// The twelve resource languages, as tags: "en-US", "de-DE", "fr-FR", "es-ES",
// "it-IT", "ja-JP", "ko-KR", "zh-CN", "zh-TW", "pt-BR", "ru-RU", "tr-TR".
const std::vector<CStringW>& ResourceLanguages();

// Selects the language of LoadString; returns false (and keeps the current
// one) for a tag that is not one of the twelve.
bool SetResourceLanguage(const CStringW& tag);
CStringW ResourceLanguage();

// The folder that holds the resource files (the string tables are in its
// subfolder "strings"): the folder set here, else $KVX_RESOURCE_DIR, else
// the installed resource folder when it exists, else the build's one.
// Setting it drops the tables read so far.
void SetResourceFolder(const CStringW& folder);
CStringW ResourceFolder();

// The text of id in the selected language; empty for an unknown id.
CStringW LoadString(int id);
CStringW LoadString(int id, const CStringW& languageTag);

}  // namespace kvx
