/*
 * Builds the whole virtual printer from one JSON config file: the file is read and parsed, its
 * top-level keys are checked against a fixed set, and each part is then made from its own key.
 * Every fault ends in FailUsage with the file name in front. All parts share the printer's
 * transcript and clock, and the port is made before the sensor so the sensor can be handed to it.
 */
#include "SimPrinter.h"

#include "Command.h"
#include "ToolPrompt.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kvxspool {

SimPrinter::SimPrinter(const std::string& configPath) {
  std::ifstream in(configPath);
  if (!in) FailUsage(configPath + ": " + std::strerror(errno));
  Json config;
  try {
    config = Json::parse(in);
  } catch (const Json::parse_error& error) {
    FailUsage(configPath + ": not valid JSON: " + error.what());
  }
  if (!config.is_object()) FailUsage(configPath + ": expected a JSON object");
  // Any key outside these seven stops the run before anything is built, so a misspelt key is never
  // silently ignored.
  for (const auto& item : config.items()) {
    const std::string& key = item.key();
    if (key != "port" && key != "sensor" && key != "prompts" && key != "virtual_time_limit_ms" &&
        key != "abort_at_ms" && key != "unix_time" && key != "uuids") {
      FailUsage(configPath + ": " + key + ": unknown key");
    }
  }
  // A missing "port" is passed on as a null Json.
  port_ = std::make_unique<SimPort>(configPath, config.contains("port") ? config["port"] : Json(),
                                    configPath + ": port", transcript_, clock_.get());
  if (config.contains("sensor")) {
    sensor_ = SimStatusSensor::Make(config["sensor"], configPath + ": sensor", transcript_, clock_.get());
    port_->SetSensor(sensor_->Interface());
  }
  if (config.contains("prompts")) {
    prompts_ = SimScript(config["prompts"], configPath + ": prompts", CheckPromptAnswer, clock_.get());
  }
  if (config.contains("virtual_time_limit_ms")) {
    const Json& limit = config["virtual_time_limit_ms"];
    // is_number_unsigned refuses negatives and fractions, and zero is refused as well, so the
    // default of 3600000 ms (one hour) is only ever replaced by a positive limit.
    if (!limit.is_number_unsigned() || limit.get<std::uint64_t>() == 0) {
      FailUsage(configPath + ": virtual_time_limit_ms: expected a positive whole number");
    }
    timeLimitMs_ = limit.get<std::uint64_t>();
  }
  if (config.contains("abort_at_ms")) {
    const Json& at = config["abort_at_ms"];
    if (!at.is_number_unsigned()) FailUsage(configPath + ": abort_at_ms: expected a whole number of milliseconds");
    abortAtMs_ = at.get<std::uint64_t>();
  }
  if (config.contains("unix_time")) {
    const Json& start = config["unix_time"];
    // Unlike the two millisecond keys, this accepts a negative start, read as a signed integer.
    if (!start.is_number_integer()) FailUsage(configPath + ": unix_time: expected a whole number of seconds");
    clock_->SetUnixTimeStart(start.get<std::int64_t>());
  }
  if (config.contains("uuids")) {
    uuids_ = std::make_shared<SimUuidSource>(config["uuids"], configPath + ": uuids", clock_.get());
  }
}

}  // namespace kvxspool
