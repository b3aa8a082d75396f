// Mimaki Q/P commands: two letters, a count byte and that many parameter
// bytes, one after another with nothing around them. 0xFF in a parameter
// tells the printer to keep its own value; 16-bit values are sent low byte
// first; a signed value is a sign byte (1 for minus) and its magnitude.
#include "CommandLanguage.h"
#include "CountedCommands.h"

#include <array>

namespace kvx::decode {

namespace {

constexpr std::int64_t kKeep = 0xFF;
constexpr std::int64_t kKeep16 = 0xFFFF;

constexpr ValueName kDotSizes[] = {{0x01, "variable"}, {0x10, "small"}, {0x11, "medium"}, {0x12, "large"}};
constexpr ValueName kDirections[] = {{0, "bidirectional"}, {1, "unidirectional"}};
constexpr ValueName kWeavePatterns[] = {{0, "default"}, {1, "WF1"}, {2, "WF2"}, {3, "WF3"}, {4, "WF4"},
                                        {5, "WF5"},     {6, "WF6"}, {7, "WF7"}, {8, "WF8"}};
constexpr ValueName kOnOff[] = {{0, "off"}, {1, "on"}};
constexpr ValueName kCut[] = {{0, "no cut"}, {1, "cut after printing"}};
constexpr ValueName kHeaterOff[] = {{0, "off"}};
constexpr ValueName kLayerModes[] = {{0, "level 1"}, {1, "level 2"}, {2, "level 3"}};
constexpr ValueName kPrintOrders[] = {{0, "white first"}, {1, "colour first"}};

// Seven bytes for QK: three one-byte heaters leave four bytes for the two Switched times.
constexpr ParamSpec kHeaters7[] = {
    {.name = "pre-heater", .unit = "°C", .names = kHeaterOff, .keep = kKeep},
    {.name = "print heater", .unit = "°C", .names = kHeaterOff, .keep = kKeep},
    {.name = "after-heater", .unit = "°C", .names = kHeaterOff, .keep = kKeep},
    {.name = "stand-by time", .kind = ParamKind::Switched, .unit = "min"},
    {.name = "off time", .kind = ParamKind::Switched, .unit = "min"},
};

// A byte with no known setting.
constexpr ParamSpec kReserved = {.name = "reserved", .kind = ParamKind::Reserved};

// Models with three heaters and further bytes that carry no setting.
constexpr ParamSpec kHeaters8[] = {
    {.name = "print heater", .unit = "°C", .keep = kKeep},
    {.name = "post-heater 1", .unit = "°C", .keep = kKeep},
    {.name = "post-heater 2", .unit = "°C", .keep = kKeep},
    kReserved, kReserved, kReserved, kReserved, kReserved,
};
// Nine bytes: three heaters and six reserved bytes.
constexpr ParamSpec kHeaters9[] = {
    {.name = "pre-heater", .unit = "°C", .names = kHeaterOff, .keep = kKeep},
    {.name = "print heater", .unit = "°C", .names = kHeaterOff, .keep = kKeep},
    {.name = "post-heater", .unit = "°C", .names = kHeaterOff, .keep = kKeep},
    kReserved, kReserved, kReserved, kReserved, kReserved, kReserved,
};

// What every print mode begins with; the models differ in what follows.
constexpr std::array<ParamSpec, 7> kPrintModeHead = {{
    {.name = "dot size", .names = kDotSizes},
    {.name = "resolution 1", .kind = ParamKind::U16, .unit = "dpi"},
    {.name = "resolution 2", .kind = ParamKind::U16, .unit = "dpi"},
    {.name = "passes", .keep = kKeep},
    {.name = "pass flag"},
    {.name = "direction", .names = kDirections, .keep = kKeep},
    {.name = "ink layers", .keep = kKeep},
}};
// Shared by the 11- and 18-byte print modes.
constexpr ParamSpec kWeavePattern = {.name = "weave pattern", .names = kWeavePatterns};

// The head takes nine bytes: the dot size, two 16-bit resolutions and four single bytes. Two more
// bytes make QP of count 11, four more count 13, and nine more count 18.
constexpr auto kPrintMode11 = Joined(kPrintModeHead, std::array<ParamSpec, 2>{{kReserved, kWeavePattern}});
constexpr auto kPrintMode13 =
    Joined(kPrintModeHead, std::array<ParamSpec, 4>{{kReserved, kReserved, kReserved, {.name = "last byte"}}});
constexpr auto kPrintMode18 = Joined(
    kPrintModeHead, std::array<ParamSpec, 9>{{kReserved, kWeavePattern, kReserved, kReserved, kReserved, kReserved,
                                               {.name = "band adjust"}, kReserved, kReserved}});

// Three bytes, as QA's count requires: a sign byte (1 for minus) and a 16-bit magnitude sent low
// byte first.
constexpr ParamSpec kFeedCorrection[] = {
    {.name = "feed correction", .kind = ParamKind::SignMagnitude16, .keep = kKeep},
};

// Eleven bytes: five one-byte values and one 16-bit time, then four reserved bytes.
constexpr std::array<ParamSpec, 10> kDrying11 = {{
    {.name = "refresh level", .keep = kKeep},
    {.name = "cut", .names = kCut, .keep = kKeep},
    {.name = "dry time per scan", .unit = "× 0.1 s", .keep = kKeep},
    {.name = "dry time before cutting", .kind = ParamKind::U16, .unit = "s", .keep = kKeep16},
    {.name = "colour pattern"},
    {.name = "vacuum fan level", .keep = kKeep},
    kReserved, kReserved, kReserved, kReserved,
}};

// The same with the top blower level after them.
constexpr auto kDrying12 = Joined(kDrying11, std::array<ParamSpec, 1>{{{.name = "top blower level"}}});

// Twelve bytes for the one model class named in its table entry. Refresh level and vacuum are each
// followed by five reserved bytes.
constexpr ParamSpec kDryingVacuum12[] = {
    {.name = "refresh level", .keep = kKeep},
    kReserved, kReserved, kReserved, kReserved, kReserved,
    {.name = "vacuum", .keep = kKeep},
    kReserved, kReserved, kReserved, kReserved, kReserved,
};

constexpr ParamSpec kOneValue[] = {{.name = "value", .keep = kKeep}};
// QH with one byte, or with a selector byte followed by a value.
constexpr ParamSpec kTwoValues[] = {{.name = "selector"}, {.name = "value", .keep = kKeep}};
constexpr ParamSpec kPrintDefinition[] = {{.name = "print definition", .kind = ParamKind::Bytes, .size = 4}};
constexpr ParamSpec kGr[] = {{.name = "values", .kind = ParamKind::Bytes, .size = 18}};
constexpr ParamSpec kPassFlag[] = {{.name = "pass flag", .names = kOnOff}};
constexpr ParamSpec kReserved3[] = {
    {.name = "reserved", .kind = ParamKind::Reserved},
    {.name = "reserved", .kind = ParamKind::Reserved},
    {.name = "reserved", .kind = ParamKind::Reserved},
};
constexpr ParamSpec kFeed3[] = {
    {.name = "pre-feed", .keep = kKeep},
    {.name = "reserved", .kind = ParamKind::Reserved},
    {.name = "feed speed", .unit = "%", .keep = kKeep},
};
// Four bytes for PL: white ink on or off, layer mode, print order and a reserved byte.
constexpr ParamSpec kWhiteLayers4[] = {
    {.name = "white ink", .names = kOnOff},
    {.name = "layer mode", .names = kLayerModes},
    {.name = "print order", .names = kPrintOrders},
    {.name = "reserved", .kind = ParamKind::Reserved},
};

// QK, QP and QC each have several layouts told apart by their count. QC of count 12 also has one
// layout tied to a model, which is matched against the request's model passed through
// DecodeContext.
constexpr CommandSpec kCommands[] = {
    {.name = "GR", .count = 18, .title = "GR", .params = kGr},
    {.name = "QK", .count = 7, .title = "heaters", .params = kHeaters7},
    {.name = "QK", .count = 8, .title = "heaters", .params = kHeaters8},
    {.name = "QK", .count = 9, .title = "heaters", .params = kHeaters9},
    {.name = "Q@", .count = 0, .title = "settings follow"},
    {.name = "QP", .count = 11, .title = "print mode", .params = kPrintMode11},
    {.name = "QP", .count = 13, .title = "print mode", .params = kPrintMode13},
    {.name = "QP", .count = 18, .title = "print mode", .params = kPrintMode18},
    {.name = "QA", .count = 3, .title = "media feed", .params = kFeedCorrection},
    {.name = "QC", .count = 11, .title = "drying and vacuum", .params = kDrying11},
    {.name = "QC", .count = 12, .title = "drying and vacuum", .params = kDryingVacuum12, .model = "CStrObMimakiSWJ320EA"},
    {.name = "QC", .count = 12, .title = "drying and vacuum", .params = kDrying12},
    {.name = "QH", .count = 1, .title = "QH", .params = kOneValue},
    {.name = "QH", .count = 2, .title = "QH", .params = kTwoValues},
    {.name = "PD", .count = 4, .title = "print definition", .params = kPrintDefinition},
    {.name = "PB", .count = 1, .title = "pass mode", .params = kPassFlag},
    {.name = "PO", .count = 3, .title = "PO", .params = kReserved3},
    {.name = "PP", .count = 3, .title = "feed", .params = kFeed3},
    {.name = "PL", .count = 4, .title = "white ink layers", .params = kWhiteLayers4},
};

class MimakiQ final : public CommandLanguage {
 public:
  const char* Name() const override { return "mimaki-q"; }
  const char* Title() const override { return "Mimaki Q/P commands"; }
  // All the work is done by DecodeCountedCommand with this table; nothing in this language changes
  // its state itself.
  std::optional<Decoded> DecodeAt(ByteView data, std::size_t pos, const DecodeContext& context) const override {
    return DecodeCountedCommand(kCommands, data, pos, context);
  }
};

}  // namespace

// One shared instance, built on first use.
const CommandLanguage& MimakiQLanguage() {
  static const MimakiQ language;
  return language;
}

}  // namespace kvx::decode
