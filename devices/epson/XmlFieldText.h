// The text of a field in the XML documents of the Epson objects, and reading
// it back: ints and enumerations in decimal, doubles in the shortest form
// that reads back exactly, texts as they are.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/services/StringServices.h>

#include <type_traits>

namespace kvx::epson {

inline CStringW FieldText(int value) { return ToString(value); }
inline CStringW FieldText(double value) { return ToString(value); }
inline CStringW FieldText(const CStringW& value) { return value; }
template <class Enum>
  requires std::is_enum_v<Enum>
CStringW FieldText(Enum value) {
  return ToString(static_cast<int>(value));
}

// Blanks around a number do not count.
inline CStringW NumberText(const wchar_t* text) {
  CStringW trimmed(text);
  trimmed.Trim();
  return trimmed;
}

// A text that is not a number gives 0.
inline void ReadFieldText(const wchar_t* text, int& field) { field = IntFromString(NumberText(text).GetString()); }
inline void ReadFieldText(const wchar_t* text, double& field) {
  field = DoubleFromString(NumberText(text).GetString());
}
// A text may come in pieces: each piece is appended.
inline void ReadFieldText(const wchar_t* text, CStringW& field) { field += text; }
// A text that is not a number leaves the enumeration as it was.
template <class Enum>
  requires std::is_enum_v<Enum>
void ReadFieldText(const wchar_t* text, Enum& field) {
  int value = static_cast<int>(field);
  if (FromString(NumberText(text).GetString(), value)) field = static_cast<Enum>(value);
}

}  // namespace kvx::epson
