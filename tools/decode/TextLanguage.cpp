// Command text from stored templates (direction, origin, heater, cutter and
// path commands, whatever printer they are written for): statements that end
// with ';' or a line feed. A statement's name is its leading text up to the
// first number; its parameters are the comma-separated fields after it.
// Any bytes fit, so the language is used only when asked for.
#include "CommandLanguage.h"
#include "TextBytes.h"
#include "TextCommands.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::decode {

namespace {

constexpr std::size_t kLongestStatement = 4096;

bool EndsStatement(std::uint8_t byte) { return byte == ';' || byte == '\n'; }
bool IsLineEnd(std::uint8_t byte) { return byte == '\r' || byte == '\n'; }
bool StartsNumber(std::uint8_t byte) {
  return (byte >= '0' && byte <= '9') || byte == '-' || byte == '+' || byte == '.' || byte == ',';
}
// How a field reads: a whole number, a decimal number, else a word.
ParamKind KindOf(const std::string& field) {
  std::string_view text = Trimmed(field);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return ParamKind::Word;
  std::int64_t whole = 0;
  auto [wholeEnd, wholeError] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (wholeError == std::errc() && wholeEnd == text.data() + text.size()) return ParamKind::Int;
  double real = 0;
  auto [realEnd, realError] = std::from_chars(text.data(), text.data() + text.size(), real);
  if (realError == std::errc() && realEnd == text.data() + text.size()) return ParamKind::Real;
  return ParamKind::Word;
}

class Text final : public CommandLanguage {
 public:
  const char* Name() const override { return "text"; }
  const char* Title() const override { return "command text"; }
  bool Recognisable() const override { return false; }

  std::optional<Decoded> DecodeAt(ByteView data, std::size_t pos, const DecodeContext& context) const override {
    const std::size_t limit = data.size() - pos < kLongestStatement ? data.size() - pos : kLongestStatement;
    std::size_t end = pos;
    while (end < pos + limit && !EndsStatement(data[end])) ++end;
    const std::size_t body = end;
    // The terminator and the line ends after it belong to the statement.
    if (end < pos + limit) ++end;
    while (end < data.size() && IsLineEnd(data[end])) ++end;

    Decoded decoded;
    decoded.size = end - pos;
    decoded.stateAfter = context.state;
    std::size_t start = pos;
    while (start < body && IsLineEnd(data[start])) ++start;
    std::size_t nameEnd = start;
    while (nameEnd < body && !StartsNumber(data[nameEnd])) ++nameEnd;
    const std::string name{Trimmed(ShowableText(data.subspan(start, nameEnd - start)))};
    Command& command = decoded.command;
    command.command = name.empty() ? "text" : name;
    command.title = "command";
    const std::string fieldsText = ShowableText(data.subspan(nameEnd, body - nameEnd));
    if (Trimmed(fieldsText).empty()) return decoded;

    const std::vector<std::string> fields = SplitFields(fieldsText, ',');
    std::vector<std::string> names;
    for (std::size_t i = 0; i < fields.size(); ++i) names.push_back(GenericName(i));
    std::vector<ParamSpec> layout;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      layout.push_back(ParamSpec{.name = names[i].c_str(), .kind = KindOf(fields[i])});
    }
    ReadTextParams(layout, fields, command);
    return decoded;
  }
};

}  // namespace

const CommandLanguage& TextLanguage() {
  static const Text language;
  return language;
}

}  // namespace kvx::decode
