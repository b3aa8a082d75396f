// UTF-8 text of wide strings.

#include <kvxspooldata/services/StringU8.h>

#include <kvxspooldata/platform/CString.h>

namespace OV {

StringU8 StringU8::FromUTF16(const wchar_t* text) {
  StringU8 result;
  if (text) result.utf8_ = kvx::WideToUtf8(text);
  return result;
}

}  // namespace OV
