/*
 * Turns a command's parameter bytes or comma-separated text fields into named Param entries,
 * following ParamSpec layouts taken from CommandSpec tables. FindBinarySpec and FindTextSpec
 * choose a table entry by name and by count plus a key byte or a first-field test, preferring an
 * entry whose model matches; ReadBinaryCommand joins that choice to ReadBinaryParams. The readers
 * walk the layout with a cursor: fixed-size kinds advance by their size, while text, payload, rows
 * and open byte runs take the rest. Bytes or fields that no layout entry reaches become generic
 * p1, p2 and so on. Problems are recorded as notes through AddNote while the readers still fill in
 * what they can.
 */
#include "ParamLayout.h"

#include "TextBytes.h"
#include "TextCommands.h"

#include <charconv>
#include <cstdio>

namespace kvx::decode {

namespace {

// Zero-padded uppercase hex with at least `digits` digits: (5, 2) gives "0x05" and (720, 4) gives
// "0x02D0". Negative values go through unsigned long long, so -1 prints sixteen F digits.
std::string HexNumber(std::int64_t value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// The first entry with the value wins. An empty list or no match gives nullptr, which callers read
// as "no meaning".
const char* MeaningOf(std::span<const ValueName> names, std::int64_t value) {
  for (const ValueName& name : names) {
    if (name.value == value) return name.meaning;
  }
  return nullptr;
}

// A parameter whose value tells the printer to keep its own setting.
void AddOwnSetting(Command& command, const char* name, std::int64_t sent, int digits) {
  // Only name and text are set: sent 0xFF with digits 2 reads "name 0xFF = printer's own setting".
  Param param;
  param.name = name;
  param.text = param.name + " " + HexNumber(sent, digits) + " = printer's own setting";
  command.params.push_back(std::move(param));
}

// A number as the layout describes it. digits: how many hexadecimal digits
// the value has on the wire, for values shown in hexadecimal (codes and the
// "keep" value); 0 for numbers that are always shown in decimal.
void AddNumber(Command& command, const ParamSpec& spec, std::int64_t sent, int digits) {
  // The keep value is compared with the raw value before spec.add, and kNoKeep turns the check
  // off. Decimal fields show their keep value with two hex digits.
  if (spec.keep != kNoKeep && sent == spec.keep) {
    AddOwnSetting(command, spec.name, sent, digits > 0 ? digits : 2);
    return;
  }
  Param param;
  param.name = spec.name;
  // add shifts the value before the names are looked up, so both the meaning and the shown number
  // use the adjusted value: sent 3 with add -1 shows 2 and takes the meaning of 2.
  const std::int64_t value = sent + spec.add;
  param.value = value;
  const char* meaning = MeaningOf(spec.names, value);
  // Codes are shown in hexadecimal, quantities in decimal: a byte whose value
  // is one of its names, or that has names and no unit.
  const bool hex = digits > 0 && (meaning || (!spec.names.empty() && !spec.unit));
  param.text = param.name + " " + (hex ? HexNumber(value, digits) : std::to_string(value));
  // A named value is a code rather than a quantity: it has no unit.
  if (spec.unit && !meaning) param.text += std::string(" ") + spec.unit;
  if (meaning) param.text += std::string(" = ") + meaning;
  command.params.push_back(std::move(param));
}

void AddText(Command& command, const char* name, const std::string& text) {
  Param param;
  param.name = name;
  param.value = text;
  param.text = param.name + " \"" + text + "\"";
  command.params.push_back(std::move(param));
}

// Bytes as hexadecimal: all of them in the value, the first ones in the text.
void AddBytes(Command& command, const char* name, ByteView bytes) {
  Param param;
  param.name = name;
  param.value = SpacedHex(bytes, bytes.size());
  param.text = param.name + " " + SpacedHex(bytes);
  command.params.push_back(std::move(param));
}

// Reads count bytes little-endian, at most four for a 32-bit result: D0 02 gives 720. The caller
// checks that the bytes exist.
std::uint32_t Little(ByteView bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

// Bytes a parameter of this kind takes; 0 for the kinds that take the rest.
std::size_t FixedSize(const ParamSpec& spec) {
  switch (spec.kind) {
    case ParamKind::U8:
      return spec.sameByte ? 0 : 1;
    case ParamKind::Reserved:
    case ParamKind::Expect:
      return 1;
    case ParamKind::U16:
    case ParamKind::Switched:
    case ParamKind::SignMagnitude8:
      return 2;
    case ParamKind::SignMagnitude16:
      return 3;
    case ParamKind::U32:
    case ParamKind::S32:
      return 4;
    case ParamKind::Bytes:
      return static_cast<std::size_t>(spec.size);
    default:
      return 0;
  }
}

bool TakesRest(const ParamSpec& spec) {
  return spec.kind == ParamKind::Text || spec.kind == ParamKind::TerminatedText || spec.kind == ParamKind::Payload || spec.kind == ParamKind::Rows ||
         (spec.kind == ParamKind::Bytes && spec.size == 0);
}

// Sign byte 1 negates and 0 keeps the value, so 01 2C 01 reads -300. Any other sign gets a note
// and reads as positive. A keep value applies to the sign byte alone.
void ReadSignMagnitude(Command& command, const ParamSpec& spec, ByteView params, std::size_t at, std::size_t size) {
  const std::int64_t sign = params[at];
  const std::int64_t magnitude = Little(params, at + 1, size);
  if (spec.keep != kNoKeep && sign == spec.keep) {
    AddOwnSetting(command, spec.name, sign, 2);
    return;
  }
  if (sign != 0 && sign != 1) {
    AddNote(command, std::string(spec.name) + ": sign byte " + HexNumber(sign, 2) + " is neither 0 nor 1");
  }
  AddNumber(command, spec, sign == 1 ? -magnitude : magnitude, 0);
}

// In two bytes, FF first means the printer's own setting whatever the second byte holds. Otherwise
// the second byte is the value, so 00 0A reads 10, and a first byte other than 00 only adds a
// note.
void ReadSwitched(Command& command, const ParamSpec& spec, ByteView params, std::size_t at) {
  const std::uint8_t first = params[at];
  if (first == 0xFF) {
    AddOwnSetting(command, spec.name, first, 2);
    return;
  }
  if (first != 0) AddNote(command, std::string(spec.name) + ": switch byte " + HexNumber(first, 2) + " is neither 00 nor FF");
  AddNumber(command, spec, params[at + 1], 0);
}

// Each row is a tag, a length byte and that many bytes of text: 01 02 41 42 is one row with tag 01
// and two bytes. A row longer than what is left takes the rest with a note. A tag as the very last
// byte ends the rows with a note.
void ReadRows(Command& command, const ParamSpec& spec, ByteView rows) {
  std::size_t at = 0;
  while (at < rows.size()) {
    const std::uint8_t tag = rows[at];
    if (at + 1 >= rows.size()) {
      AddNote(command, "row " + HexNumber(tag, 2) + " has no length byte");
      return;
    }
    const std::size_t length = rows[at + 1];
    const std::size_t start = at + 2;
    std::size_t taken = length;
    if (start + length > rows.size()) {
      taken = rows.size() - start;
      AddNote(command, "row " + HexNumber(tag, 2) + " announces " + std::to_string(length) + " bytes, " +
                           std::to_string(taken) + " follow");
    }
    const char* name = MeaningOf(spec.names, tag);
    const std::string fallback = "row " + HexNumber(tag, 2);
    const std::string text = ShowableText(rows.subspan(start, taken));
    Param param;
    param.name = name ? name : fallback;
    param.value = text;
    param.text = param.name + " \"" + text + "\"";
    command.params.push_back(std::move(param));
    at = start + taken;
  }
}

}  // namespace

// Notes pile up in order, joined by "; ".
void AddNote(Command& command, const std::string& note) {
  if (!command.note.empty()) command.note += "; ";
  command.note += note;
}

// index counts from zero and the name from one, so the byte or field at index 4 is "p5".
std::string GenericName(std::size_t index) {
  std::string name = "p";
  name += std::to_string(index + 1);
  return name;
}

// Lowercase pairs joined by spaces; bytes past the limit become " ...", so ab 01 with limit 1
// gives "ab ...".
std::string SpacedHex(ByteView bytes, std::size_t limit) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  const std::size_t shown = bytes.size() < limit ? bytes.size() : limit;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i) text += ' ';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0xF];
  }
  if (shown < bytes.size()) text += " ...";
  return text;
}

namespace {

// A fitting entry whose model equals the given model returns at once. Otherwise the answer is the
// first fitting entry without a model, and entries for other models are never chosen. The result
// is nullptr when nothing fits.
template <typename Fits>
const CommandSpec* FindSpec(std::span<const CommandSpec> table, std::string_view name, std::string_view model,
                            const Fits& fits) {
  const CommandSpec* general = nullptr;
  for (const CommandSpec& spec : table) {
    if (name != spec.name || !fits(spec)) continue;
    if (spec.model) {
      if (model == spec.model) return &spec;
    } else if (!general) {
      general = &spec;
    }
  }
  return general;
}

}  // namespace

const CommandSpec* FindBinarySpec(std::span<const CommandSpec> table, std::string_view name, ByteView params,
                                  std::string_view model) {
  return FindSpec(table, name, model, [&](const CommandSpec& spec) {
    // A negative count accepts any length. A key needs the byte at keyIndex to exist and to equal
    // keyValue.
    if (spec.count >= 0 && static_cast<std::size_t>(spec.count) != params.size()) return false;
    if (spec.keyIndex >= 0) {
      const auto index = static_cast<std::size_t>(spec.keyIndex);
      if (index >= params.size() || params[index] != spec.keyValue) return false;
    }
    return true;
  });
}

const CommandSpec* FindTextSpec(std::span<const CommandSpec> table, std::string_view name,
                                const std::vector<std::string>& fields, std::string_view model) {
  return FindSpec(table, name, model, [&](const CommandSpec& spec) {
    if (spec.count >= 0 && static_cast<std::size_t>(spec.count) != fields.size()) return false;
    if (spec.firstEmpty >= 0) {
      // firstEmpty 1 needs an empty first field or no fields at all, and 0 needs a non-empty first
      // field; a negative value skips the test.
      const bool empty = fields.empty() || fields.front().empty();
      if (empty != (spec.firstEmpty == 1)) return false;
    }
    return true;
  });
}

bool HasCommand(std::span<const CommandSpec> table, std::string_view name) {
  for (const CommandSpec& spec : table) {
    if (name == spec.name) return true;
  }
  return false;
}

void ReadBinaryParams(std::span<const ParamSpec> layout, ByteView params, Command& command) {
  std::size_t at = 0;
  for (const ParamSpec& spec : layout) {
    // This entry is a second field packed into the byte just read, so it does not move the cursor:
    // mask 0x30 on byte 0x25 gives (0x25 & 0x30) >> 4 = 2. At the start there is no byte before
    // the cursor, and the entry is skipped.
    if (spec.kind == ParamKind::U8 && spec.sameByte) {
      if (at == 0) continue;
      std::uint8_t byte = params[at - 1];
      std::int64_t value = byte;
      if (spec.mask) value = (byte & spec.mask) >> __builtin_ctz(spec.mask);
      AddNumber(command, spec, value, 2);
      continue;
    }
    // The rest of the bytes go to this entry and the cursor moves to the end, so any later
    // fixed-size entry finds no bytes and gets a "no ..." note.
    if (TakesRest(spec)) {
      const ByteView rest = params.subspan(at);
      at = params.size();
      switch (spec.kind) {
        case ParamKind::Text:
          AddText(command, spec.name, ShowableText(rest));
          break;
        case ParamKind::TerminatedText:
          // One trailing zero is dropped; without it, the whole rest is shown and a note is added.
          if (!rest.empty() && rest.back() == 0) {
            AddText(command, spec.name, ShowableText(rest.first(rest.size() - 1)));
          } else {
            AddText(command, spec.name, ShowableText(rest));
            AddNote(command, std::string(spec.name) + ": no zero byte at its end");
          }
          break;
        case ParamKind::Payload: {
          Param param;
          param.name = spec.name;
          param.value = static_cast<std::int64_t>(rest.size());
          param.text = param.name + " " + std::to_string(rest.size()) + " bytes (not shown)";
          command.params.push_back(std::move(param));
          break;
        }
        case ParamKind::Rows:
          ReadRows(command, spec, rest);
          break;
        default:  // Bytes of any number
          AddBytes(command, spec.name, rest);
          break;
      }
      continue;
    }
    const std::size_t size = FixedSize(spec);
    // A short field is noted with what is left, e.g. "no length (3 of 4 bytes)", and ends the
    // layout. Moving the cursor to the end keeps those bytes from showing again as generic fields.
    if (at + size > params.size()) {
      AddNote(command, std::string("no ") + spec.name + " (" + std::to_string(params.size() - at) + " of " +
                           std::to_string(size) + " bytes)");
      at = params.size();
      break;
    }
    switch (spec.kind) {
      case ParamKind::U8: {
        std::int64_t value = params[at];
        if (spec.mask) value = (params[at] & spec.mask) >> __builtin_ctz(spec.mask);
        AddNumber(command, spec, value, 2);
        break;
      }
      case ParamKind::U16:
        // Four hex digits only when the field has names or a keep value; plain quantities stay
        // decimal.
        AddNumber(command, spec, Little(params, at, 2), spec.names.empty() && spec.keep == kNoKeep ? 0 : 4);
        break;
      case ParamKind::U32:
        AddNumber(command, spec, Little(params, at, 4), spec.keep == kNoKeep ? 0 : 8);
        break;
      case ParamKind::S32:
        // The four bytes are read as a signed value, so FF FF FF FF reads -1.
        AddNumber(command, spec, static_cast<std::int32_t>(Little(params, at, 4)), 0);
        break;
      case ParamKind::SignMagnitude8:
        ReadSignMagnitude(command, spec, params, at, 1);
        break;
      case ParamKind::SignMagnitude16:
        ReadSignMagnitude(command, spec, params, at, 2);
        break;
      case ParamKind::Switched:
        ReadSwitched(command, spec, params, at);
        break;
      case ParamKind::Expect:
        // The byte position in the note counts from 1.
        if (params[at] != spec.expect) {
          AddNote(command, "byte " + std::to_string(at + 1) + " is " + HexNumber(params[at], 2) + ", not " +
                               HexNumber(spec.expect, 2));
        }
        break;
      case ParamKind::Bytes:
        AddBytes(command, spec.name, params.subspan(at, size));
        break;
      // The byte is passed over without adding a parameter.
      default:  // Reserved
        break;
    }
    at += size;
  }
  // Bytes the layout does not cover become decimal generic parameters named by their offset.
  // AddNumber copies the name into the Param before the string is destroyed.
  for (; at < params.size(); ++at) {
    ParamSpec extra{.name = nullptr};
    const std::string name = GenericName(at);
    extra.name = name.c_str();
    AddNumber(command, extra, params[at], 0);
  }
}

// With no layout, every byte becomes p1, p2 and so on.
void ReadGenericBinaryParams(ByteView params, Command& command) { ReadBinaryParams({}, params, command); }

// Returns whether a layout was found. A table name with no fitting entry gets a title with the
// byte count; any other command gets an empty title.
bool ReadBinaryCommand(std::span<const CommandSpec> table, ByteView params, std::string_view model,
                       Command& command) {
  const CommandSpec* spec = FindBinarySpec(table, command.command, params, model);
  if (!spec) {
    // A known command with a count its table does not list, or another
    // command in the same syntax: its bytes as they are.
    command.known = false;
    command.title =
        HasCommand(table, command.command) ? "count " + std::to_string(params.size()) + " (a layout not known)" : "";
    ReadGenericBinaryParams(params, command);
    return false;
  }
  command.title = spec->title;
  ReadBinaryParams(spec->params, params, command);
  return true;
}

namespace {

// One text field by its layout entry. A field that should be a number and is
// not is shown as text, with a note unless it is a field the layout does not
// know (generic fields are numbers or words).
void ReadTextField(const ParamSpec& spec, const std::string& field, bool noteText, Command& command) {
  if (spec.kind == ParamKind::Word || spec.kind == ParamKind::Text) {
    AddText(command, spec.name, field);
    return;
  }
  // Numbers may stand in a field of fixed width ("%5.2f" pads with blanks).
  const std::string_view number = Trimmed(field);
  const char* first = number.data();
  const char* last = number.data() + number.size();
  if (spec.kind == ParamKind::Real) {
    double value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // A real shows its trimmed text as written: " 1.50" shows "1.50" with the value 1.5.
    if (error == std::errc() && end == last) {
      Param param;
      param.name = spec.name;
      param.value = value;
      param.text = param.name + " " + std::string(number) + (spec.unit ? std::string(" ") + spec.unit : std::string());
      command.params.push_back(std::move(param));
      return;
    }
  } else {
    std::int64_t value = 0;
    // from_chars does not accept a leading plus, so it is skipped here. A lone "+" or "12a" fails
    // and is shown as text.
    const char* digits = first != last && *first == '+' ? first + 1 : first;
    auto [end, error] = std::from_chars(digits, last, value);
    if (error == std::errc() && end == last && digits != last) {
      AddNumber(command, spec, value, 0);
      return;
    }
  }
  AddText(command, spec.name, field);
  if (noteText) AddNote(command, std::string(spec.name) + " \"" + field + "\" is not a number");
}

}  // namespace

// Layout entries take fields in order. When the fields run out, the remaining entries are dropped
// without a note. Reserved entries and empty fields still use up their field.
void ReadTextParams(std::span<const ParamSpec> layout, const std::vector<std::string>& fields, Command& command) {
  std::size_t at = 0;
  for (const ParamSpec& spec : layout) {
    if (at >= fields.size()) break;
    std::string field = fields[at++];
    if (spec.kind == ParamKind::Text) {
      // The rest of the text, commas and all.
      for (; at < fields.size(); ++at) field += "," + fields[at];
    }
    if (spec.kind == ParamKind::Reserved || field.empty()) continue;
    ReadTextField(spec, field, true, command);
  }
  for (; at < fields.size(); ++at) {
    if (fields[at].empty()) continue;
    const std::string name = GenericName(at);
    // Extra non-empty fields are read as integers named by their position, so the third field is
    // "p3". One that is not a number shows as text with no note.
    ReadTextField(ParamSpec{.name = name.c_str(), .kind = ParamKind::Int}, fields[at], false, command);
  }
}

// With no layout, every non-empty field becomes a generic p-field.
void ReadGenericTextParams(const std::vector<std::string>& fields, Command& command) {
  ReadTextParams({}, fields, command);
}

}  // namespace kvx::decode
