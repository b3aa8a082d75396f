// UTF-8 text of a wide string, for printer commands that carry UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace OV {

class StringU8 {
 public:
  StringU8() = default;

  // The UTF-8 form of text (empty for null). A wide character here is a
  // whole code point; a UTF-16 surrogate pair that arrives as two elements is
  // joined, and a lone surrogate becomes U+FFFD.
  static StringU8 FromUTF16(const wchar_t* text);

  // Stays valid while this object lives and is not changed.
  operator const char*() const { return utf8_.c_str(); }  // NOLINT
  const char* c_str() const { return utf8_.c_str(); }
  // Bytes, without the terminating zero.
  std::size_t size() const { return utf8_.size(); }
  const std::string& str() const { return utf8_; }

 private:
  std::string utf8_;
};

}  // namespace OV
