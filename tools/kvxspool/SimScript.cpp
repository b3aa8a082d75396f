/*
 * Turns one script from the config into answers and hands them out one per call. The constructor
 * decides between the timeline, array and single-value forms and runs the caller's Check on every
 * answer. Next then picks an answer by virtual time for a timeline, or by call count otherwise.
 */
#include "SimScript.h"

#include "Command.h"
#include "Hex.h"

#include <climits>

namespace kvxspool {

SimScript::SimScript(const Json& script, const std::string& where, const Check& check, const VirtualClock* clock)
    : configured_(true), clock_(clock) {
  // Puts the exact place of the entry in front of any fault that Check returns, such as
  // ".timeline[1].value: expected an integer" after where.
  auto checked = [&](const Json& value, const std::string& at) {
    std::string fault = check(value);
    if (!fault.empty()) FailUsage(at + ": " + fault);
    return value;
  };
  // Only an object whose single key is "timeline" takes this form; any other object, even one with
  // "timeline" and more keys, falls through to the single-value case and goes to Check.
  if (script.is_object() && script.size() == 1 && script.contains("timeline")) {
    const Json& timeline = script["timeline"];
    if (!timeline.is_array() || timeline.empty()) FailUsage(where + ".timeline: expected a non-empty array");
    std::uint64_t last = 0;
    for (std::size_t i = 0; i < timeline.size(); ++i) {
      std::string at = where + ".timeline[" + std::to_string(i) + "]";
      const Json& entry = timeline[i];
      if (!entry.is_object() || entry.size() != 2 || !entry.contains("from_ms") || !entry.contains("value") ||
          !entry["from_ms"].is_number_unsigned()) {
        FailUsage(at + ": expected {\"from_ms\": T, \"value\": V} with T a whole number of milliseconds");
      }
      std::uint64_t from = entry["from_ms"].get<std::uint64_t>();
      // Strictly increasing times let Next keep the last entry that has started; the first entry
      // may start at 0.
      if (i > 0 && from <= last) FailUsage(at + ".from_ms: the times must increase");
      last = from;
      timeline_.emplace_back(from, checked(entry["value"], at + ".value"));
    }
    return;
  }
  if (script.is_array()) {
    if (script.empty()) FailUsage(where + ": expected at least one answer");
    for (std::size_t i = 0; i < script.size(); ++i) {
      answers_.push_back(checked(script[i], where + "[" + std::to_string(i) + "]"));
    }
    return;
  }
  answers_.push_back(checked(script, where));
}

Json SimScript::Next(const Json& fallback) {
  if (!configured_) return fallback;
  if (!timeline_.empty()) {
    std::uint64_t now = clock_ ? clock_->NowMillisecondsConst() : 0;
    const Json* answer = &fallback;
    // With entries at 0 and 500 ms, now = 300 gives the first value and now = 500 the second; if
    // the first entry starts at 100, now = 50 gives fallback. A null clock counts as time 0, and
    // timeline answers do not advance calls_.
    for (const auto& [from, value] : timeline_) {
      if (from <= now) answer = &value;
    }
    return *answer;
  }
  // answers_ is not empty here, as the constructor refuses an empty array; with two answers, calls
  // 0, 1, 2 and 3 get indexes 0, 1, 1 and 1.
  std::size_t index = std::min(calls_, answers_.size() - 1);
  ++calls_;
  return answers_[index];
}

std::string CheckInteger(const Json& value) {
  // Every integer answer is handed on as an int.
  if (!value.is_number_integer()) return "expected an integer";
  // A JSON integer may not fit an int, so both the unsigned and the signed forms are
  // range-checked; 2147483648, for example, is refused.
  const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                               : value.get<std::int64_t>() >= INT_MIN &&
                                                     value.get<std::int64_t>() <= INT_MAX;
  return fits ? std::string() : "expected an integer from -2147483648 to 2147483647";
}

std::string CheckNumber(const Json& value) { return value.is_number() ? std::string() : "expected a number"; }

std::string CheckString(const Json& value) { return value.is_string() ? std::string() : "expected a string"; }

std::string CheckHex(const Json& value) {
  if (!value.is_string() || !FromHex(value.get<std::string>())) return "expected hexadecimal bytes as a string";
  return std::string();
}

}  // namespace kvxspool
