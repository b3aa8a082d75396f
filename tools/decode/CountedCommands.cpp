/*
 * Decodes two-letter commands that are followed by a little-endian count and that many parameter
 * bytes. The language's table decides how far names it does not list are trusted.
 */
#include "CountedCommands.h"

#include <string>

namespace kvx::decode {

bool AreCommandLetters(std::uint8_t first, std::uint8_t second) {
  // "QP" and "Q@" qualify; "@Q", "Qp" and pairs with digits do not.
  return first >= 'A' && first <= 'Z' && ((second >= 'A' && second <= 'Z') || second == '@');
}

std::optional<Decoded> DecodeCountedCommand(std::span<const CommandSpec> table, ByteView data, std::size_t pos,
                                            const DecodeContext& context, std::size_t countBytes) {
  const std::size_t left = data.size() - pos;
  if (left < 2 || !AreCommandLetters(data[pos], data[pos + 1])) return std::nullopt;
  const std::string name{static_cast<char>(data[pos]), static_cast<char>(data[pos + 1])};
  const bool inTable = HasCommand(table, name);
  const std::size_t head = 2 + countBytes;
  if (left < head) {
    // A name the table does not list, cut off before its count, is not taken for a command.
    if (!inTable) return std::nullopt;
    Decoded decoded;
    decoded.command.command = name;
    decoded.size = left;
    decoded.missing = head - left;
    decoded.stateAfter = context.state;
    return decoded;
  }
  std::size_t count = 0;
  // The count is little-endian: with countBytes 2, the bytes 0x10 0x01 give 0x0110 = 272.
  for (std::size_t i = 0; i < countBytes; ++i) count |= static_cast<std::size_t>(data[pos + 2 + i]) << (8 * i);
  // A name the table does not list, whose count overruns the data, is rejected rather than read as
  // one long command.
  if (count > left - head && !inTable) return std::nullopt;

  Decoded decoded;
  decoded.stateAfter = context.state;
  Command& command = decoded.command;
  command.command = name;
  const std::size_t present = count <= left - head ? count : left - head;
  const ByteView params = data.subspan(pos + head, present);
  decoded.size = head + present;
  // Example: with count 11 and 3 bytes left after a one-byte count, size is 2+1+3, missing is 8,
  // the title is "count 11" and the parameters are read generically; the table's layout is applied
  // only to complete parameters.
  if (present < count) {
    decoded.missing = count - present;
    command.title = "count " + std::to_string(count);
    ReadGenericBinaryParams(params, command);
    return decoded;
  }
  ReadBinaryCommand(table, params, context.model, command);
  return decoded;
}

}  // namespace kvx::decode
