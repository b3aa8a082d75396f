// Decoded commands for people and for scripts. The JSON object of a command
// is a contract (docs/kvxspool.md): offset, size, language, command, params
// {name: value}, text, hex, and note when there is one.
#pragma once

#include "DecodedCommand.h"

#include <nlohmann/json.hpp>

#include <string>

namespace kvx::decode {

nlohmann::ordered_json CommandToJson(const Command& command);

// One line: the offset, the command and its description; bytes not
// understood show as hexadecimal.
std::string CommandLine(const Command& command);

// Lowercase hexadecimal without separators.
std::string PlainHex(const std::vector<std::uint8_t>& bytes);

}  // namespace kvx::decode
