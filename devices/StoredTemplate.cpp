/*
 * Checks a stored command template against the argument kinds the caller will pass. When the check
 * fails, it logs one error that spells those kinds out in words. ArgumentsInWords builds that
 * wording, and KindName gives the noun for each kind.
 */
#include "devices/StoredTemplate.h"

#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/LogReporter.h>

namespace kvx {
namespace {

const wchar_t kSourceFile[] = L"StoredTemplate";

// Any kind other than 'd' and 'f' is named as a string.
const wchar_t* KindName(char kind, bool plural) {
  switch (kind) {
    case 'd': return plural ? L"integers" : L"integer";
    case 'f': return plural ? L"numbers" : L"number";
    default: return plural ? L"strings" : L"string";
  }
}

// "two integers", "one integer, one number", ... for the log.
CStringW ArgumentsInWords(std::string_view arguments) {
  // The index is the run length; entry 0 is never used because a run is at least one long.
  static const wchar_t* const kCounts[] = {L"no", L"one", L"two", L"three", L"four",
                                           L"five", L"six", L"seven", L"eight", L"nine"};
  CStringW words;
  std::size_t i = 0;
  while (i < arguments.size()) {
    std::size_t run = 1;
    while (i + run < arguments.size() && arguments[i + run] == arguments[i]) ++run;
    if (!words.IsEmpty()) words += L", then ";
    if (run < std::size(kCounts)) {
      words.AppendFormat(L"%s %s", kCounts[run], KindName(arguments[i], run != 1));
    } else {
      // Runs of ten or more are written in digits, for example "12 integers".
      words.AppendFormat(L"%d %s", static_cast<int>(run), KindName(arguments[i], true));
    }
    i += run;
  }
  // An empty kinds string gives "no values".
  return words.IsEmpty() ? CStringW(L"no values") : words;
}

}  // namespace

bool AcceptStoredTemplate(const CStringA& text, std::string_view arguments, const wchar_t* function, const char* field,
                          const wchar_t* consequence) {
  // An accepted template returns at once, and nothing is logged.
  if (CheckFormatTemplate(text.view(), arguments)) return true;
  const CStringW shown(text);
  const CStringW fieldName(field);
  // The doubled %% puts a literal %n into the logged message.
  KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
         L"***%s: the stored template %s \"%s\" was refused: it may take at most %s, in this order, without %%n, "
         L"'*', positional arguments or a width or precision above %d; %s",
         function, fieldName.GetString(), shown.GetString(), ArgumentsInWords(arguments).GetString(),
         kMaxFormatField, consequence);
  return false;
}

}  // namespace kvx
