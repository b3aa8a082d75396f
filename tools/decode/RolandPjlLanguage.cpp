// Roland PJL: lines of text, each ending with a line feed. "@PJL SET NAME =
// VALUE" sets one printer setting (a list of values separated by commas);
// the universal exit language sequence ESC %-12345X may open the block.
// The printer's own block comes from its device description, so settings
// this table does not name are shown by their name with the value as text.
#include "CommandLanguage.h"
#include "TextBytes.h"
#include "TextCommands.h"

#include <cctype>
#include <string>

namespace kvx::decode {

namespace {

constexpr std::size_t kLongestLine = 4096;
constexpr std::string_view kExitLanguage = "\x1b%-12345X";

constexpr ValueName kCleaningModes[] = {{0, "wipe only"}, {1, "soft"}, {2, "normal"}};
constexpr ValueName kVacuumPowers[] = {{0, "normal"}, {1, "strong"}};

constexpr ParamSpec kCalibration[] = {{.name = "calibration", .kind = ParamKind::Real, .unit = "%"}};
constexpr ParamSpec kFeedSpeed[] = {{.name = "feed speed", .kind = ParamKind::Int}};
constexpr ParamSpec kScanSpeed[] = {{.name = "scan speed", .kind = ParamKind::Int}};
constexpr ParamSpec kCleaning[] = {
    {.name = "interval", .kind = ParamKind::Int, .unit = "s"},
    {.name = "mode", .kind = ParamKind::Int, .names = kCleaningModes},
};
constexpr ParamSpec kVacuumPower[] = {{.name = "power", .kind = ParamKind::Int, .names = kVacuumPowers}};
constexpr ParamSpec kVacuumUserPower[] = {{.name = "user power", .kind = ParamKind::Int, .unit = "%"}};
constexpr ParamSpec kPassMask[] = {
    {.name = "pattern", .kind = ParamKind::Int},
    {.name = "overlap", .kind = ParamKind::Int},
};
constexpr ParamSpec kCompatibleMode[] = {{.name = "compatible mode", .kind = ParamKind::Int}};

constexpr CommandSpec kSettings[] = {
    {.name = "CALIBRATION", .title = "feed calibration", .params = kCalibration},
    {.name = "FEEDSPEED", .title = "feed speed", .params = kFeedSpeed},
    {.name = "SCANSPEED", .title = "head speed", .params = kScanSpeed},
    {.name = "CLEANINGWHILEPRINTING", .title = "periodical cleaning", .params = kCleaning},
    {.name = "PRINTINGVACUUMPOWER", .title = "suction", .params = kVacuumPower},
    {.name = "PASSMASK", .title = "intelligent pass control", .params = kPassMask},
    {.name = "COMPATIBLEMODE", .title = "compatible mode", .params = kCompatibleMode},
};

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// "@PJL SET NAME = VALUE".
void ReadSetting(std::string_view rest, Command& command) {
  const std::size_t equals = rest.find('=');
  const std::string name = Upper(Trimmed(rest.substr(0, equals)));
  const std::string_view value = equals == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(equals + 1));
  command.command = "@PJL SET " + name;
  std::vector<std::string> fields = SplitFields(value, ',');
  for (std::string& field : fields) field = std::string(Trimmed(field));
  const CommandSpec* spec = FindTextSpec(kSettings, name, fields, {});
  if (!spec) {
    command.title = "set " + name;
    command.params.push_back(Param{"value", std::string(value), "value " + Quoted(value)});
    return;
  }
  command.title = spec->title;
  // The user's suction power travels as D and the percentage.
  if (name == "PRINTINGVACUUMPOWER" && fields.size() == 1 && fields[0].size() > 1 && fields[0][0] == 'D') {
    ReadTextParams(kVacuumUserPower, {fields[0].substr(1)}, command);
    return;
  }
  ReadTextParams(spec->params, fields, command);
}

class RolandPjl final : public CommandLanguage {
 public:
  const char* Name() const override { return "pjl"; }
  const char* Title() const override { return "Roland PJL"; }

  std::optional<Decoded> DecodeAt(ByteView data, std::size_t pos, const DecodeContext& context) const override {
    if (StartsWith(data, pos, kExitLanguage)) {
      return FixedCommand("UEL", "universal exit language", kExitLanguage.size(), context.state);
    }
    Decoded decoded;
    decoded.stateAfter = context.state;
    const std::size_t end = FindByte(data, pos, kLongestLine, '\n');
    std::size_t lineEnd = end;
    if (end == data.size()) {
      // No line feed: a command only when the data ends inside the line.
      if (data.size() - pos >= kLongestLine) return std::nullopt;
      decoded.missing = 1;
    }
    if (lineEnd > pos && data[lineEnd - 1] == '\r') --lineEnd;
    const ByteView line = data.subspan(pos, lineEnd - pos);
    if (line.empty() || !IsPrintableText(line)) return std::nullopt;
    const std::string text(line.begin(), line.end());
    decoded.size = (end == data.size() ? end : end + 1) - pos;
    Command& command = decoded.command;
    if (Upper(std::string_view(text).substr(0, 4)) != "@PJL") {
      // Another line of the printer's block: text this table does not know.
      if (decoded.missing) return std::nullopt;
      command.command = "text";
      command.known = false;
      command.params.push_back(Param{"text", text, Quoted(text)});
      return decoded;
    }
    const std::string_view rest = Trimmed(std::string_view(text).substr(4));
    const std::size_t space = rest.find_first_of(" \t");
    const std::string word = Upper(rest.substr(0, space));
    const std::string_view after = space == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(space));
    if (word == "SET") {
      ReadSetting(after, command);
      return decoded;
    }
    command.command = "@PJL";
    if (!word.empty()) command.command += " " + word;
    if (!after.empty()) command.params.push_back(Param{"text", std::string(after), Quoted(after)});
    return decoded;
  }
};

}  // namespace

const CommandLanguage& RolandPjlLanguage() {
  static const RolandPjl language;
  return language;
}

}  // namespace kvx::decode
