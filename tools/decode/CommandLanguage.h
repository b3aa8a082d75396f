// A printer command language as the decoder knows it: its name, how its
// commands are framed in the bytes, and its table of commands (ParamLayout.h).
#pragma once

#include "DecodedCommand.h"
#include "ParamLayout.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace kvx::decode {

// What a language knows of the bytes before pos.
struct DecodeContext {
  int state = 0;             // the language's own state (such as "in remote mode"), kept from command to command
  std::string_view model;    // the class of the object whose bytes these are; empty when unknown
};

struct Decoded {
  Command command;           // offset, size and bytes are set by the decoder
  std::size_t size = 0;      // bytes of the data the command covers
  std::size_t missing = 0;   // bytes the command still needs beyond the end of the data
  std::size_t shownBytes = 0;  // 0: all its bytes go into the command; else only this many (a summary)
  int stateAfter = 0;
};

// A command of fixed bytes without parameters.
Decoded FixedCommand(const char* name, const char* title, std::size_t size, int stateAfter);

class CommandLanguage {
 public:
  virtual ~CommandLanguage() = default;
  virtual const char* Name() const = 0;   // "mimaki-q"
  virtual const char* Title() const = 0;  // "Mimaki Q/P commands"
  // The command that starts at data[pos], or nothing when the bytes there do
  // not begin one. Reads no byte outside data; a command that runs past its
  // end comes back with missing set and size the bytes there are.
  virtual std::optional<Decoded> DecodeAt(ByteView data, std::size_t pos, const DecodeContext& context) const = 0;
  // Whether recognition may take bytes for this language's; false for a
  // language that any bytes fit.
  virtual bool Recognisable() const { return true; }
};

// Every language, in the order in which recognition tries them.
std::span<const CommandLanguage* const> AllLanguages();
// The language of that name, or null.
const CommandLanguage* FindLanguage(std::string_view name);

// The languages, defined one per file.
const CommandLanguage& MimakiQLanguage();
const CommandLanguage& MimakiMLanguage();
const CommandLanguage& RolandPjlLanguage();
const CommandLanguage& MutohLanguage();
const CommandLanguage& MsJpkLanguage();
const CommandLanguage& EpsonLanguage();
const CommandLanguage& BlockLanguage();
const CommandLanguage& TextLanguage();

}  // namespace kvx::decode
