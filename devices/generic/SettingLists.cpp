/*
 * Helpers for the generic setting records: one splits a comma list into its entries, and one reads
 * a leading decimal integer that clamps instead of overflowing.
 */
#include <kvxspooldata/devices/generic/SettingLists.h>

#include <kvxspooldata/services/StringServices.h>

#include <climits>

namespace kvx::generic {

std::vector<CStringA> ListEntries(const CStringA& list) {
  CStringAList parts;
  Split(list, ",", &parts, 1);
  return std::vector<CStringA>(parts.begin(), parts.end());
}

int SaturatingAtoi(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  // A negative number may reach 2147483648 so that negating it gives INT_MIN. For example,
  // "-9999999999" returns INT_MIN and "99999999999" returns INT_MAX.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value >= limit) {
      value = limit;
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace kvx::generic
