/*
 * Renders decoded commands two ways: as ordered JSON objects whose keys stay in the documented
 * order, and as fixed-column text lines.
 */
#include "DecodeOutput.h"

#include "Decoder.h"
#include "ParamLayout.h"


namespace kvx::decode {

namespace {

// The monostate of a value the printer keeps becomes JSON null; the other alternatives become a
// number, a real or a string.
nlohmann::ordered_json ValueToJson(const Value& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return nullptr;
}

// An empty language or command name is written as null, not as an empty string.
nlohmann::ordered_json NullOrText(const std::string& text) {
  return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

}  // namespace

std::string PlainHex(const std::vector<std::uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    // High nibble first, so the bytes 0x0A 0xFF give "0aff".
    hex += digits[byte >> 4];
    hex += digits[byte & 0xF];
  }
  return hex;
}

nlohmann::ordered_json CommandToJson(const Command& command) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const Param& param : command.params) {
    // A name that comes twice (rows with the same tag) keeps both values.
    std::string name = param.name;
    // Later duplicates get a suffix counting from 2: three params named "dot" become "dot", "dot
    // (2)" and "dot (3)".
    for (int n = 2; params.contains(name); ++n) name = param.name + " (" + std::to_string(n) + ")";
    params[name] = ValueToJson(param.value);
  }
  nlohmann::ordered_json json = {
      {"offset", command.offset},
      {"size", command.size},
      {"language", NullOrText(command.language)},
      {"command", NullOrText(command.command)},
      {"params", params},
      {"text", command.Text()},
      {"hex", PlainHex(command.bytes)},
  };
  if (!command.note.empty()) json["note"] = command.note;
  return json;
}

std::string CommandLine(const Command& command) {
  std::string line = std::to_string(command.offset);
  // The offset is right-aligned in eight columns; a wider offset pushes the rest of the line
  // right.
  if (line.size() < 8) line.insert(0, 8 - line.size(), ' ');
  line += "  ";
  std::string name = command.command;
  std::string text = command.Text();
  if (name.empty()) {
    // Bytes not understood show "?" with up to kShownRunBytes of spaced hex before the text; a
    // command with no bytes shows "...".
    name = command.bytes.empty() ? "..." : "?";
    if (!command.bytes.empty()) text = SpacedHex(command.bytes, kShownRunBytes) + ": " + text;
  }
  line += name;
  // Names are padded to ten columns; a name of ten or more characters is followed by a single
  // space.
  line += name.size() < 10 ? std::string(10 - name.size(), ' ') : std::string(" ");
  line += text;
  return line;
}

}  // namespace kvx::decode
