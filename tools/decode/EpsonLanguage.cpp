// Epson large-format job prologues: a run of 0x11 bytes, the exit from
// packet mode, two EJL lines, ESC @, then remote mode (ESC ( R "REMOTE1"):
// two letters, a 16-bit length and that many parameter bytes per command,
// until ESC 00 00 00 leaves it; then the page setup as ESC ( commands with
// a 16-bit length, and ESC U with one byte. The SureColor prologue names
// itself in JX rows of a tag, a length byte and a text.
#include "CommandLanguage.h"
#include "CountedCommands.h"
#include "TextBytes.h"
#include "TextCommands.h"

#include <string>

namespace kvx::decode {

namespace {

// The two states the decoder keeps for this language. Every language starts in state 0, outside
// remote mode; ESC ( R with REMOTE1 moves it to kRemote.
constexpr int kOutside = 0;
constexpr int kRemote = 1;

// A run of filler this long or longer is taken for the wake-up run.
constexpr std::size_t kMinimumFiller = 64;
constexpr std::uint8_t kFiller = 0x11;
constexpr std::uint8_t kEsc = 0x1B;

constexpr ValueName kHeaterModes[] = {{0, "default"}, {1, "off"}};
constexpr ValueName kCut[] = {{0, "off"}, {1, "on"}, {0x80, "printer's own setting"}};
constexpr ValueName kMedia[] = {{0xFF, "none"}};
constexpr ValueName kInkSets[] = {
    {0x31, "photo black"}, {0x51, "matte black"}, {0x61, "white"}, {0x71, "photo and matte black"}, {0x81, "silver"}};
// The raw bytes 0 and 1 and the characters '0' and '1' are read as the same two directions.
constexpr ValueName kDirections[] = {
    {0, "bidirectional"}, {1, "unidirectional"}, {'0', "bidirectional"}, {'1', "unidirectional"}};
constexpr ValueName kRows[] = {{0x01, "format"},         {0x08, "job name"},       {0x0C, "user name"},
                               {0x0D, "computer name"},  {0x17, "system version"}, {0x18, "RIP"}};

// A byte expected to be 0, used for the leading bytes of most commands here.
constexpr ParamSpec kZero = {.name = "reserved", .kind = ParamKind::Expect, .expect = 0};
// Placed at the keyIndex position of every table entry that has one, so the byte that picks among
// same-named entries is listed as reserved and not shown as a setting.
constexpr ParamSpec kKey = {.name = "setting", .kind = ParamKind::Reserved};

// SN 00 key value: one printer setting per key.
constexpr ParamSpec kSnPlatenGap[] = {kZero, kKey, {.name = "platen gap"}};
// Each SN layout is three bytes: the zero, the key and the value, matching count 3 in the table.
constexpr ParamSpec kSnFeed[] = {kZero, kKey, {.name = "feed adjustment", .keep = 0}};
constexpr ParamSpec kSnSuction[] = {kZero, kKey, {.name = "suction", .keep = 0}};
constexpr ParamSpec kSnValue[] = {kZero, kKey, {.name = "value"}};
constexpr ParamSpec kSnFeedOffset[] = {kZero, kKey, {.name = "feed offset", .keep = 0}};
constexpr ParamSpec kSnBorderlessCut[] = {kZero, kKey, {.name = "borderless cut"}};
constexpr ParamSpec kSnTension[] = {kZero, kKey, {.name = "paper tension"}};
constexpr ParamSpec kSnPreHeater[] = {kZero, kKey, {.name = "pre-heater", .unit = "°C", .names = kHeaterModes}};
constexpr ParamSpec kSnPrintHeater[] = {kZero, kKey, {.name = "print heater", .unit = "°C", .names = kHeaterModes}};
constexpr ParamSpec kSnAfterHeater[] = {kZero, kKey, {.name = "after-heater", .unit = "°C", .names = kHeaterModes}};
constexpr ParamSpec kSnDryer[] = {kZero, kKey, {.name = "dryer"}};
constexpr ParamSpec kSnScanWidth[] = {kZero, kKey, {.name = "scan width"}};
constexpr ParamSpec kSnFeedAfterPrint[] = {kZero, kKey, {.name = "feed after printing"}};
constexpr ParamSpec kSnFeedSpeed[] = {kZero, kKey, {.name = "feed speed"}};
constexpr ParamSpec kSnTensionCheck[] = {kZero, kKey, {.name = "tension check"}};
constexpr ParamSpec kSnReelTension[] = {kZero, kKey, {.name = "reel tension"}};
constexpr ParamSpec kSnBlankFeedSpeed[] = {kZero, kKey, {.name = "blank feed speed"}};

// Each DR layout is four bytes: the zero, the key and a 16-bit time, matching count 4 in the
// table.
constexpr ParamSpec kDryPage[] = {kZero, kKey, {.name = "drying time per page", .kind = ParamKind::U16, .unit = "s"}};
constexpr ParamSpec kDryScan[] = {kZero, kKey, {.name = "drying time per scan", .kind = ParamKind::U16, .unit = "ms"}};

// Seven bytes, matching the count-7 EX entry: four zeros, the key at index 4 and two values.
constexpr ParamSpec kExMedia[] = {kZero, kZero, kZero, kZero, kKey, {.name = "media"}, {.name = "media type"}};
// Six bytes with no key byte, for the count-6 EX entry, where the fifth byte is shown as the
// setting itself.
constexpr ParamSpec kExSetting[] = {kZero, kZero, kZero, kZero, {.name = "setting"}, {.name = "value"}};
// Picked by the key at index 4 like the media layout, but its table entry sets no count and it
// ends in a payload.
constexpr ParamSpec kExPmr[] = {kZero, kZero, kZero, kZero, kKey, kZero, {.name = "PMR data", .kind = ParamKind::Payload}};

// JS reads a terminated text after three zeros; JU after three zeros and JH after six read plain
// text.
constexpr ParamSpec kJobName[] = {kZero, kZero, kZero, {.name = "job name", .kind = ParamKind::TerminatedText}};
constexpr ParamSpec kHostName[] = {kZero, kZero, kZero, kZero, kZero, kZero,
                                   {.name = "host name", .kind = ParamKind::Text}};
constexpr ParamSpec kUserName[] = {kZero, kZero, kZero, {.name = "user name", .kind = ParamKind::Text}};
constexpr ParamSpec kHeader1[] = {kZero, kKey, {.name = "header text 1", .kind = ParamKind::Text}};
constexpr ParamSpec kHeader2[] = {kZero, kKey, {.name = "header text 2", .kind = ParamKind::Text}};
// Two zeros, then rows whose tags are named through kRows.
constexpr ParamSpec kIdentification[] = {kZero, kZero, {.name = "rows", .kind = ParamKind::Rows, .names = kRows}};
constexpr ParamSpec kCutMode[] = {kZero, {.name = "cut", .names = kCut}};
constexpr ParamSpec kThicknessLayout[] = {kZero, {.name = "thickness", .unit = "× 0.1 mm", .keep = 0x80}};
constexpr ParamSpec kPaperPath[] = {kZero, {.name = "paper path"}, {.name = "path option"}};
constexpr ParamSpec kMediaId[] = {kZero, {.name = "media table"}, {.name = "media", .names = kMedia},
                                  {.name = "media option"}};
constexpr ParamSpec kOneValue[] = {kZero, {.name = "value"}};
// A zero and two raw bytes, three in all, as FP's count 3 requires.
constexpr ParamSpec kBorderless[] = {kZero, {.name = "borderless page", .kind = ParamKind::Bytes, .size = 2}};
constexpr ParamSpec kInkSet[] = {kZero, {.name = "ink set", .names = kInkSets}};

// Remote-mode commands, tried only while the state is kRemote. Entries that share a name differ in
// count or in keyValue, which is the byte at keyIndex. EX appears with counts 7 and 6 and once
// with no count.
constexpr CommandSpec kRemoteCommands[] = {
    {.name = "JS", .title = "job name", .params = kJobName},
    {.name = "JH", .title = "host name", .params = kHostName},
    {.name = "JU", .title = "user name", .params = kUserName},
    {.name = "HD", .title = "header text", .params = kHeader1, .keyIndex = 1, .keyValue = 1},
    {.name = "HD", .title = "header text", .params = kHeader2, .keyIndex = 1, .keyValue = 2},
    {.name = "JX", .title = "identification", .params = kIdentification},
    {.name = "SN", .count = 3, .title = "platen gap", .params = kSnPlatenGap, .keyIndex = 1, .keyValue = 0x01},
    {.name = "SN", .count = 3, .title = "paper feed", .params = kSnFeed, .keyIndex = 1, .keyValue = 0x04},
    {.name = "SN", .count = 3, .title = "paper suction", .params = kSnSuction, .keyIndex = 1, .keyValue = 0x05},
    {.name = "SN", .count = 3, .title = "setting 08", .params = kSnValue, .keyIndex = 1, .keyValue = 0x08},
    {.name = "SN", .count = 3, .title = "paper feed offset", .params = kSnFeedOffset, .keyIndex = 1,
     .keyValue = 0x82},
    {.name = "SN", .count = 3, .title = "borderless cut", .params = kSnBorderlessCut, .keyIndex = 1,
     .keyValue = 0x84},
    {.name = "SN", .count = 3, .title = "paper tension", .params = kSnTension, .keyIndex = 1, .keyValue = 0x89},
    {.name = "SN", .count = 3, .title = "pre-heater", .params = kSnPreHeater, .keyIndex = 1, .keyValue = 0x90},
    {.name = "SN", .count = 3, .title = "print heater", .params = kSnPrintHeater, .keyIndex = 1, .keyValue = 0x91},
    {.name = "SN", .count = 3, .title = "after-heater", .params = kSnAfterHeater, .keyIndex = 1, .keyValue = 0x92},
    {.name = "SN", .count = 3, .title = "dryer", .params = kSnDryer, .keyIndex = 1, .keyValue = 0x9F},
    {.name = "SN", .count = 3, .title = "scan width", .params = kSnScanWidth, .keyIndex = 1, .keyValue = 0xA0},
    {.name = "SN", .count = 3, .title = "feed after printing", .params = kSnFeedAfterPrint, .keyIndex = 1,
     .keyValue = 0xA1},
    {.name = "SN", .count = 3, .title = "paper feed speed", .params = kSnFeedSpeed, .keyIndex = 1, .keyValue = 0xA2},
    {.name = "SN", .count = 3, .title = "paper tension check", .params = kSnTensionCheck, .keyIndex = 1,
     .keyValue = 0xA3},
    {.name = "SN", .count = 3, .title = "reel tension", .params = kSnReelTension, .keyIndex = 1, .keyValue = 0xA4},
    {.name = "SN", .count = 3, .title = "blank data feed speed", .params = kSnBlankFeedSpeed, .keyIndex = 1,
     .keyValue = 0xA5},
    {.name = "SN", .count = 3, .title = "setting A7", .params = kSnValue, .keyIndex = 1, .keyValue = 0xA7},
    {.name = "DR", .count = 4, .title = "drying time", .params = kDryPage, .keyIndex = 1, .keyValue = 0x01},
    {.name = "DR", .count = 4, .title = "drying time", .params = kDryScan, .keyIndex = 1, .keyValue = 0x40},
    {.name = "EX", .count = 7, .title = "media", .params = kExMedia, .keyIndex = 4, .keyValue = 0x1C},
    {.name = "EX", .count = 6, .title = "extended setting", .params = kExSetting},
    {.name = "EX", .title = "print mode file", .params = kExPmr, .keyIndex = 4, .keyValue = 0x37},
    {.name = "AC", .count = 2, .title = "auto cut", .params = kCutMode},
    {.name = "PH", .count = 2, .title = "paper thickness", .params = kThicknessLayout},
    {.name = "PP", .count = 3, .title = "paper path", .params = kPaperPath},
    {.name = "MI", .count = 4, .title = "media", .params = kMediaId},
    {.name = "IR", .count = 2, .title = "IR", .params = kOneValue},
    {.name = "FP", .count = 3, .title = "borderless page", .params = kBorderless},
    {.name = "IK", .count = 2, .title = "ink set", .params = kInkSet},
    {.name = "SV", .count = 0, .title = "settings end"},
};

// A zero byte then the mode text; EscParen compares that text with REMOTE1 to decide whether to
// enter remote mode.
constexpr ParamSpec kRemoteMode[] = {kZero, {.name = "mode", .kind = ParamKind::Text}};
constexpr ParamSpec kGraphics[] = {{.name = "graphics mode"}};
// Three one-byte divisors and a 16-bit base make the five bytes of ESC ( U.
constexpr ParamSpec kUnits[] = {{.name = "page unit divisor"},
                                {.name = "vertical unit divisor"},
                                {.name = "horizontal unit divisor"},
                                {.name = "unit base", .kind = ParamKind::U16, .unit = "dpi"}};
constexpr ParamSpec kK[] = {{.name = "p1"}, {.name = "p2"}};
constexpr ParamSpec kWeave[] = {{.name = "weave"}, {.name = "weave code"}, kZero};
constexpr ParamSpec kDotSize[] = {kZero, {.name = "dot size"}};
constexpr ParamSpec kInkLayers[] = {kZero, {.name = "ink layers", .add = 1}};
// Two 32-bit values make ESC ( c and ESC ( S eight bytes long each.
constexpr ParamSpec kPageFormat[] = {{.name = "top", .kind = ParamKind::S32}, {.name = "bottom", .kind = ParamKind::S32}};
constexpr ParamSpec kPaperSize[] = {{.name = "width", .kind = ParamKind::U32}, {.name = "length", .kind = ParamKind::U32}};
constexpr ParamSpec kResolution[] = {{.name = "resolution base", .kind = ParamKind::U16, .unit = "dpi"},
                                     {.name = "vertical divisor"},
                                     {.name = "horizontal divisor"}};

// The letters accepted after ESC ( ; with any other letter EscParen does not claim the bytes.
constexpr CommandSpec kEscCommands[] = {
    {.name = "ESC ( R", .title = "remote mode", .params = kRemoteMode},
    {.name = "ESC ( G", .count = 1, .title = "graphics mode", .params = kGraphics},
    {.name = "ESC ( U", .count = 5, .title = "units", .params = kUnits},
    {.name = "ESC ( K", .count = 2, .title = "ESC ( K", .params = kK},
    {.name = "ESC ( i", .count = 3, .title = "MicroWeave", .params = kWeave},
    {.name = "ESC ( e", .count = 2, .title = "dot size", .params = kDotSize},
    {.name = "ESC ( E", .count = 2, .title = "ink layers", .params = kInkLayers},
    {.name = "ESC ( c", .count = 8, .title = "page format", .params = kPageFormat},
    {.name = "ESC ( S", .count = 8, .title = "paper size", .params = kPaperSize},
    {.name = "ESC ( D", .count = 4, .title = "raster resolution", .params = kResolution},
};

constexpr ParamSpec kDirection[] = {{.name = "direction", .names = kDirections}};
// Both sequences are matched whole by StartsWithBytes, and each sets the state back to kOutside.
constexpr std::uint8_t kExitPacketMode[] = {0, 0, 0, kEsc, 1};
constexpr std::uint8_t kExitRemoteMode[] = {kEsc, 0, 0, 0};

bool StartsWithBytes(ByteView data, std::size_t pos, std::span<const std::uint8_t> bytes) {
  // Fails when fewer bytes are left than the sequence holds, so a sequence cut off at the end is
  // not matched.
  if (data.size() - pos < bytes.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (data[pos + i] != bytes[i]) return false;
  }
  return true;
}

// Claims the whole run of filler bytes from pos, however long.
std::optional<Decoded> Filler(ByteView data, std::size_t pos, int state) {
  std::size_t end = pos;
  while (end < data.size() && data[end] == kFiller) ++end;
  // A shorter run is not claimed. Example: 40 filler bytes are left to the decoder as unknown
  // bytes.
  if (end - pos < kMinimumFiller) return std::nullopt;
  Decoded decoded = FixedCommand("filler", "wake-up run", end - pos, state);
  decoded.command.params.push_back(Param{"count", static_cast<std::int64_t>(end - pos),
                                         std::to_string(end - pos) + " bytes of 0x11"});
  // Only the first 16 bytes are kept for display; the count parameter gives the full length.
  decoded.shownBytes = 16;
  return decoded;
}

// "@EJL" and the rest of its line.
std::optional<Decoded> EjlLine(ByteView data, std::size_t pos, int state) {
  // The line runs through its newline, and the newline is included in its size.
  if (!StartsWith(data, pos, "@EJL")) return std::nullopt;
  const std::size_t end = FindByte(data, pos, data.size() - pos, '\n');
  Decoded decoded = FixedCommand("@EJL", "EJL command", (end < data.size() ? end + 1 : data.size()) - pos, state);
  // A result of data.size() is taken as no newline: the line then takes the rest of the data, with
  // one byte reported missing.
  if (end == data.size()) decoded.missing = 1;
  // The value is the text after the four characters of @EJL, up to but not including the newline.
  const ByteView rest = data.subspan(pos + 4, (end < data.size() ? end : data.size()) - pos - 4);
  const std::string text{Trimmed(ShowableText(rest))};
  Param param;
  param.name = "value";
  param.value = text;
  param.text = "value \"" + text + "\"";
  decoded.command.params.push_back(std::move(param));
  return decoded;
}

// ESC ( letter, a 16-bit length, the parameters.
std::optional<Decoded> EscParen(ByteView data, std::size_t pos, const DecodeContext& context) {
  const std::size_t left = data.size() - pos;
  // ESC, the bracket and the letter must all be present before the name can be looked up.
  if (left < 3 || data[pos + 1] != '(') return std::nullopt;
  const std::string name = std::string("ESC ( ") + static_cast<char>(data[pos + 2]);
  if (!HasCommand(kEscCommands, name)) return std::nullopt;
  // Until the length is read, the command takes all the bytes left, so a cut-off command covers
  // the rest of the data.
  Decoded decoded = FixedCommand("", "", left, context.state);
  decoded.command.command = name;
  if (left < 5) {
    // Example: ESC ( U at the very end leaves 3 bytes, so the 2 length bytes are reported missing.
    decoded.missing = 5 - left;
    return decoded;
  }
  // The length is read low byte first: bytes 05 00 give 5.
  const std::size_t count = data[pos + 3] | static_cast<std::size_t>(data[pos + 4]) << 8;
  // The parameters are clipped to the bytes present. When fewer bytes are present than the length,
  // the shortfall is reported, and the bytes are read without the table's layout.
  const ByteView params = data.subspan(pos + 5, count <= left - 5 ? count : left - 5);
  if (params.size() < count) {
    decoded.missing = count - params.size();
    ReadGenericBinaryParams(params, decoded.command);
    return decoded;
  }
  // Only a complete command gets its real size of 5 plus the length.
  decoded.size = 5 + count;
  // When ReadBinaryCommand returns false, the command keeps its full size but never enters remote
  // mode.
  if (!ReadBinaryCommand(kEscCommands, params, context.model, decoded.command)) return decoded;
  // The first parameter byte is the zero of kRemoteMode, so the mode text starts at the second
  // byte. The empty check keeps subspan in range.
  if (name == "ESC ( R" && ShowableText(params.subspan(params.empty() ? 0 : 1)) == "REMOTE1") {
    decoded.stateAfter = kRemote;
  }
  return decoded;
}

class Epson final : public CommandLanguage {
 public:
  const char* Name() const override { return "epson"; }
  const char* Title() const override { return "Epson EJL and remote commands"; }

  // Tries the forms in a fixed order: filler, the packet-mode exit, an EJL line, then the ESC
  // forms. The two-letter remote commands come last. The decoder calls this only with pos inside
  // the data, so data[pos] is in range.
  std::optional<Decoded> DecodeAt(ByteView data, std::size_t pos, const DecodeContext& context) const override {
    const std::size_t left = data.size() - pos;
    const std::uint8_t first = data[pos];
    if (first == kFiller) return Filler(data, pos, context.state);
    if (StartsWithBytes(data, pos, kExitPacketMode)) {
      return FixedCommand("00 00 00 ESC 01", "exit packet mode", sizeof kExitPacketMode, kOutside);
    }
    if (first == '@') return EjlLine(data, pos, context.state);
    if (first == kEsc) {
      // Checked before ESC @, ESC U and ESC ( , so this sequence always leaves remote mode.
      if (StartsWithBytes(data, pos, kExitRemoteMode)) {
        return FixedCommand("ESC 00 00 00", "leave remote mode", sizeof kExitRemoteMode, kOutside);
      }
      if (left >= 2 && data[pos + 1] == '@') return FixedCommand("ESC @", "initialise", 2, context.state);
      if (left >= 2 && data[pos + 1] == 'U') {
        // ESC U takes one parameter byte; when that byte is missing, the command covers only the
        // two bytes left.
        Decoded decoded = FixedCommand("ESC U", "print direction", left < 3 ? left : 3, context.state);
        if (left < 3) {
          decoded.missing = 1;
        } else {
          ReadBinaryParams(kDirection, data.subspan(pos + 2, 1), decoded.command);
        }
        return decoded;
      }
      return EscParen(data, pos, context);
    }
    // Outside remote mode, bytes that match none of the forms above are left unclaimed.
    if (context.state == kRemote) return DecodeCountedCommand(kRemoteCommands, data, pos, context, 2);
    return std::nullopt;
  }
};

}  // namespace

// One shared instance, built on first use.
const CommandLanguage& EpsonLanguage() {
  static const Epson language;
  return language;
}

}  // namespace kvx::decode
