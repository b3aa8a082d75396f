// Command templates that come with a job (from the spool file or the device
// description that wrote it) are used as printf formats only after
// kvx::CheckFormatTemplate has accepted them for the arguments the code
// supplies. A refused template is logged once, naming the function, the
// field and the template, so that support can find the faulty device
// description; what the object then sends instead is its own decision.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <string_view>

namespace kvx {

// True when text may be filled with arguments ('d' int, 'f' double, 's'
// string, in order; see CheckFormatTemplate). Otherwise logs one error
// "***<function>: the stored template <field> "<text>" was refused ...;
// <consequence>" and returns false.
bool AcceptStoredTemplate(const CStringA& text, std::string_view arguments, const wchar_t* function, const char* field,
                          const wchar_t* consequence);

}  // namespace kvx
