// The two-letter binary syntax that the Mimaki Q/P commands, the MS JPK
// records and the Epson remote-mode commands share: two command letters, a
// count N (one byte, or two bytes low byte first), N parameter bytes.
#pragma once

#include "CommandLanguage.h"

namespace kvx::decode {

// The command at data[pos] by table. A command of the table whose count runs
// past the end of the data comes back truncated; two letters of another name
// whose count fits come back as a command that is not known (its bytes p1,
// p2, ...); anything else is not a command.
std::optional<Decoded> DecodeCountedCommand(std::span<const CommandSpec> table, ByteView data, std::size_t pos,
                                            const DecodeContext& context, std::size_t countBytes = 1);

// Whether the two bytes can be the letters of such a command: a capital
// letter, then a capital letter or '@'.
bool AreCommandLetters(std::uint8_t first, std::uint8_t second);

}  // namespace kvx::decode
