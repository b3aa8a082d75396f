// The scripted answers of one call of the virtual printer. A script is
//   - a single value: the answer to every call;
//   - an array: the answers to the first, second, ... call; after the last
//     entry the last answer repeats;
//   - {"timeline": [{"from_ms": T, "value": V}, ...]}: the answer by the
//     printer's virtual time, the entry with the latest from_ms not after now
//     (before the first entry, the call's default).
#pragma once

#include "FieldJson.h"
#include "VirtualClock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kvxspool {

class SimScript {
 public:
  // Checks one answer; returns an empty string when it fits, else the fault.
  using Check = std::function<std::string(const Json& value)>;

  SimScript() = default;
  // Throws ToolError (bad usage) naming the config file and where for a
  // script of the wrong shape or an answer that Check refuses.
  SimScript(const Json& script, const std::string& where, const Check& check, const VirtualClock* clock);

  bool Configured() const { return configured_; }
  // The next answer, or fallback when the script gives none.
  Json Next(const Json& fallback);

 private:
  bool configured_ = false;
  std::vector<Json> answers_;
  std::vector<std::pair<std::uint64_t, Json>> timeline_;
  std::size_t calls_ = 0;
  const VirtualClock* clock_ = nullptr;
};

// Checks for the usual answer kinds.
std::string CheckInteger(const Json& value);
std::string CheckNumber(const Json& value);
std::string CheckString(const Json& value);
std::string CheckHex(const Json& value);

}  // namespace kvxspool
