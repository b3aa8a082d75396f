// The library's string table (IDs 20736 to 20876) by language. English is
// built in; other languages are read from resource files
// (resources/strings/<lang>.json) on first use. A string that a language
// lacks falls back to English.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <string>
#include <string_view>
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

// The resource language that a language name as users and systems write it
// stands for: a tag in any case ("de-DE", "de-de"), a POSIX locale
// ("de_DE.UTF-8", "pt_BR", "sr_RS@latin") or a bare language ("ja"). A
// region that the twelve lack takes its language's tag ("de_AT" is de-DE,
// "en_GB" en-US); Chinese follows the script: zh_TW, zh_HK, zh_MO and
// "Hant" are zh-TW, any other Chinese zh-CN. The locales "C" and "POSIX"
// are English. Empty for a language that is not one of the twelve.
CStringW MatchResourceLanguage(std::string_view name);

// The placeholders of a text in order: each printf conversion as its
// argument sees it (flags and digits dropped: "%-5.2f" is "%.f", "%*d"
// stays "%*d"; a "%" that ends the text is "%!"), each "%%", and each line
// break ("\n" or "\r\n"). A translation must have the same sequence as the
// English text: a conversion of another type or count would read the wrong
// arguments, and the line breaks lay out the messages.
std::vector<std::wstring> TextPlaceholders(std::wstring_view text);

}  // namespace kvx
