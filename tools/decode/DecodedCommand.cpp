/*
 * Builds a command's readable description and finds its parameters by name.
 */
#include "DecodedCommand.h"

namespace kvx::decode {

std::string Command::Text() const {
  std::string text = title;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i == 0) {
      if (!text.empty()) text += ": ";
    } else {
      text += ", ";
    }
    text += params[i].text;
  }
  // Title "print mode", params "a" and "b", and note "truncated" give "print mode: a, b
  // (truncated)"; a note alone stands bare.
  if (!note.empty()) text += text.empty() ? note : " (" + note + ")";
  return text;
}

const Param* FindParam(const Command& command, const std::string& name) {
  for (const Param& param : command.params) {
    if (param.name == name) return &param;
  }
  return nullptr;
}

}  // namespace kvx::decode
