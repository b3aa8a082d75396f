// The messages a page shows when its data exchange refuses a value: the
// platform's own texts. English is built in; another language reads its
// texts from resources/dialogs/<language>/messages.json:
//
//   {"integer": "Please enter an integer.",
//    "number": "Please enter a number.",
//    "integerRange": "Please enter an integer between %d and %d.",
//    "numberRange": "Please enter a number between %s and %s."}
//
// A text that is missing, or whose conversions are not exactly the ones
// shown, falls back to English.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <vector>

namespace kvx {

// The messages' keys in messages.json with their English texts.
struct PageMessageText {
  const char* key;
  const wchar_t* english;
};
const std::vector<PageMessageText>& PageMessageTexts();

CStringW IntegerExpectedMessage(const CStringW& language);
CStringW NumberExpectedMessage(const CStringW& language);
CStringW IntegerRangeMessage(const CStringW& language, int minimum, int maximum);
CStringW NumberRangeMessage(const CStringW& language, double minimum, double maximum);

// A number as an edit field shows it: up to 15 significant digits, "%g"
// style, independent of the locale.
CStringW FormatEditNumber(double value);

}  // namespace kvx
