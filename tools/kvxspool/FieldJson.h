// Stream-object fields as JSON, both ways: how "objects --json" shows a field
// and how a job description gives one.
//
//   Byte, Int, UInt   a JSON integer
//   Double            a JSON number
//   StringW           a JSON string
//   StringA           a JSON string when its bytes are printable UTF-8,
//                     else {"hex": "..."}; both forms are accepted
//   Block, HexBytes   {"hex": "..."}; a plain hex string is accepted too
//   PointLists        [[[x, y], ...], ...]: lists of points, each two numbers
#pragma once

#include <kvxspooldata/spooldata/Record.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kvxspool {

using Json = nlohmann::ordered_json;

Json FieldValueToJson(const kvx::FieldValue& field);

// The field value of the given type that json gives, or nothing with the
// reason in *error.
std::optional<kvx::FieldValue> FieldValueFromJson(const std::string& name, kvx::FieldType type, const Json& json,
                                                  std::string* error);

// True for UTF-8 text without control characters other than tab and line
// breaks.
bool IsPrintableUtf8(const std::string& bytes);

}  // namespace kvxspool
