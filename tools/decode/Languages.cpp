#include "CommandLanguage.h"

#include <array>

namespace kvx::decode {

Decoded FixedCommand(const char* name, const char* title, std::size_t size, int stateAfter) {
  Decoded decoded;
  decoded.command.command = name;
  decoded.command.title = title;
  decoded.size = size;
  decoded.stateAfter = stateAfter;
  return decoded;
}

std::span<const CommandLanguage* const> AllLanguages() {
  // Recognition tries them in this order: the languages with the most
  // distinctive introducers first, the two-letter binary syntax last.
  static const std::array<const CommandLanguage*, 8> languages = {
      &MutohLanguage(), &RolandPjlLanguage(), &MimakiMLanguage(), &MsJpkLanguage(),
      &EpsonLanguage(), &MimakiQLanguage(),   &BlockLanguage(),   &TextLanguage(),
  };
  return languages;
}

const CommandLanguage* FindLanguage(std::string_view name) {
  for (const CommandLanguage* language : AllLanguages()) {
    if (name == language->Name()) return language;
  }
  return nullptr;
}

}  // namespace kvx::decode
