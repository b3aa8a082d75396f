// Reading the listing of "kvxspool settings --json" in the tool's tests.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace kvxtest {

// The control with id on one page of the listing; throws when there is none.
inline const nlohmann::json& SettingsControl(const nlohmann::json& page, int id) {
  for (const nlohmann::json& control : page["controls"]) {
    if (control["id"] == id) return control;
  }
  throw std::runtime_error("no control " + std::to_string(id));
}

}  // namespace kvxtest
