#include "ClassLanguages.h"

namespace kvx::decode {

namespace {

struct ClassLanguage {
  const char* className;
  const char* language;
};

// Sorted by class name.
constexpr ClassLanguage kClassLanguages[] = {
    {"CStrObMimakiJV22", "mimaki-m"},
    {"CStrObMimakiJV3", "mimaki-m"},
    {"CStrObMimakiJV300", "mimaki-q"},
    {"CStrObMimakiJV33", "mimaki-q"},
    {"CStrObMimakiJV4", "mimaki-m"},
    {"CStrObMimakiTS300P", "mimaki-q"},
    {"CStrObMimakiUCJV300", "mimaki-q"},
    {"CStrObMimakiUJV100", "mimaki-q"},
    {"CStrObMutoh01", "mutoh"},
    {"CStrObMutohValuejet", "mutoh"},
    {"CStrObRoland01", "pjl"},
};

}  // namespace

const CommandLanguage* LanguageOfClass(std::string_view className) {
  for (const ClassLanguage& entry : kClassLanguages) {
    if (className == entry.className) return FindLanguage(entry.language);
  }
  return nullptr;
}

}  // namespace kvx::decode
