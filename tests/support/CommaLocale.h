// Sets the whole process to a locale whose decimal separator is a comma for
// the lifetime of a scope (the test scripts install de_DE.UTF-8), so that a
// test can show that numbers still come out with a decimal point.
#pragma once

#include <clocale>
#include <string>

namespace kvx::test {

class ScopedCommaDecimalLocale {
 public:
  ScopedCommaDecimalLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    saved_ = current ? current : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) break;
    }
    const std::lconv* conv = std::localeconv();
    active_ = conv != nullptr && std::string(conv->decimal_point) == ",";
    if (!active_) std::setlocale(LC_ALL, saved_.c_str());
  }
  ~ScopedCommaDecimalLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  ScopedCommaDecimalLocale(const ScopedCommaDecimalLocale&) = delete;
  ScopedCommaDecimalLocale& operator=(const ScopedCommaDecimalLocale&) = delete;

  // False when no such locale is installed; the process's locale is then
  // unchanged.
  bool Active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace kvx::test
