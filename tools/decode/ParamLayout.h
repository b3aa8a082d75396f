// The tables a language is made of: per command its name, the parameter
// count or field count it applies to, what it does, and the layout of its
// parameters with units and value names. The readers here turn parameter
// bytes or text fields into named values by such a layout; no language has
// code of its own for that.
#pragma once

#include "DecodedCommand.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::decode {

using ByteView = std::span<const std::uint8_t>;

struct ValueName {
  std::int64_t value;
  const char* meaning;
};

enum class ParamKind {
  U8,               // one byte
  U16,              // two bytes, low byte first
  U32,              // four bytes, lowest first
  S32,              // four bytes, lowest first, two's complement
  SignMagnitude8,   // a sign byte (0 plus, 1 minus) and a magnitude byte
  SignMagnitude16,  // a sign byte and a magnitude of two bytes, low byte first
  Switched,         // two bytes: 00 and the value, or FF and any byte when not sent
  Reserved,         // one byte that carries no setting; not listed
  Expect,           // one byte that always holds `expect`; not listed, another value is noted
  Text,             // the remaining bytes as text; in text commands the remaining fields, commas and all
  TerminatedText,   // the remaining bytes as text that ends in one zero byte, which is not shown
  Bytes,            // `size` bytes (0: the remaining ones) as hexadecimal
  Payload,          // the remaining bytes: data the command carries, summarised by its size
  Rows,             // the remaining bytes as rows of a tag byte, a length byte and a text; `names` name the tags
  Int,              // a text field: a decimal whole number
  Real,             // a text field: a decimal number
  Word,             // a text field taken as it is
};

inline constexpr std::int64_t kNoKeep = std::numeric_limits<std::int64_t>::min();

struct ParamSpec {
  const char* name;
  ParamKind kind = ParamKind::U8;
  const char* unit = nullptr;
  std::span<const ValueName> names = {};
  // The value (the sign byte for the sign-magnitude kinds) by which the
  // printer is told to keep its own setting.
  std::int64_t keep = kNoKeep;
  std::int64_t add = 0;       // the value shown is the value sent plus this
  int size = 0;               // Bytes: how many (0: the remaining ones)
  std::uint8_t mask = 0;      // U8: only these bits, shifted down to bit 0 (0: all)
  bool sameByte = false;      // U8: read the previous parameter's byte again (a second bit field)
  std::int64_t expect = 0;    // Expect: the byte's value
};

struct CommandSpec {
  const char* name;            // "QP", "ESC ( U", "*IP", "@PJL SET CALIBRATION"
  int count = -1;              // the parameter bytes or text fields it applies to; -1 any
  const char* title = "";      // what the command does
  std::span<const ParamSpec> params = {};
  int keyIndex = -1;           // binary: a parameter byte that selects this layout ...
  int keyValue = 0;            // ... when it holds this value
  const char* model = nullptr; // only for the bytes of objects of this class
  int firstEmpty = -1;         // text: 1 only when the first field is empty, 0 only when it is not
};

// Two layouts one after the other, for commands that share their first
// parameters.
template <std::size_t A, std::size_t B>
constexpr std::array<ParamSpec, A + B> Joined(const std::array<ParamSpec, A>& first,
                                             const std::array<ParamSpec, B>& second) {
  std::array<ParamSpec, A + B> joined{};
  for (std::size_t i = 0; i < A; ++i) joined[i] = first[i];
  for (std::size_t i = 0; i < B; ++i) joined[A + i] = second[i];
  return joined;
}

// The layout of a binary command: the first entry of table with the name,
// a fitting count and key, preferring one made for the model. Null when the
// table has no such command.
const CommandSpec* FindBinarySpec(std::span<const CommandSpec> table, std::string_view name, ByteView params,
                                  std::string_view model);
// The same for a text command and its fields.
const CommandSpec* FindTextSpec(std::span<const CommandSpec> table, std::string_view name,
                                const std::vector<std::string>& fields, std::string_view model);
// Whether the table has a command of that name at all.
bool HasCommand(std::span<const CommandSpec> table, std::string_view name);

// Gives command (named) its title and parameters by the table's layout for
// params. Without one the command is not known and its bytes are listed as
// they are; its title then says so when the table has the name. Returns
// whether the table had a layout.
bool ReadBinaryCommand(std::span<const CommandSpec> table, ByteView params, std::string_view model,
                       Command& command);

// Appends the parameters that params hold by the layout to command; bytes
// the layout does not cover are listed as p<N>, missing ones noted.
void ReadBinaryParams(std::span<const ParamSpec> layout, ByteView params, Command& command);
// Appends every byte as p1, p2, ... (a command whose layout is unknown).
void ReadGenericBinaryParams(ByteView params, Command& command);

// The same for text fields.
void ReadTextParams(std::span<const ParamSpec> layout, const std::vector<std::string>& fields, Command& command);
void ReadGenericTextParams(const std::vector<std::string>& fields, Command& command);

// "p1" for the parameter at index 0, and so on: the name of a parameter
// that no layout names.
std::string GenericName(std::size_t index);

// Adds to command.note ("; " between notes).
void AddNote(Command& command, const std::string& note);

// "1b 40 51" for bytes (at most limit of them, then "...").
std::string SpacedHex(ByteView bytes, std::size_t limit = 32);

}  // namespace kvx::decode
