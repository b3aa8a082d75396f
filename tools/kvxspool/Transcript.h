// The record of a print to the virtual printer: every call on the port, the
// status sensor, the prompt and the clock, in order, and the result of each
// dialogue. Written as a JSON array with one object per call and line; the
// shapes are listed in docs/kvxspool.md and are a contract for scripts.
#pragma once

#include "FieldJson.h"

#include <functional>
#include <string>
#include <vector>

namespace kvxspool {

class Transcript {
 public:
  void Add(Json entry) {
    if (listener_) listener_(entry);
    entries_.push_back(std::move(entry));
  }
  // Sees every entry as it is added (a log that shows the calls live).
  void SetListener(std::function<void(const Json&)> listener) { listener_ = std::move(listener); }
  const std::vector<Json>& Entries() const { return entries_; }

  // Throws ToolError (job error) when the file cannot be written.
  void Save(const std::string& path) const;

 private:
  std::vector<Json> entries_;
  std::function<void(const Json&)> listener_;
};

}  // namespace kvxspool
