// Unit conversion of lengths.

#include <kvxspooldata/services/UnitCnv.h>

#include <kvxspooldata/services/StringServices.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// One accepted spelling of a unit: canonical is the name written back, and inchesPerUnit is the
// length of one unit in inches, so "mm" gives 1/25.4, about 0.03937.
struct UnitEntry {
  const wchar_t* name;
  const wchar_t* canonical;
  double inchesPerUnit;
};

// Several spellings share one canonical name. The first entry, inches, is the fallback that
// UnitOrInches returns.
constexpr UnitEntry kUnits[] = {
    {L"in", L"in", 1.0},          {L"inch", L"in", 1.0},        {L"\"", L"in", 1.0},
    {L"mm", L"mm", 1.0 / 25.4},   {L"cm", L"cm", 1.0 / 2.54},   {L"m", L"m", 1.0 / 0.0254},
    {L"pt", L"pt", 1.0 / 72.0},   {L"ft", L"ft", 12.0},
};

// Only A to Z are folded, so unit names compare without case for ASCII letters only.
wchar_t LowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The entry of a known unit name, or null.
const UnitEntry* FindUnit(std::wstring_view name) {
  name = TrimBlanks(name);
  for (const UnitEntry& entry : kUnits) {
    if (EqualsNoCase(name, entry.name)) return &entry;
  }
  return nullptr;
}

// A null, empty or unknown unit counts as inches, so the unit alone never makes a conversion fail.
const UnitEntry& UnitOrInches(const wchar_t* unit) {
  const UnitEntry* entry = unit ? FindUnit(unit) : nullptr;
  return entry ? *entry : kUnits[0];
}

// Parses the whole of text as a number with '.' or ',' as decimal point.
bool ParseLength(std::wstring_view text, double& value) {
  std::string ascii;
  for (wchar_t c : text) {
    // Any character outside ASCII rejects the text, because from_chars works on char. A comma
    // becomes a point, so "2,5" reads as 2.5, and "1,000.5" becomes "1.000.5" and fails.
    if (c < 0 || c > 0x7F) return false;
    ascii.push_back(c == L',' ? '.' : static_cast<char>(c));
  }
  if (ascii.empty()) return false;
  std::size_t first = 0;
  // from_chars takes no leading '+', so it is skipped. A lone "+" is rejected, and so is "+-3",
  // which from_chars would otherwise read as a negative number.
  if (ascii[0] == '+') {
    first = 1;
    if (ascii.size() < 2 || ascii[1] == '-') return false;
  }
  const char* end = ascii.data() + ascii.size();
  // Fixed format stops at an exponent, so "1e3" leaves "e3" unread and fails the end check below.
  const auto result = std::from_chars(ascii.data() + first, end, value, std::chars_format::fixed);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

}  // namespace

double CUnitCnv::InchesPerUnit(const wchar_t* unit) { return UnitOrInches(unit).inchesPerUnit; }

const wchar_t* CUnitCnv::CanonicalUnitName(const wchar_t* unit) { return UnitOrInches(unit).canonical; }

// Every failure yields 0.0, which looks the same as a real zero; TryGetInchFromUu tells them
// apart.
double CUnitCnv::GetInchFromUu(const wchar_t* value, const wchar_t* unit, int acceptUnitInText) {
  double inches = 0.0;
  return TryGetInchFromUu(value, unit, acceptUnitInText, &inches) ? inches : 0.0;
}

bool CUnitCnv::TryGetInchFromUu(const wchar_t* value, const wchar_t* unit, int acceptUnitInText, double* inches) {
  if (!value) return false;
  std::wstring_view text = TrimBlanks(value);
  double factor = InchesPerUnit(unit);
  if (acceptUnitInText) {
    // The longest trailing unit name wins ("mm" before "m").
    const UnitEntry* suffix = nullptr;
    // A suffix must leave at least one character in front of it. For "25.4mm" both "m" and "mm"
    // match; "mm" is longer and wins, giving 25.4 / 25.4 = 1 inch. "12 ft" trims to "12", giving
    // 144.
    for (const UnitEntry& entry : kUnits) {
      const std::wstring_view name(entry.name);
      if (text.size() > name.size() && EqualsNoCase(text.substr(text.size() - name.size()), name) &&
          (!suffix || name.size() > std::wstring_view(suffix->name).size())) {
        suffix = &entry;
      }
    }
    if (suffix) {
      text = TrimBlanks(text.substr(0, text.size() - std::wstring_view(suffix->name).size()));
      factor = suffix->inchesPerUnit;
    }
  }
  double number = 0;
  // On failure *inches keeps whatever it held.
  if (!ParseLength(text, number)) return false;
  *inches = number * factor;
  return true;
}

CStringW CUnitCnv::GetUuFromInch(double inches, const wchar_t* unit, int decimals, int appendUnit) {
  const UnitEntry& entry = UnitOrInches(unit);
  const int precision = std::clamp(decimals, 0, 10);
  const double value = inches / entry.inchesPerUnit;
  char buffer[400];  // fixed notation of the largest double fits
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, precision);
  // If to_chars fails, the text stays empty.
  std::wstring text(buffer, result.ec == std::errc() ? result.ptr : buffer);
  // The condition holds only when every character is '-', '0' or '.'. For example, -0.001 with 2
  // decimals gives "-0.00", written as "0.00".
  if (text.size() > 1 && text[0] == L'-' && text.find_first_not_of(L"-0.") == std::wstring::npos) {
    text.erase(0, 1);  // "-0.00" for a tiny negative length reads as "0.00"
  }
  // The canonical name is written, so "inch" or an unknown unit comes back as "in".
  if (appendUnit) {
    text += L' ';
    text += entry.canonical;
  }
  return CStringW(text);
}
