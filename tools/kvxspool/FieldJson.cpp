/*
 * Converts stream-object field values to JSON and back. FieldValueToJson picks the JSON shape from
 * the alternative the value variant holds, and falls back to a {"hex": ...} object for StringA
 * text that is not printable UTF-8 and for raw byte vectors. FieldValueFromJson goes the other
 * way: it switches on the declared field type and hands hex and point-list parsing to two local
 * helpers, which report failure through *error. IsPrintableUtf8 chooses between the text and hex
 * forms, and ToHex and FromHex do the byte encoding.
 */
#include "FieldJson.h"

#include "Hex.h"

#include <cmath>
#include <limits>

namespace kvxspool {

// Checks one character at a time. ASCII bytes are tested against the control set directly. A lead
// byte gives the number of continuation bytes, so 0xE2 (1110xxxx) needs two, and each of those
// must match 10xxxxxx. Lead bytes 0xC0, 0xC1 and anything above 0xF4 are refused.
bool IsPrintableUtf8(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return false;
      ++i;
      continue;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || c == 0xC0 || c == 0xC1 || c > 0xF4) return false;
    // Refuses a sequence cut off by the end of the string: with size 3 and a two-byte lead at i =
    // 2, 2 + 1 >= 3 fails.
    if (i + static_cast<std::size_t>(extra) >= bytes.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// The shape follows the variant alternative actually held, not field.type, except that StringA
// text is tested for printability. Anything that is not an integer, double, string or point lists
// is taken to be the byte vector; std::get throws bad_variant_access if it is not.
Json FieldValueToJson(const kvx::FieldValue& field) {
  if (const auto* number = std::get_if<std::int64_t>(&field.value)) return *number;
  if (const auto* real = std::get_if<double>(&field.value)) return *real;
  if (const auto* text = std::get_if<std::string>(&field.value)) {
    // Only StringA may hold arbitrary bytes, so only StringA falls back to hex; StringW text is
    // written as it is.
    if (field.type == kvx::FieldType::StringA && !IsPrintableUtf8(*text)) return Json{{"hex", ToHex(*text)}};
    return *text;
  }
  if (const auto* lists = std::get_if<kvx::PointLists>(&field.value)) {
    Json polylines = Json::array();
    for (const std::vector<kvx::PointValue>& points : *lists) {
      Json line = Json::array();
      for (const kvx::PointValue& point : points) line.push_back(Json::array({point.x, point.y}));
      polylines.push_back(std::move(line));
    }
    return polylines;
  }
  const auto& bytes = std::get<std::vector<std::uint8_t>>(field.value);
  return Json{{"hex", ToHex(bytes)}};
}

namespace {

// Accepts exactly {"hex": string}, with no other keys. A bare string counts as hex only when
// textAllowed is false, because for StringA a bare string is literal text, which the caller has
// already taken.
std::optional<std::vector<std::uint8_t>> BytesFromJson(const Json& json, bool textAllowed, std::string* error) {
  const Json* hex = nullptr;
  if (json.is_object() && json.size() == 1 && json.contains("hex") && json["hex"].is_string()) {
    hex = &json["hex"];
  } else if (json.is_string() && !textAllowed) {
    hex = &json;
  }
  if (!hex) {
    *error = textAllowed ? "expected a string or {\"hex\": \"...\"}" : "expected {\"hex\": \"...\"} or a hex string";
    return std::nullopt;
  }
  auto bytes = FromHex(hex->get<std::string>());
  if (!bytes) *error = "not hexadecimal bytes";
  return bytes;
}

// Checks every level, and the first mismatch stops parsing with the same message. An empty outer
// array gives an empty list, and an empty inner line gives an empty polyline. Integer and
// fractional numbers are both read as double.
std::optional<kvx::PointLists> PointListsFromJson(const Json& json, std::string* error) {
  const char* expected = "expected point lists: [[[x, y], ...], ...]";
  if (!json.is_array()) {
    *error = expected;
    return std::nullopt;
  }
  kvx::PointLists lists;
  for (const Json& line : json) {
    if (!line.is_array()) {
      *error = expected;
      return std::nullopt;
    }
    // The polyline is added before its points are read, so each point is pushed straight into it.
    std::vector<kvx::PointValue>& points = lists.emplace_back();
    for (const Json& point : line) {
      if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
        *error = expected;
        return std::nullopt;
      }
      points.push_back({point[0].get<double>(), point[1].get<double>()});
    }
  }
  return lists;
}

}  // namespace

// Name and type are set before the switch, so each successful case only has to fill in value.
std::optional<kvx::FieldValue> FieldValueFromJson(const std::string& name, kvx::FieldType type, const Json& json,
                                                  std::string* error) {
  kvx::FieldValue field;
  field.name = name;
  field.type = type;
  switch (type) {
    case kvx::FieldType::Byte:
    case kvx::FieldType::Int:
    case kvx::FieldType::UInt:
      // Booleans become 1 or 0.
      if (json.is_boolean()) {
        field.value = std::int64_t{json.get<bool>() ? 1 : 0};
      } else if (json.is_number_integer()) {
        // An unsigned JSON integer above INT64_MAX, for example 2^63, cannot be read as int64_t,
        // so it is refused. Negative numbers are signed and pass straight through.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
          *error = "number out of range";
          return std::nullopt;
        }
        field.value = json.get<std::int64_t>();
      } else {
        *error = "expected an integer";
        return std::nullopt;
      }
      return field;
    case kvx::FieldType::Double:
      if (!json.is_number()) {
        *error = "expected a number";
        return std::nullopt;
      }
      // Integers are accepted here too and converted to double.
      field.value = json.get<double>();
      return field;
    case kvx::FieldType::StringW:
      if (!json.is_string()) {
        *error = "expected a string";
        return std::nullopt;
      }
      field.value = json.get<std::string>();
      return field;
    // A plain string is kept as its UTF-8 bytes. Otherwise only the {"hex": ...} object form is
    // accepted, and its bytes become the string's bytes.
    case kvx::FieldType::StringA: {
      if (json.is_string()) {
        field.value = json.get<std::string>();
        return field;
      }
      auto bytes = BytesFromJson(json, true, error);
      if (!bytes) return std::nullopt;
      field.value = std::string(bytes->begin(), bytes->end());
      return field;
    }
    case kvx::FieldType::Block:
    // Both types take the hex object or a bare hex string.
    case kvx::FieldType::HexBytes: {
      auto bytes = BytesFromJson(json, false, error);
      if (!bytes) return std::nullopt;
      field.value = std::move(*bytes);
      return field;
    }
    case kvx::FieldType::PointLists: {
      auto lists = PointListsFromJson(json, error);
      if (!lists) return std::nullopt;
      field.value = std::move(*lists);
      return field;
    }
  }
  *error = "unknown field type";
  // Reached only for a type value outside the enumerators handled in the switch.
  return std::nullopt;
}

}  // namespace kvxspool
