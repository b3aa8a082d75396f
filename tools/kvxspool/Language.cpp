/*
 * Decides which resource language the texts use. An explicit option must match a resource language
 * or it is bad usage. Without one, the first set locale variable is matched, and the fallback
 * language is used with a note when nothing matches. UseLanguage makes the choice the library's
 * language and prints the note.
 */
#include "Language.h"

#include "Command.h"

#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/platform/StringTable.h>

#include <cstdlib>
#include <iostream>

namespace kvxspool {

namespace {

std::string Utf8(const CStringW& text) { return kvx::WideToUtf8(text.view()); }

std::string LanguageList() {
  std::string list;
  // The separator goes in only before the second and later tags, giving "a, b, c".
  for (const CStringW& tag : kvx::ResourceLanguages()) list += (list.empty() ? "" : ", ") + Utf8(tag);
  return list;
}

// The locale that decides the language of messages: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, as POSIX orders them.
std::string MessagesLocale(std::string* variable) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      *variable = name;
      return value;
    }
  }
  return std::string();
}

}  // namespace

LanguageChoice ChooseLanguage(const std::string& option) {
  LanguageChoice choice;
  if (!option.empty()) {
    choice.tag = kvx::MatchResourceLanguage(option);
    if (choice.tag.IsEmpty()) {
      FailUsage("--language " + option + ": no texts in this language (languages: " + LanguageList() + ")");
    }
    return choice;
  }
  std::string variable;
  const std::string locale = MessagesLocale(&variable);
  // No locale at all quietly gives the fallback. A locale that matches nothing, such as
  // LANG=xx_YY, gives an empty tag and so the note below.
  choice.tag = locale.empty() ? CStringW(kvx::kFallbackLanguage) : kvx::MatchResourceLanguage(locale);
  if (choice.tag.IsEmpty()) {
    choice.tag = kvx::kFallbackLanguage;
    choice.note = "no texts in the language of the locale " + variable + "=" + locale + "; showing " +
                  Utf8(choice.tag) + " (give --language TAG for another)";
  }
  return choice;
}

void AddLanguageOption(CLI::App* command, std::string* language, const std::string& what) {
  command->add_option("--language", *language,
                      "The language of " + what + ": " + LanguageList() +
                          " (also de, de_DE.UTF-8, ...). Default: the locale (LC_ALL, LC_MESSAGES, LANG), "
                          "else en-US");
}

CStringW UseLanguage(const std::string& option) {
  LanguageChoice choice = ChooseLanguage(option);
  if (!choice.note.empty()) {
    // Standard output is flushed first so that, on a shared terminal, the note does not appear
    // ahead of output already buffered.
    std::cout.flush();
    std::cerr << "kvxspool: " << choice.note << '\n';
  }
  kvx::SetResourceLanguage(choice.tag);
  return choice.tag;
}

}  // namespace kvxspool
