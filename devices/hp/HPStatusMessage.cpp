/*
 * Helpers that fill a message text with values, show it in a message box with the application's
 * title, and turn the user's Cancel into an abort reason.
 */
#include "devices/hp/HPStatusMessage.h"

#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/platform/StringTable.h>
#include <kvxspooldata/services/CommandText.h>

#include <string>

namespace kvx::hp {

CStringW FillText(const CStringW& text, const std::vector<CStringW>& values) {
  if (values.empty()) return text;
  if (values.size() <= kMaxMessageValues && CheckFormatTemplate(text.view(), std::string(values.size(), 's'))) {
    // Unused slots stay empty texts, so Format always gets four arguments, while the template
    // check keeps the text to at most values.size() conversions.
    const wchar_t* arguments[kMaxMessageValues] = {L"", L"", L"", L""};
    for (std::size_t i = 0; i < values.size(); ++i) arguments[i] = values[i].GetString();
    CStringW filled;
    filled.Format(text.GetString(), arguments[0], arguments[1], arguments[2], arguments[3]);
    return filled;
  }
  const std::wstring_view source = text.view();
  std::wstring filled;
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < source.size()) {
    // For example, "%s of %s" with the single value "A" gives "A of %s". A "%%s" is not treated as
    // an escape: its "%s" part is replaced, leaving "%" followed by the value.
    if (next < values.size() && source.substr(i, 2) == L"%s") {
      filled += values[next++].view();
      i += 2;
    } else {
      filled += source[i++];
    }
  }
  return CStringW(filled);
}

CStringW MessageText(int id, const std::vector<CStringW>& values) { return FillText(LoadString(id), values); }

int ShowMessage(const CStringW& text, UINT type) { return MessageBoxW(text, Identity().ApplicationName(), type); }

bool GoOnAfter(const CStringW& text, CStringW* abortReason) {
  // Any answer but Cancel lets the job go on, and the abort reason is left untouched.
  if (ShowMessage(text, MB_OKCANCEL) != IDCANCEL) return true;
  if (abortReason) *abortReason = text;
  return false;
}

bool GoOnAfter(int id, const std::vector<CStringW>& values, CStringW* abortReason) {
  return GoOnAfter(MessageText(id, values), abortReason);
}

}  // namespace kvx::hp
