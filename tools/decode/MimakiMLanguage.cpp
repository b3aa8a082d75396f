// Mimaki M commands, the older generation: the run opens with ESC @, then
// two-letter commands of fixed length follow without a count byte. 0xFF in
// a parameter tells the printer to keep its own value.
#include "CommandLanguage.h"

#include <string>

namespace kvx::decode {

namespace {

// The 0xFF keep mark for one-byte parameters and its 16-bit form.
constexpr std::int64_t kKeep = 0xFF;
constexpr std::int64_t kKeep16 = 0xFFFF;

constexpr ValueName kDirections[] = {{0, "bidirectional"}, {1, "unidirectional"}};
constexpr ValueName kOnOff[] = {{0, "off"}, {1, "on"}};
constexpr ValueName kHeaterOff[] = {{0, "off"}};

constexpr ParamSpec kResolutions[] = {
    {.name = "resolution 1", .kind = ParamKind::U16, .unit = "dpi"},
    {.name = "resolution 2", .kind = ParamKind::U16, .unit = "dpi"},
};
// Nine bytes for MP. Passes and variable dot share the first byte through their masks. Three
// one-byte values, two 16-bit times and a reserved byte follow.
constexpr ParamSpec kPrintMode[] = {
    {.name = "passes", .mask = 0x7F},
    {.name = "variable dot", .names = kOnOff, .mask = 0x80, .sameByte = true},
    {.name = "direction", .names = kDirections, .keep = kKeep},
    {.name = "ink layers", .keep = kKeep},
    {.name = "autocut", .keep = kKeep},
    {.name = "dry time per scan", .kind = ParamKind::U16, .unit = "× 0.1 s", .keep = kKeep16},
    {.name = "dry time before cutting", .kind = ParamKind::U16, .unit = "s", .keep = kKeep16},
    {.name = "reserved", .kind = ParamKind::Reserved},
};
constexpr ParamSpec kColourMode[] = {{.name = "colour mode"}};
constexpr ParamSpec kEject[] = {
    {.name = "eject passes"},
    {.name = "eject", .names = kOnOff},
    {.name = "reserved", .kind = ParamKind::Expect, .expect = 0},
};
constexpr ParamSpec kVariableDot[] = {{.name = "variable dot", .names = kOnOff}};
constexpr ParamSpec kHeaters[] = {
    {.name = "reserved", .kind = ParamKind::Expect, .expect = 0},
    {.name = "pre-heater", .unit = "°C", .names = kHeaterOff},
    {.name = "print heater", .unit = "°C", .names = kHeaterOff},
    {.name = "reserved", .kind = ParamKind::Expect, .expect = 0},
    {.name = "reserved", .kind = ParamKind::Expect, .expect = 0},
};
constexpr ParamSpec kMyValue[] = {{.name = "value"}};
// Four bytes for MA: two reserved bytes, then a sign byte and an 8-bit magnitude.
constexpr ParamSpec kFeedCorrection[] = {
    {.name = "reserved", .kind = ParamKind::Reserved},
    {.name = "reserved", .kind = ParamKind::Reserved},
    {.name = "feed correction", .kind = ParamKind::SignMagnitude8, .keep = kKeep},
};
constexpr ParamSpec kEnd[] = {{.name = "value", .keep = kKeep}};

// Each name appears once and fixes the length, because no count byte is sent.
constexpr CommandSpec kCommands[] = {
    {.name = "MD", .count = 4, .title = "resolution", .params = kResolutions},
    {.name = "MP", .count = 9, .title = "print mode", .params = kPrintMode},
    {.name = "MC", .count = 1, .title = "colour mode", .params = kColourMode},
    {.name = "ME", .count = 3, .title = "eject", .params = kEject},
    {.name = "MB", .count = 1, .title = "variable dot", .params = kVariableDot},
    {.name = "MK", .count = 5, .title = "heaters", .params = kHeaters},
    {.name = "MY", .count = 1, .title = "MY", .params = kMyValue},
    {.name = "MA", .count = 4, .title = "media feed", .params = kFeedCorrection},
    {.name = "MF", .count = 1, .title = "MF", .params = kEnd},
};

class MimakiM final : public CommandLanguage {
 public:
  const char* Name() const override { return "mimaki-m"; }
  const char* Title() const override { return "Mimaki M commands"; }

  std::optional<Decoded> DecodeAt(ByteView data, std::size_t pos, const DecodeContext& context) const override {
    const std::size_t left = data.size() - pos;
    // Any ESC not followed by @ is left unclaimed.
    if (data[pos] == 0x1B) {
      if (left < 2 || data[pos + 1] != '@') return std::nullopt;
      // Sets state 1; no command of this language sets it back to 0.
      return FixedCommand("ESC @", "M commands follow", 2, 1);
    }
    Decoded decoded;
    decoded.stateAfter = context.state;
    if (left < 2) return std::nullopt;
    const std::string name{static_cast<char>(data[pos]), static_cast<char>(data[pos + 1])};
    const CommandSpec* spec = nullptr;
    for (const CommandSpec& entry : kCommands) {
      if (name == entry.name) spec = &entry;
    }
    if (!spec) return std::nullopt;
    const auto count = static_cast<std::size_t>(spec->count);
    decoded.command.command = name;
    decoded.command.title = spec->title;
    // A command cut off at the end takes the rest and reports what is missing. Example: MP with 5
    // bytes left has 3 parameter bytes, so 6 are missing.
    if (left - 2 < count) {
      decoded.size = left;
      decoded.missing = count - (left - 2);
      ReadGenericBinaryParams(data.subspan(pos + 2), decoded.command);
      return decoded;
    }
    decoded.size = 2 + count;
    ReadBinaryParams(spec->params, data.subspan(pos + 2, count), decoded.command);
    // A complete command met while the state is still 0 is decoded, but it is flagged.
    if (context.state == 0) AddNote(decoded.command, "no ESC @ before it");
    return decoded;
  }
};

}  // namespace

// One shared instance, built on first use.
const CommandLanguage& MimakiMLanguage() {
  static const MimakiM language;
  return language;
}

}  // namespace kvx::decode
