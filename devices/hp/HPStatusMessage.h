// The message boxes of the HP status checks: a string-table text, filled
// with the job's and the printer's values, shown with the application's
// title; Cancel stops the job with an abort reason.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/WinTypes.h>

#include <vector>

namespace kvx::hp {

// The most values a message is filled with.
inline constexpr std::size_t kMaxMessageValues = 4;

// text with its "%s" filled by values. When the text's conversions are all
// "%s" and take at most the values given, it is formatted (extra values are
// unused). Otherwise (a translation with more "%s" than values, or with
// other conversions) each "%s" is replaced by the next value in a single
// pass: inserted values are not scanned again, "%s" left over stay as they
// are and values left over are dropped. Without values the text is returned
// as it is.
CStringW FillText(const CStringW& text, const std::vector<CStringW>& values);

// String id of the selected language, filled with values.
CStringW MessageText(int id, const std::vector<CStringW>& values = {});

// Shows text in a message box (type: MB_* buttons and icon) with the
// application's title; returns the answer.
int ShowMessage(const CStringW& text, UINT type);

// Shows text with OK and Cancel. Returns false when the user cancels, after
// setting *abortReason (when given) to the text shown; true for any other
// answer.
bool GoOnAfter(const CStringW& text, CStringW* abortReason);
// The same with string id filled with values.
bool GoOnAfter(int id, const std::vector<CStringW>& values, CStringW* abortReason);

}  // namespace kvx::hp
