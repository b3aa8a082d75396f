// The built-in English string table.
#pragma once

namespace kvx::detail {

// The English text of a string ID, or null for an ID outside the table.
const wchar_t* EnglishString(int id);

}  // namespace kvx::detail
