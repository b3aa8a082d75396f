/*
 * Supplies UUIDs from a config script instead of a real generator. ScopedUuidSource installs such
 * a source for the length of a scope and puts back the one it replaced.
 */
#include "SimUuidSource.h"

#include <kvxspooldata/services/StringServices.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace kvxspool {
namespace {

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in either case.
std::optional<kvx::Uuid> ParseUuid(const std::string& text) {
  if (text.size() != 36) return std::nullopt;
  std::string digits;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Positions 8, 13, 18 and 23 must be dashes and no other position may be one, which leaves 32
    // hex digits for 16 bytes.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (text[i] == '-')) return std::nullopt;
    if (!dash) digits += text[i];
  }
  std::vector<std::uint8_t> bytes;
  if (!HexStringAToBin(CStringA(digits), bytes) || bytes.size() != 16) return std::nullopt;
  kvx::Uuid uuid{};
  std::copy(bytes.begin(), bytes.end(), uuid.begin());
  return uuid;
}

std::string CheckUuidAnswer(const Json& value) {
  // null is allowed so that a script can make a call fail.
  if (value.is_null() || (value.is_string() && ParseUuid(value.get<std::string>()))) return std::string();
  return "expected a UUID as \"xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx\", or null for a failing UUID service";
}

}  // namespace

SimUuidSource::SimUuidSource(const Json& script, const std::string& where, const VirtualClock* clock)
    : script_(script, where, CheckUuidAnswer, clock) {}

kvx::Uuid SimUuidSource::NextSequential() {
  kvx::Uuid uuid{};
  TryNextSequential(uuid);
  return uuid;
}

bool SimUuidSource::TryNextSequential(kvx::Uuid& uuid) {
  // A null fallback makes a timeline before its first entry fail in the same way as a null answer.
  const Json answer = script_.Next(Json());
  if (!answer.is_string()) return false;
  const std::optional<kvx::Uuid> parsed = ParseUuid(answer.get<std::string>());
  if (!parsed) return false;
  uuid = *parsed;
  return true;
}

ScopedUuidSource::ScopedUuidSource(std::shared_ptr<kvx::IUuidSource> source) {
  // A null source installs nothing, and the current source stays in place.
  if (!source) return;
  previous_ = kvx::SetUuidSource(std::move(source));
  installed_ = true;
}

ScopedUuidSource::~ScopedUuidSource() {
  // Restores only what the constructor replaced.
  if (installed_) kvx::SetUuidSource(previous_);
}

}  // namespace kvxspool
