// One decoded command: where it lies in the bytes, its language and name,
// its parameters by name with their values and meanings, and its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kvx::decode {

// A parameter value: nothing when the bytes ask the printer to keep its own
// setting, else a whole number, a real or a text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

struct Param {
  std::string name;
  Value value;
  std::string text;  // as a person reads it: "dot size 0x10 = small"
};

struct Command {
  std::size_t offset = 0;   // of its first byte in the decoded bytes
  std::size_t size = 0;     // bytes it covers
  std::string language;     // the language's name; empty when none was recognised
  std::string command;      // "QP", "ESC ( U", "*IP"; empty for bytes not understood
  std::string title;        // what the command does: "print mode"
  std::vector<Param> params;
  std::string note;         // what is wrong or left out: "truncated: 3 of 11 parameter bytes"
  // The command's bytes. A summary (raster data, a filler run, a payload
  // carried by a command) keeps only the bytes before the payload, or none.
  std::vector<std::uint8_t> bytes;
  bool known = true;        // the command is in its language's table, not only in its syntax

  // The description people read: the title, the parameters and the note.
  std::string Text() const;
};

// A decoded command's parameter by name, or null.
const Param* FindParam(const Command& command, const std::string& name);

}  // namespace kvx::decode
