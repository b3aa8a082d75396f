// MS JPK records: two tag letters, a length byte and that many bytes of
// values, little-endian. "XA" answers the printer's handshake; "XI" carries
// an extra data block after its four bytes, to the end of the message.
#include "CommandLanguage.h"
#include "CountedCommands.h"

namespace kvx::decode {

namespace {

// Model string compared exactly with the decode context's model: when they are equal, FindSpec
// takes the XP entry that carries it, and otherwise the general XP entry.
constexpr const char* kSecondGeneration = "CStrObMSV2";

// A named value shows its code and its meaning, e.g. a direction of 1 reads "0x01 = bidirectional"
// in a field kind that passes hex digits to AddNumber.
constexpr ValueName kDirections[] = {{0, "unidirectional"}, {1, "bidirectional"}, {2, "SmartBidi"}};

// Sixteen raw bytes shown as hexadecimal. This is the same size as XA's count, so the whole record
// is this one parameter.
constexpr ParamSpec kResponse[] = {{.name = "response", .kind = ParamKind::Bytes, .size = 16}};
constexpr ParamSpec kJob[] = {
    {.name = "job id", .kind = ParamKind::U32},
    {.name = "length", .kind = ParamKind::U32},
};
constexpr ParamSpec kStampedJob[] = {
    {.name = "job id", .kind = ParamKind::U32},
    {.name = "length", .kind = ParamKind::U32},
    {.name = "time stamp", .kind = ParamKind::U32},
};
// The reserved byte only adds a note when it is not zero; the record still decodes.
constexpr ParamSpec kPrintParameters[] = {
    {.name = "mode"},
    {.name = "direction", .names = kDirections},
    {.name = "reserved", .kind = ParamKind::Expect, .expect = 0},
    {.name = "flag"},
};
constexpr ParamSpec kSecondPrintParameters[] = {
    {.name = "xp1"},
    {.name = "xp2"},
    {.name = "reserved", .kind = ParamKind::Expect, .expect = 0},
    {.name = "xp4"},
};
constexpr ParamSpec kResolution[] = {
    {.name = "resolution x", .kind = ParamKind::U16, .unit = "dpi"},
    {.name = "resolution y", .kind = ParamKind::U16, .unit = "dpi"},
};
constexpr ParamSpec kPassValue[] = {{.name = "pass value"}};
constexpr ParamSpec kPassGroups[] = {
    {.name = "groups"},
    {.name = "pass group 1"},
    {.name = "pass group 2"},
    {.name = "pass group 3"},
};
constexpr ParamSpec kJobName[] = {{.name = "job name", .kind = ParamKind::Text}};
constexpr ParamSpec kUuid[] = {{.name = "uuid", .kind = ParamKind::Text}};
constexpr ParamSpec kExtraWords[] = {
    {.name = "word 1", .kind = ParamKind::U16},
    {.name = "word 2", .kind = ParamKind::U16},
};

// A name may appear more than once. FindBinarySpec picks the entry whose count equals the record's
// length byte: XS with 8 bytes reads two words and with 12 reads three, and XG with 1 byte reads
// one value and with 4 reads four. For XP a model match wins over the general entry whatever their
// order.
constexpr CommandSpec kCommands[] = {
    {.name = "XA", .count = 16, .title = "handshake response", .params = kResponse},
    {.name = "XS", .count = 8, .title = "job", .params = kJob},
    {.name = "XS", .count = 12, .title = "job", .params = kStampedJob},
    {.name = "XP", .count = 4, .title = "print parameters", .params = kSecondPrintParameters,
     .model = kSecondGeneration},
    {.name = "XP", .count = 4, .title = "print parameters", .params = kPrintParameters},
    {.name = "XR", .count = 4, .title = "resolution", .params = kResolution},
    {.name = "XG", .count = 1, .title = "pass grouping", .params = kPassValue},
    {.name = "XG", .count = 4, .title = "pass grouping", .params = kPassGroups},
    {.name = "XJ", .title = "job name", .params = kJobName},
    {.name = "XU", .title = "job UUID", .params = kUuid},
    {.name = "XI", .count = 4, .title = "extra data", .params = kExtraWords},
};

class MsJpk final : public CommandLanguage {
 public:
  const char* Name() const override { return "ms-jpk"; }
  const char* Title() const override { return "MS JPK records"; }

  std::optional<Decoded> DecodeAt(ByteView data, std::size_t pos, const DecodeContext& context) const override {
    std::optional<Decoded> decoded = DecodeCountedCommand(kCommands, data, pos, context);
    // Only a complete XI with four value bytes gets the block; 7 is two tag letters, the length
    // byte and those four bytes. Every other result passes through unchanged.
    if (!decoded || decoded->command.command != "XI" || decoded->missing || decoded->size != 7) return decoded;
    // The extra block follows the two words without a length of its own.
    const std::size_t block = data.size() - pos - decoded->size;
    decoded->command.params.push_back(Param{"extra block", static_cast<std::int64_t>(block),
                                            "extra block " + std::to_string(block) + " bytes (not shown)"});
    // The hex dump stays on the seven record bytes while size spans the block, so the block is
    // consumed as part of this record.
    decoded->shownBytes = decoded->size;
    decoded->size += block;
    return decoded;
  }
};

}  // namespace

const CommandLanguage& MsJpkLanguage() {
  // Built once, on the first call; every call returns the same object.
  static const MsJpk language;
  return language;
}

}  // namespace kvx::decode
