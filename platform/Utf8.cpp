// UTF-8 <-> wide text.
//
// Decoding follows the well-formed byte sequences of Unicode (Table 3-7):
//   00..7F
//   C2..DF 80..BF
//   E0     A0..BF 80..BF
//   E1..EC 80..BF 80..BF
//   ED     80..9F 80..BF          (excludes the surrogates D800..DFFF)
//   EE..EF 80..BF 80..BF
//   F0     90..BF 80..BF 80..BF   (excludes overlong forms)
//   F1..F3 80..BF 80..BF 80..BF
//   F4     80..8F 80..BF 80..BF   (nothing above U+10FFFF)
// Anything else is replaced by U+FFFD, one replacement per maximal subpart:
// a valid start of a sequence that is cut short counts once, and the byte that
// broke it is examined again as the start of the next sequence.
#include <kvxspooldata/platform/CString.h>

#include <cstdint>

namespace kvx {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  const size_t size = utf8.size();
  size_t i = 0;
  while (i < size) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<wchar_t>(lead);
      ++i;
      continue;
    }
    // Number of continuation bytes and the allowed range of the first one.
    int trail = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t cp = 0;
    if (InRange(lead, 0xC2, 0xDF)) {
      trail = 1;
      cp = lead & 0x1F;
    } else if (InRange(lead, 0xE0, 0xEF)) {
      trail = 2;
      cp = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
      trail = 3;
      cp = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // A stray continuation byte, C0/C1 (always overlong) or F5..FF.
      out += static_cast<wchar_t>(kReplacement);
      ++i;
      continue;
    }
    size_t consumed = 1;
    bool complete = true;
    for (int k = 0; k < trail; ++k) {
      if (i + consumed >= size) {
        complete = false;
        break;
      }
      const auto byte = static_cast<unsigned char>(utf8[i + consumed]);
      const unsigned char first = k == 0 ? low : 0x80;
      const unsigned char last = k == 0 ? high : 0xBF;
      if (!InRange(byte, first, last)) {
        complete = false;
        break;
      }
      cp = (cp << 6) | (byte & 0x3F);
      ++consumed;
    }
    out += static_cast<wchar_t>(complete ? cp : kReplacement);
    i += consumed;
  }
  return out;
}

std::string WideToUtf8(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  const size_t size = wide.size();
  for (size_t i = 0; i < size; ++i) {
    // wchar_t is signed on Linux; negative values are not characters.
    const auto c = static_cast<char32_t>(static_cast<std::uint32_t>(wide[i]));
    if (IsHighSurrogate(c) && i + 1 < size) {
      const auto next = static_cast<char32_t>(static_cast<std::uint32_t>(wide[i + 1]));
      if (IsLowSurrogate(next)) {
        AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace kvx
