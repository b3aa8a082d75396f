// The decoder: reads bytes as a run of commands of one language, or of the
// languages it recognises in them, and lists what it does not understand as
// runs of bytes with a note. It never reads outside the bytes it is given
// and never fails: any input gives a list of entries that cover it in order.
#pragma once

#include "CommandLanguage.h"
#include "DecodedCommand.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kvx::decode {

struct DecodeRequest {
  // The language of the bytes. Null: recognised from the bytes, switching
  // wherever another language's known commands begin.
  const CommandLanguage* language = nullptr;
  // Recognition: the language tried first (such as the one of the object
  // before a raw section).
  const CommandLanguage* preferred = nullptr;
  // The class of the object whose bytes these are, for layouts that differ
  // by printer model; empty when unknown.
  std::string model;
  // Print data: the first bytes that are not a command begin raster data,
  // which runs to the end and is summarised, never shown.
  bool rasterFollows = false;
  // When the bytes are only the head of the data: the size of all of it.
  // 0: the bytes are all of it.
  std::size_t totalSize = 0;
};

// A run of bytes that are not understood is shown in full up to this size;
// a longer one by its first bytes.
inline constexpr std::size_t kShownRunBytes = 64;

std::vector<Command> Decode(ByteView data, const DecodeRequest& request);

}  // namespace kvx::decode
