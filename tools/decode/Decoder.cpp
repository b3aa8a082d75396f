/*
 * Walks the bytes from offset 0 and asks Recognise for a command at each position. A found command
 * is emitted by Emit, and the position jumps past it. Otherwise the byte joins a pending run of
 * unknown bytes, which FlushUnknown turns into one entry when a command follows or the data ends.
 * Each language keeps an int state in states_, which is passed to its DecodeAt and replaced by the
 * stateAfter of each of its commands. current_ is the language tried first, and it changes
 * whenever another language's known command is found.
 */
#include "Decoder.h"

#include <map>
#include <optional>
#include <utility>

namespace kvx::decode {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

class Session {
 public:
  Session(ByteView data, const DecodeRequest& request)
      : data_(data), request_(request), current_(request.language ? request.language : request.preferred) {
    // When recognising, a preferred language that cannot be recognised is dropped, so recognition
    // starts with no current language and adopts the first one whose known command it meets.
    if (!request.language && current_ && !current_->Recognisable()) current_ = nullptr;
  }

  std::vector<Command> Run() {
    std::size_t pos = 0;
    while (pos < data_.size()) {
      std::optional<std::pair<const CommandLanguage*, Decoded>> found = Recognise(pos);
      if (found) {
        // Try guarantees a size of at least 1 within the data, so the position always advances and
        // the loop ends.
        pos += Emit(found->first, std::move(found->second), pos);
        continue;
      }
      // With raster data expected, the first byte no language claims starts the raster, and
      // decoding stops there.
      if (request_.rasterFollows) {
        FlushUnknown(pos);
        EmitRaster(pos);
        return std::move(out_);
      }
      // Only the first unknown byte opens the run; later ones extend it. Example: unknown bytes at
      // 10 to 12 and a command at 13 give one entry at offset 10 of size 3.
      if (unknownStart_ == kNone) unknownStart_ = pos;
      ++pos;
    }
    FlushUnknown(data_.size());
    // Example: a 4096-byte head of 10000 bytes ends with an entry at offset 4096 of size 5904. A
    // totalSize of 0 adds nothing.
    if (request_.totalSize > data_.size()) {
      Command rest;
      rest.offset = data_.size();
      rest.size = request_.totalSize - data_.size();
      rest.known = false;
      rest.note = std::to_string(rest.size) + " more bytes not decoded";
      out_.push_back(std::move(rest));
    }
    return std::move(out_);
  }

 private:
  // operator[] inserts 0 for a language not seen before, so every language starts in state 0.
  int& State(const CommandLanguage* language) { return states_[language]; }

  std::optional<Decoded> Try(const CommandLanguage* language, std::size_t pos) {
    DecodeContext context{State(language), request_.model};
    std::optional<Decoded> decoded = language->DecodeAt(data_, pos, context);
    // A command covers at least one byte and no byte beyond the data.
    if (decoded && (decoded->size == 0 || decoded->size > data_.size() - pos)) return std::nullopt;
    return decoded;
  }

  // The command at pos: of the given language; or, when recognising, a
  // known command of the current language, else a known command of another
  // language, else a command in the current language's syntax.
  std::optional<std::pair<const CommandLanguage*, Decoded>> Recognise(std::size_t pos) {
    if (request_.language) {
      if (std::optional<Decoded> decoded = Try(request_.language, pos)) {
        return std::make_pair(request_.language, std::move(*decoded));
      }
      return std::nullopt;
    }
    std::optional<Decoded> own;
    if (current_) {
      own = Try(current_, pos);
      // A known command of the current language wins, so recognition stays with one language until
      // another's known command appears.
      if (own && own->command.known) return std::make_pair(current_, std::move(*own));
    }
    for (const CommandLanguage* language : AllLanguages()) {
      if (language == current_ || !language->Recognisable()) continue;
      std::optional<Decoded> decoded = Try(language, pos);
      if (decoded && decoded->command.known) {
        // The new language becomes the first one tried and the one named on later unknown runs.
        current_ = language;
        return std::make_pair(language, std::move(*decoded));
      }
    }
    // A command the current language can parse but does not know is kept only when no other
    // language knows these bytes.
    if (own) return std::make_pair(current_, std::move(*own));
    return std::nullopt;
  }

  std::size_t Emit(const CommandLanguage* language, Decoded decoded, std::size_t pos) {
    // Closes any pending unknown run first, so entries stay in offset order.
    FlushUnknown(pos);
    State(language) = decoded.stateAfter;
    Command command = std::move(decoded.command);
    command.offset = pos;
    command.size = decoded.size;
    command.language = language->Name();
    // Example: shownBytes 16 on a 200-byte command shows 16 bytes; 0 shows all of it.
    const std::size_t shown =
        decoded.shownBytes && decoded.shownBytes < decoded.size ? decoded.shownBytes : decoded.size;
    command.bytes.assign(data_.begin() + static_cast<std::ptrdiff_t>(pos),
                         data_.begin() + static_cast<std::ptrdiff_t>(pos + shown));
    if (decoded.missing) {
      const bool head = request_.totalSize > data_.size();
      AddNote(command, (head ? "the decoded head ends inside it: " : "truncated: ") +
                           std::to_string(decoded.missing) + " more bytes needed");
    }
    out_.push_back(std::move(command));
    return decoded.size;
  }

  void EmitRaster(std::size_t pos) {
    const std::size_t total = request_.totalSize > data_.size() ? request_.totalSize : data_.size();
    Command raster;
    raster.offset = pos;
    raster.size = total - pos;
    raster.language = current_ ? current_->Name() : "";
    raster.command = "raster";
    raster.title = "raster data";
    raster.params.push_back(
        Param{"size", static_cast<std::int64_t>(raster.size), std::to_string(raster.size) + " bytes (not shown)"});
    out_.push_back(std::move(raster));
  }

  void FlushUnknown(std::size_t end) {
    if (unknownStart_ == kNone) return;
    Command run;
    run.offset = unknownStart_;
    run.size = end - unknownStart_;
    run.language = current_ ? current_->Name() : "";
    run.known = false;
    // Example: a 100-byte run keeps its first 64 bytes, and its note names both counts.
    const std::size_t shown = run.size < kShownRunBytes ? run.size : kShownRunBytes;
    run.bytes.assign(data_.begin() + static_cast<std::ptrdiff_t>(unknownStart_),
                     data_.begin() + static_cast<std::ptrdiff_t>(unknownStart_ + shown));
    run.note = shown == run.size ? "not understood"
                                 : std::to_string(run.size) + " bytes not understood; the first " +
                                       std::to_string(shown) + " shown";
    out_.push_back(std::move(run));
    unknownStart_ = kNone;
  }

  ByteView data_;
  const DecodeRequest& request_;
  const CommandLanguage* current_;
  std::map<const CommandLanguage*, int> states_;
  std::vector<Command> out_;
  std::size_t unknownStart_ = kNone;
};

}  // namespace

std::vector<Command> Decode(ByteView data, const DecodeRequest& request) { return Session(data, request).Run(); }

}  // namespace kvx::decode
