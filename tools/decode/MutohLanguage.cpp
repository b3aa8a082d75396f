// Mutoh parameter commands: BEL and "Mutoh_PM" open the block; each command
// is an asterisk, two capital letters, decimal parameters separated by
// commas, and a semicolon; "*FF;" ends the block. The Valuejet models name
// themselves with "*ID" first, and some commands mean other things there.
#include "CommandLanguage.h"
#include "TextBytes.h"
#include "TextCommands.h"

#include <string>

namespace kvx::decode {

namespace {

// This limits both the semicolon search and the parameter text; text of 1024 bytes or more is not
// taken as a command.
constexpr std::size_t kLongestCommand = 1024;
constexpr std::string_view kIntroducer = "\x07Mutoh_PM";
constexpr const char* kValuejet = "CStrObMutohValuejet";

// The state: what the block has shown so far.
constexpr int kInBlock = 1;
// DecodeAt copies the incoming state into its result, so the Valuejet state set by *ID stays until
// a Mutoh_PM introducer sets kInBlock again. State 0 means no introducer has set a state.
constexpr int kValuejetBlock = 2;

constexpr ValueName kOnOff[] = {{0, "off"}, {1, "on"}};
constexpr ValueName kDirections[] = {{1, "unidirectional"}, {2, "bidirectional"}};
// Names are matched on decimal text fields: "*IP2,3;" shows "dot size 3 = large".
constexpr ValueName kDotSizes[] = {{2, "variable"}, {3, "large"}, {4, "medium"}, {5, "small"}};
constexpr ValueName kHeadMovement[] = {{0, "media width"}, {1, "image width"}, {2, "printer width"}};

constexpr ParamSpec kValue[] = {{.name = "value", .kind = ParamKind::Int}};
constexpr ParamSpec kMedia[] = {{.name = "media number", .kind = ParamKind::Int}};
// Six fields, of which only the fifth is read; reserved fields are skipped whatever they hold.
constexpr ParamSpec kSheet[] = {
    {.name = "reserved", .kind = ParamKind::Reserved}, {.name = "reserved", .kind = ParamKind::Reserved},
    {.name = "reserved", .kind = ParamKind::Reserved}, {.name = "reserved", .kind = ParamKind::Reserved},
    {.name = "sheet", .kind = ParamKind::Int},         {.name = "reserved", .kind = ParamKind::Reserved},
};
constexpr ParamSpec kLayout[] = {
    {.name = "reserved", .kind = ParamKind::Reserved}, {.name = "reserved", .kind = ParamKind::Reserved},
    {.name = "reserved", .kind = ParamKind::Reserved}, {.name = "cut media", .kind = ParamKind::Int, .names = kOnOff},
    {.name = "reserved", .kind = ParamKind::Reserved}, {.name = "reserved", .kind = ParamKind::Reserved},
};
// Units are only text: the number shows as sent, so 25 reads "25 × 0.1 s", which is 2.5 seconds.
constexpr ParamSpec kLayers[] = {
    {.name = "layers", .kind = ParamKind::Int},
    {.name = "dry time per layer", .kind = ParamKind::Int, .unit = "× 0.1 s"},
};
constexpr ParamSpec kPrintCount[] = {
    {.name = "print count", .kind = ParamKind::Int},
    {.name = "dry time", .kind = ParamKind::Int, .unit = "× 0.2 s"},
};
constexpr ParamSpec kRm[] = {
    {.name = "first", .kind = ParamKind::Int},
    {.name = "reserved", .kind = ParamKind::Reserved},
    {.name = "second", .kind = ParamKind::Int},
    {.name = "third", .kind = ParamKind::Int},
};
constexpr ParamSpec kTwoValues[] = {
    {.name = "first", .kind = ParamKind::Int},
    {.name = "second", .kind = ParamKind::Int},
};
constexpr ParamSpec kFeeding[] = {{.name = "feeding", .kind = ParamKind::Int, .unit = "× 0.01"}};
constexpr ParamSpec kDirection[] = {{.name = "direction", .kind = ParamKind::Int, .names = kDirections}};
constexpr ParamSpec kPassesAndDot[] = {
    {.name = "passes", .kind = ParamKind::Int},
    {.name = "dot size", .kind = ParamKind::Int, .names = kDotSizes},
};
constexpr ParamSpec kInterlace[] = {
    {.name = "reserved", .kind = ParamKind::Reserved},
    {.name = "interlace", .kind = ParamKind::Int},
};
constexpr ParamSpec kDryTime[] = {{.name = "dry time", .kind = ParamKind::Int, .unit = "s"}};
constexpr ParamSpec kOverlap[] = {{.name = "overlap", .kind = ParamKind::Int}};
constexpr ParamSpec kHeadMovementWidth[] = {{.name = "head movement", .kind = ParamKind::Int, .names = kHeadMovement}};
constexpr ParamSpec kHeadMovementValue[] = {{.name = "head movement", .kind = ParamKind::Int}};
constexpr ParamSpec kFirmware[] = {
    {.name = "selector", .kind = ParamKind::Int},
    {.name = "name", .kind = ParamKind::Text},
};
constexpr ParamSpec kTemperature[] = {{.name = "temperature", .kind = ParamKind::Int, .unit = "°C"}};
constexpr ParamSpec kHeadSet[] = {{.name = "head set", .kind = ParamKind::Int}};
constexpr ParamSpec kModel[] = {{.name = "model", .kind = ParamKind::Int}};
constexpr ParamSpec kQuality[] = {{.name = "quality", .kind = ParamKind::Int}};
constexpr ParamSpec kPosition[] = {{.name = "position", .kind = ParamKind::Int}};
constexpr ParamSpec kRealValue[] = {{.name = "value", .kind = ParamKind::Real}};

// For *PC and *SW the Valuejet entry wins inside a Valuejet block and the general entry wins
// elsewhere. The two *IP entries both take two fields and differ in the first one: "*IP,4;" is
// interlace, "*IP2,3;" is passes and dot size.
constexpr CommandSpec kCommands[] = {
    {.name = "*ID", .title = "model", .params = kModel},
    {.name = "*TM", .title = "TM", .params = kValue},
    {.name = "*MS", .title = "media", .params = kMedia},
    {.name = "*CM", .title = "CM", .params = kValue},
    {.name = "*CB", .title = "CB", .params = kValue},
    {.name = "*SC", .count = 6, .title = "sheet", .params = kSheet},
    {.name = "*ST", .title = "ST"},
    {.name = "*LY", .count = 6, .title = "cutting", .params = kLayout},
    {.name = "*PC", .title = "print count and drying", .params = kPrintCount, .model = kValuejet},
    {.name = "*PC", .title = "layers and drying", .params = kLayers},
    {.name = "*RM", .count = 4, .title = "RM", .params = kRm},
    {.name = "*PK", .title = "PK", .params = kTwoValues},
    {.name = "*PS", .title = "PS", .params = kValue},
    {.name = "*SA", .title = "feed adjustment", .params = kFeeding},
    {.name = "*DN", .title = "print direction", .params = kDirection},
    {.name = "*IP", .count = 2, .title = "interlace", .params = kInterlace, .firstEmpty = 1},
    {.name = "*IP", .count = 2, .title = "passes and dot size", .params = kPassesAndDot},
    {.name = "*PR", .title = "PR", .params = kValue},
    {.name = "*DT", .title = "drying time", .params = kDryTime},
    {.name = "*OL", .title = "weaving", .params = kOverlap},
    {.name = "*SW", .title = "head movement", .params = kHeadMovementValue, .model = kValuejet},
    {.name = "*SW", .title = "head movement", .params = kHeadMovementWidth},
    {.name = "*FW", .title = "FW", .params = kFirmware},
    {.name = "*PH", .title = "heater PH", .params = kTemperature},
    {.name = "*FH", .title = "heater FH", .params = kTemperature},
    {.name = "*PF", .title = "heater PF", .params = kTemperature},
    {.name = "*DH", .title = "heater DH", .params = kTemperature},
    {.name = "*AH", .title = "air heater", .params = kTemperature},
    {.name = "*HS", .title = "head set", .params = kHeadSet},
    {.name = "*PQ", .title = "print quality", .params = kQuality},
    {.name = "*EF", .title = "EF", .params = kValue},
    {.name = "*IS", .title = "IS", .params = kPosition},
    {.name = "*DE", .title = "DE", .params = kPosition},
    {.name = "*PA", .title = "PA", .params = kValue},
    {.name = "*SF", .title = "SF", .params = kRealValue},
    {.name = "*FF", .count = 1, .title = "end of the parameters"},
};

bool IsCapital(std::uint8_t byte) { return byte >= 'A' && byte <= 'Z'; }

class Mutoh final : public CommandLanguage {
 public:
  const char* Name() const override { return "mutoh"; }
  const char* Title() const override { return "Mutoh parameter commands"; }

  std::optional<Decoded> DecodeAt(ByteView data, std::size_t pos, const DecodeContext& context) const override {
    if (StartsWith(data, pos, kIntroducer)) {
      return FixedCommand("Mutoh_PM", "parameter commands follow", kIntroducer.size(), kInBlock);
    }
    Decoded decoded;
    decoded.stateAfter = context.state;
    const std::size_t left = data.size() - pos;
    // A command needs the asterisk and two capital letters; anything else is not a Mutoh command
    // at this position and gives no result.
    if (data[pos] != '*' || left < 3 || !IsCapital(data[pos + 1]) || !IsCapital(data[pos + 2])) return std::nullopt;
    const std::string name{'*', static_cast<char>(data[pos + 1]), static_cast<char>(data[pos + 2])};
    // inTable decides whether a command without a semicolon is accepted and whether an unknown
    // layout gets a title with the field count.
    const bool inTable = HasCommand(kCommands, name);
    const std::size_t end = FindByte(data, pos + 3, kLongestCommand, ';');
    const std::size_t textEnd = end == data.size() ? data.size() : end;
    // The parameter text runs from after the letters to the semicolon, or to the end of data when
    // end equals data.size(). Unprintable bytes, or 1024 bytes or more, reject the command.
    const ByteView text = data.subspan(pos + 3, textEnd - (pos + 3));
    if (!IsPrintableText(text) || text.size() >= kLongestCommand) return std::nullopt;
    // Without a semicolon only a name from the table is accepted, and missing is set to 1.
    if (end == data.size()) {
      if (!inTable) return std::nullopt;
      decoded.missing = 1;
    }
    // Size counts the asterisk, the letters and the text, plus the semicolon when present: "*DT5;"
    // at 0 has end 4 and size 4 - 0 + 1 = 5.
    decoded.size = textEnd - pos + (end == data.size() ? 0 : 1);
    Command& command = decoded.command;
    command.command = name;
    // Only the commands after *ID see the Valuejet state; *ID itself is read with the incoming
    // state.
    if (name == "*ID") decoded.stateAfter = kValuejetBlock;
    const std::vector<std::string> fields = SplitFields(ShowableText(text), ',');
    // Inside a Valuejet block that model replaces context.model, so *PC and *SW take their
    // Valuejet layouts even when the context names another model.
    const std::string_view model = context.state == kValuejetBlock ? kValuejet : context.model;
    // The choice goes by name, field count, the first-field test and the model. "*PC3,10;" gives
    // the two fields "3" and "10".
    const CommandSpec* spec = FindTextSpec(kCommands, name, fields, model);
    if (!spec) {
      command.known = false;
      // A table name whose fields fit no entry gets a title with the field count; names outside
      // the table get no title here. Both show their fields as generic p1, p2 and so on.
      if (inTable) command.title = std::to_string(fields.size()) + " fields (a layout not known)";
      ReadGenericTextParams(fields, command);
      return decoded;
    }
    command.title = spec->title;
    ReadTextParams(spec->params, fields, command);
    // The command is still decoded; the note only marks that no introducer came first.
    if (context.state == 0) AddNote(command, "no Mutoh_PM before it");
    return decoded;
  }
};

}  // namespace

const CommandLanguage& MutohLanguage() {
  // Built once, on the first call; every call returns the same object.
  static const Mutoh language;
  return language;
}

}  // namespace kvx::decode
