// String, number and hexadecimal helpers shared by the stream objects.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string_view>
#include <vector>

class CStringList : public std::list<CStringW> {
 public:
  int GetCount() const { return static_cast<int>(size()); }
  // The position of the element at index, for GetAt; -1 outside the list.
  // A position is the element's index.
  int FindIndex(int index) const { return index >= 0 && index < GetCount() ? index : -1; }
  // The element at index, or an empty string outside the list.
  CStringW GetAt(int index) const;
};

class CStringAList : public std::list<CStringA> {
 public:
  int GetCount() const { return static_cast<int>(size()); }
  // As CStringList::FindIndex.
  int FindIndex(int index) const { return index >= 0 && index < GetCount() ? index : -1; }
  CStringA GetAt(int index) const;
};

// Splits text at every occurrence of the separator string (the whole string
// is one separator), in order, replacing the list's contents. An empty text
// gives an empty list; an empty separator gives the whole text as one item.
// Empty items (between two separators, or before a leading or after a
// trailing one) are kept when keepEmpty is nonzero and dropped otherwise.
void Split(const CStringW& text, const CStringW& separators, CStringList* out, int keepEmpty = 1);
void Split(const CStringA& text, const CStringA& separators, CStringAList* out, int keepEmpty = 1);

// Non-overlapping occurrences of part in text (0 for an empty part).
int countSubStrings(const CStringW& text, const CStringW& part);

// text without the spaces and tabs around it.
std::wstring_view TrimBlanks(std::wstring_view text);

// Two hexadecimal digits per byte, uppercase when written. Reading accepts
// either case; it stops at the first pair that is not hexadecimal and returns
// false then (out holds the bytes before it). An odd trailing digit is an
// error too.
bool HexStringAToBin(const CStringA& hex, std::vector<std::uint8_t>& out);
void BinToHexStringA(const std::uint8_t* data, std::size_t size, CStringA& out);

// Nonzero for a valid IPv4 (dotted quad, four decimal parts) or IPv6 address
// in its standard text form; blanks around it or a zone suffix make it
// invalid.
int isValidIpAddress(const CStringW& text);

// Decimal text.
CStringW ToString(int value);
// The shortest text that reads back (DoubleFromString) to exactly the same
// value, with a '.' whatever the locale: "0.1", "-0.7", "100", "1e+20",
// "inf", "nan".
CStringW ToString(double value);
// The whole text must be the number: an optional sign and decimal digits for
// an int; for a double also a '.' and an exponent, or "inf" / "nan". No
// blanks, no trailing characters, '.' as the decimal point in any locale.
// Returns false and leaves value unchanged when text is not a whole number
// or does not fit in an int.
bool FromString(const wchar_t* text, int& value);
// 0 when text is not a number or is out of range.
int IntFromString(const wchar_t* text);
double DoubleFromString(const wchar_t* text);
// The number at the start of text, as the C library's atof reads it in the C
// locale whatever the process's: blanks before it are skipped and reading
// stops at the first character that cannot continue the number; 0 when the
// text does not start with one (or is null).
double LeadingDoubleFromString(const char* text);
