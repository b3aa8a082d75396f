// String, number and hexadecimal helpers shared by the stream objects.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class CStringList : public std::list<CStringW> {
 public:
  int GetCount() const { return static_cast<int>(size()); }
  // The element at index, or an empty string outside the list.
  CStringW GetAt(int index) const;
};

class CStringAList : public std::list<CStringA> {
 public:
  int GetCount() const { return static_cast<int>(size()); }
  CStringA GetAt(int index) const;
};

// Splits text at every occurrence of the separator string, in order; an
// empty text gives an empty list; empty items between separators are kept.
void Split(const CStringW& text, const CStringW& separators, CStringList* out, int keepEmpty = 1);
void Split(const CStringA& text, const CStringA& separators, CStringAList* out, int keepEmpty = 1);

// Non-overlapping occurrences of part in text (0 for an empty part).
int countSubStrings(const CStringW& text, const CStringW& part);

// Two hexadecimal digits per byte, uppercase when written. Reading accepts
// either case; it stops at the first pair that is not hexadecimal and returns
// false then (out holds the bytes before it). An odd trailing digit is an
// error too.
bool HexStringAToBin(const CStringA& hex, std::vector<std::uint8_t>& out);
void BinToHexStringA(const std::uint8_t* data, std::size_t size, CStringA& out);

// Nonzero for a valid IPv4 (dotted quad) or IPv6 address.
int isValidIpAddress(const CStringW& text);

CStringW ToString(int value);
CStringW ToString(double value);
// Returns false and leaves value unchanged when text is not a whole number.
bool FromString(const wchar_t* text, int& value);
// 0 when text is not a number.
int IntFromString(const wchar_t* text);
double DoubleFromString(const wchar_t* text);
