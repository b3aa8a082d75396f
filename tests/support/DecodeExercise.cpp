/*
 * Runs the decoder the way the fuzz target does and checks its entries, and also builds seed
 * inputs for it. ExerciseDecode reads three header bytes (language choice, flags, model) and
 * decodes the rest. It then checks that the entries tile the input from offset 0 without gaps.
 * Each entry may show only input bytes it covers, and must serialise to JSON and print a line.
 * DecodeSeeds creates every registered stream-object class, takes the raw printer data each makes,
 * and encodes it with DecodeInput. Each class gives one seed in its own language and one in
 * recognition, which LanguageIndex maps to the index just past AllLanguages().
 */
#include "support/DecodeExercise.h"

#include "support/RecordExercise.h"

#include <ClassLanguages.h>
#include <DecodeOutput.h>
#include <Decoder.h>

#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <memory>

namespace kvx::hardening {

namespace {

using decode::Command;

// Builds the failure text from the entry's offset and command name, e.g. offset 12 with reason
// "covers no bytes" gives "entry at offset 12 (<command>): covers no bytes".
std::string Problem(const Command& command, const std::string& what) {
  return "entry at offset " + std::to_string(command.offset) + " (" + command.command + "): " + what;
}

// The raw data an object makes, or nothing when it cannot make any.
std::string RawData(CStrOb& object) {
  // Any exception while generating or reading yields an empty string, which DecodeSeeds skips. The
  // copy is trimmed to the count ReadBytes actually returned.
  try {
    CReadByteStream* stream = nullptr;
    object.GetReadByteStream(stream);
    if (!stream || stream->GetSize() == 0) return std::string();
    std::string bytes(stream->GetSize(), '\0');
    const unsigned got = stream->ReadBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
    bytes.resize(got);
    return bytes;
  } catch (...) {
    return std::string();
  }
}

// An unknown or null language maps to languages.size(), the index that ExerciseDecode turns into a
// null language, i.e. recognition.
std::uint8_t LanguageIndex(const decode::CommandLanguage* language) {
  const auto languages = decode::AllLanguages();
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i] == language) return static_cast<std::uint8_t>(i);
  }
  return static_cast<std::uint8_t>(languages.size());
}

}  // namespace

// The three header bytes come in the order ExerciseDecode reads them, each cast to char, followed
// by the payload.
std::string DecodeInput(std::uint8_t language, std::uint8_t flags, std::uint8_t model, const std::string& bytes) {
  std::string input{static_cast<char>(language), static_cast<char>(flags), static_cast<char>(model)};
  return input + bytes;
}

std::string ExerciseDecode(const std::uint8_t* data, std::size_t size) {
  const auto languages = decode::AllLanguages();
  // Inputs shorter than three bytes read missing header bytes as 0 and decode an empty payload;
  // with size 2, header is 2 and bytes is empty.
  const std::size_t header = size < 3 ? size : 3;
  const std::uint8_t pick = size > 0 ? data[0] : 0;
  const std::uint8_t flags = size > 1 ? data[1] : 0;
  const std::uint8_t model = size > 2 ? data[2] : 0;
  const decode::ByteView bytes(data + header, size - header);

  decode::DecodeRequest request;
  // The modulus has one slot more than there are languages, and that slot selects recognition;
  // with 4 languages, pick 9 gives 9 % 5 = 4, a null language.
  const std::size_t choice = pick % (languages.size() + 1);
  request.language = choice < languages.size() ? languages[choice] : nullptr;
  request.rasterFollows = (flags & 1) != 0;
  // Bit 1 declares the bytes to be the head of data 4096 bytes longer, so the entries must then
  // cover that larger total.
  if (flags & 2) request.totalSize = bytes.size() + 4096;
  const auto& classes = StreamObjectClasses();
  // Model 1 picks the first class and larger values wrap modulo the class count; 0 leaves the
  // request without a model.
  if (model != 0 && !classes.empty()) request.model = classes[(model - 1u) % classes.size()]->m_lpszClassName;

  const std::vector<Command> commands = decode::Decode(bytes, request);
  const std::size_t total = request.totalSize ? request.totalSize : bytes.size();
  std::size_t next = 0;
  for (const Command& command : commands) {
    // Entries must follow each other without gap or overlap, starting at 0.
    if (command.offset != next) return Problem(command, "expected offset " + std::to_string(next));
    if (command.size == 0) return Problem(command, "covers no bytes");
    if (command.bytes.size() > command.size) return Problem(command, "shows more bytes than it covers");
    // Past the end of the input, which can only happen when totalSize is larger, an entry may show
    // no bytes at all.
    if (command.offset < bytes.size()) {
      if (command.bytes.size() > bytes.size() - command.offset) return Problem(command, "shows bytes past the end");
      for (std::size_t i = 0; i < command.bytes.size(); ++i) {
        if (command.bytes[i] != bytes[command.offset + i]) return Problem(command, "shows other bytes than the input");
      }
    } else if (!command.bytes.empty()) {
      return Problem(command, "shows bytes past the end");
    }
    // An entry with no command name stands for bytes the decoder did not understand, so it may not
    // be marked known.
    if (command.command.empty() && command.known) return Problem(command, "a run not understood counts as known");
    next = command.offset + command.size;
    // Texts must be valid UTF-8: dumping them strictly throws otherwise.
    try {
      (void)decode::CommandToJson(command).dump();
    } catch (const std::exception& error) {
      return Problem(command, std::string("JSON: ") + error.what());
    }
    if (decode::CommandLine(command).empty()) return Problem(command, "no line");
  }
  // For example, 10 input bytes with flag bit 1 must be covered up to 4106.
  if (next != total) return "the entries cover " + std::to_string(next) + " of " + std::to_string(total) + " bytes";
  return std::string();
}

std::vector<NamedInput> DecodeSeeds() {
  std::vector<NamedInput> seeds;
  const auto& classes = StreamObjectClasses();
  const std::uint8_t recognise = static_cast<std::uint8_t>(decode::AllLanguages().size());
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const std::string name = classes[i]->m_lpszClassName;
    const std::uint8_t language = LanguageIndex(decode::LanguageOfClass(name));
    // model is i + 1 because ExerciseDecode subtracts one before indexing, so each seed names its
    // own class as printer model.
    const auto model = static_cast<std::uint8_t>((i + 1) % 256);
    for (const bool filled : {false, true}) {
      std::unique_ptr<CStrOb> object(static_cast<CStrOb*>(classes[i]->CreateObject()));
      if (filled) FillFields(*object);
      const std::string raw = RawData(*object);
      if (raw.empty()) continue;
      const std::string suffix = filled ? "-filled" : "-default";
      seeds.push_back({name + suffix, DecodeInput(language, 0, model, raw)});
      // The recognised variant uses the language index one past the list, flag bit 0 and no model.
      seeds.push_back({name + suffix + "-recognised", DecodeInput(recognise, 1, 0, raw)});
    }
  }
  return seeds;
}

}  // namespace kvx::hardening
