/*
 * Builds the messages for refused numeric input, in English or from a per-language messages.json
 * under the resource folder. Each message call reads the file again. A translated text replaces
 * the default only when its format conversions exactly match the arguments the message passes.
 * FormatEditNumber writes numbers the way edits show them.
 */
#include <kvxspooldata/pages/PageMessages.h>

#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/platform/StringTable.h>
#include <kvxspooldata/services/CommandText.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>

namespace kvx {
namespace {

constexpr const wchar_t kInteger[] = L"Please enter an integer.";
constexpr const wchar_t kNumber[] = L"Please enter a number.";
constexpr const wchar_t kIntegerRange[] = L"Please enter an integer between %d and %d.";
constexpr const wchar_t kNumberRange[] = L"Please enter a number between %s and %s.";

struct MessageTexts {
  CStringW integer = kInteger;
  CStringW number = kNumber;
  CStringW integerRange = kIntegerRange;
  CStringW numberRange = kNumberRange;
};

// Takes a translated text when it is a string whose conversions are exactly
// the expected ones.
void Take(const nlohmann::json& root, const char* key, std::string_view conversions, CStringW* text) {
  auto it = root.find(key);
  if (it == root.end() || !it->is_string()) return;
  CStringW candidate(Utf8ToWide(it->get<std::string>()));
  // A translation is kept only when its conversions are exactly those Format is given here, so a
  // text with a wrong or missing conversion keeps the English one.
  if (CheckFormatTemplateExactly(candidate.view(), conversions)) *text = candidate;
}

MessageTexts LoadTexts(const CStringW& language) {
  MessageTexts texts;
  const auto& languages = ResourceLanguages();
  // The fallback language and unlisted languages get the defaults without touching the disk.
  if (language == kFallbackLanguage || std::find(languages.begin(), languages.end(), language) == languages.end()) {
    return texts;
  }
  CStringW path;
  path.Format(L"%s/dialogs/%s/messages.json", ResourceFolder().GetString(), language.GetString());
  std::ifstream file(WideToUtf8(path.view()));
  if (!file) return texts;
  // Parsing does not throw; a malformed file yields a value that is not an object, and the
  // defaults are kept.
  const nlohmann::json root = nlohmann::json::parse(file, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) return texts;
  Take(root, "integer", "", &texts.integer);
  Take(root, "number", "", &texts.number);
  Take(root, "integerRange", "dd", &texts.integerRange);
  Take(root, "numberRange", "ss", &texts.numberRange);
  return texts;
}

// Read at each use: refusals are rare and the file is small, and so a
// changed resource folder takes effect at once.
MessageTexts TextsFor(const CStringW& language) { return LoadTexts(language); }

}  // namespace

// Pairs each messages.json key with its English default.
const std::vector<PageMessageText>& PageMessageTexts() {
  static const std::vector<PageMessageText> texts = {
      {"integer", kInteger}, {"number", kNumber}, {"integerRange", kIntegerRange}, {"numberRange", kNumberRange}};
  return texts;
}

CStringW IntegerExpectedMessage(const CStringW& language) { return TextsFor(language).integer; }

CStringW NumberExpectedMessage(const CStringW& language) { return TextsFor(language).number; }

CStringW IntegerRangeMessage(const CStringW& language, int minimum, int maximum) {
  CStringW message;
  message.Format(TextsFor(language).integerRange.GetString(), minimum, maximum);
  return message;
}

// Bounds are written as edits show them, so 0.5 and 10 give "between 0.5 and 10".
CStringW NumberRangeMessage(const CStringW& language, double minimum, double maximum) {
  CStringW message;
  message.Format(TextsFor(language).numberRange.GetString(), FormatEditNumber(minimum).GetString(),
                 FormatEditNumber(maximum).GetString());
  return message;
}

// Writes at most 15 significant digits in the shortest general form, so 0.1 gives "0.1", 2.0 gives
// "2" and 1e20 gives "1e+20".
CStringW FormatEditNumber(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return CStringW(CStringA(buffer, static_cast<int>(result.ptr - buffer)));
}

}  // namespace kvx
