// Reading a virtual printer's transcript (kvxspool print --transcript) in
// the end-to-end tests.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kvxtest {

// The "call" of every entry, in order.
inline std::vector<std::string> TranscriptCalls(const nlohmann::json& transcript) {
  std::vector<std::string> calls;
  for (const nlohmann::json& entry : transcript) calls.push_back(entry["call"]);
  return calls;
}

// The entries of one call, in order.
inline std::vector<nlohmann::json> TranscriptEntries(const nlohmann::json& transcript, const std::string& call) {
  std::vector<nlohmann::json> entries;
  for (const nlohmann::json& entry : transcript) {
    if (entry["call"] == call) entries.push_back(entry);
  }
  return entries;
}

}  // namespace kvxtest
