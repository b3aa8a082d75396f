// Lengths between inches and their text in the user's unit.
//
// Unit names (letter case and surrounding blanks ignored):
//   "in", "inch", "\""  inches (also the unit of an empty or null name)
//   "mm"                millimetres (25.4 to the inch)
//   "cm"                centimetres
//   "m"                 metres
//   "pt"                points (72 to the inch)
//   "ft"                feet (12 inches)
// Any other name is taken as inches, so a setting with an unknown unit still
// shows a sensible length.
#pragma once

#include <kvxspooldata/platform/CString.h>

class CUnitCnv {
 public:
  // Inches per one of the unit (1 for inches and unknown names).
  static double InchesPerUnit(const wchar_t* unit);

  // The length in inches of value, a text in unit. The number may use '.'
  // or ',' as its decimal point and may have blanks around it. When
  // acceptUnitInText is nonzero the text may end with one of the unit names
  // above ("12.5 mm"), which then wins over unit. Returns 0 when the text is
  // not a number.
  static double GetInchFromUu(const wchar_t* value, const wchar_t* unit, int acceptUnitInText);
  // The same, telling a text that is not a number (false, *inches
  // untouched) from one that is 0.
  static bool TryGetInchFromUu(const wchar_t* value, const wchar_t* unit, int acceptUnitInText, double* inches);

  // inches as text in unit with the given number of digits after the decimal
  // point (clamped to 0..10), '.' as the decimal point; when appendUnit is
  // nonzero, a blank and the unit's canonical name ("in", "mm", ...) follow.
  static CStringW GetUuFromInch(double inches, const wchar_t* unit, int decimals, int appendUnit);

  // The canonical name of unit ("in" for inches and unknown names).
  static const wchar_t* CanonicalUnitName(const wchar_t* unit);
};
