// The language of the texts a command shows (settings pages, message boxes
// during a print): --language TAG when given, else the locale of the
// process (LC_ALL, LC_MESSAGES, LANG: the first one set), else English.
// Command bytes never depend on it.
#pragma once

#include <CLI/CLI.hpp>

#include <kvxspooldata/platform/CString.h>

#include <string>

namespace kvxspool {

struct LanguageChoice {
  CStringW tag;      // one of the twelve resource languages
  std::string note;  // set when the locale's language has no texts and English is used
};

// Reads the locale from the environment. An option naming a language
// without texts is bad usage (ToolError).
LanguageChoice ChooseLanguage(const std::string& option);

// Adds --language to a command.
void AddLanguageOption(CLI::App* command, std::string* language, const std::string& what);

// Chooses the language, makes it the library's language and shows the note
// on standard error; returns the tag.
CStringW UseLanguage(const std::string& option);

}  // namespace kvxspool
