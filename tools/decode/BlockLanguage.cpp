// A maker's parameter block, written to the port as it is: its layout
// belongs to the maker's driver, so it is shown whole as one block.
#include "CommandLanguage.h"

namespace kvx::decode {

namespace {

class Block final : public CommandLanguage {
 public:
  const char* Name() const override { return "block"; }
  const char* Title() const override { return "maker's parameter blocks"; }
  // Any bytes would do as a block: never taken for one unless asked.
  bool Recognisable() const override { return false; }

  std::optional<Decoded> DecodeAt(ByteView data, std::size_t pos, const DecodeContext& context) const override {
    Decoded decoded;
    decoded.stateAfter = context.state;
    decoded.size = data.size() - pos;
    decoded.command.command = "block";
    decoded.command.title = "parameter block in the maker's layout";
    decoded.command.params.push_back(Param{"size", static_cast<std::int64_t>(decoded.size),
                                           std::to_string(decoded.size) + " bytes"});
    return decoded;
  }
};

}  // namespace

const CommandLanguage& BlockLanguage() {
  static const Block language;
  return language;
}

}  // namespace kvx::decode
