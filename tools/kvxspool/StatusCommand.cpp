// kvxspool status URI: what the printer behind a sensor URI reports, as an
// operator wants it: ready or not and why, each input with its media and
// level, each supply with its level in percent, the alert texts.
#include "Command.h"
#include "FieldJson.h"

#include <SensorTarget.h>
#include <StatusSensorFactory.h>
#include <kvxspooldata/services/LogReporter.h>

#include <iostream>

namespace kvxspool {

namespace {

// Filled by the command-line parser before RunStatus reads it.
struct StatusOptions {
  std::string uri;
  std::string authFile;
  bool json = false;
};

// {"a", "b"} gives "a, b"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

// A level or capacity as the operator reads it.
std::string LevelText(int value) {
  // -1, -2 and -3 become words; every other value, including other negatives, is printed as a
  // number, so 42 gives "42".
  switch (value) {
    case -1: return "other";
    case -2: return "unknown";
    case -3: return "some remaining";
    default: return std::to_string(value);
  }
}

// printer_status is null when the printer did not answer, and a supply's percent is null when
// SupplyPercent is negative; the tables are empty defaults when they were not read.
Json StatusJson(const std::string& uri, const kvxsnmp::PrinterState& state, const kvxsnmp::PrinterTables& tables) {
  Json inputs = Json::array();
  for (const kvxsnmp::PrinterInput& input : tables.inputs) {
    inputs.push_back({{"index", input.index},
                      {"media", input.Media()},
                      {"level", input.level},
                      {"max", input.max},
                      {"unit", kvxsnmp::UnitName(input.unit)}});
  }
  Json supplies = Json::array();
  for (const kvxsnmp::PrinterSupply& supply : tables.supplies) {
    int percent = kvxsnmp::SupplyPercent(supply);
    supplies.push_back({{"description", supply.description},
                        {"level", supply.level},
                        {"max", supply.max},
                        {"percent", percent < 0 ? Json() : Json(percent)}});
  }
  return Json{{"uri", uri},
              {"ready", kvxsnmp::IsReady(state)},
              {"printer_status", state.answered ? Json(kvxsnmp::PrinterStatusName(state.printerStatus)) : Json()},
              {"errors", kvxsnmp::ErrorBitNames(state.errorBits)},
              {"inputs", inputs},
              {"supplies", supplies},
              {"alerts", tables.alerts}};
}

// The line after the URI lists the not-ready reasons joined by commas; a printer that did not
// answer gets only that line.
void PrintText(const std::string& uri, const kvxsnmp::PrinterState& state, const kvxsnmp::PrinterTables& tables) {
  if (kvxsnmp::IsReady(state)) {
    std::cout << uri << ": ready\n";
  } else {
    std::cout << uri << ": not ready: " << Joined(kvxsnmp::NotReadyReasons(state)) << '\n';
  }
  if (!state.answered) return;
  std::cout << "printer status: " << kvxsnmp::PrinterStatusName(state.printerStatus) << '\n';
  std::vector<std::string> errors = kvxsnmp::ErrorBitNames(state.errorBits);
  if (!errors.empty()) std::cout << "errors: " << Joined(errors) << '\n';
  for (const kvxsnmp::PrinterInput& input : tables.inputs) {
    // An empty media name is printed as "(no media name)"; level and max both go through
    // LevelText, as in "level 200 of 500".
    std::cout << "input " << input.index << ": " << (input.Media().empty() ? "(no media name)" : input.Media())
              << ", level " << LevelText(input.level) << " of " << LevelText(input.max) << ' '
              << kvxsnmp::UnitName(input.unit) << '\n';
  }
  for (const kvxsnmp::PrinterSupply& supply : tables.supplies) {
    int percent = kvxsnmp::SupplyPercent(supply);
    // Shows the percent when it is 0 or more, otherwise the raw level as words or a number.
    std::cout << "supply " << supply.index << ": " << supply.description << ", "
              << (percent >= 0 ? std::to_string(percent) + "%" : LevelText(supply.level)) << '\n';
  }
  for (const std::string& alert : tables.alerts) std::cout << "alert: " << alert << '\n';
}

// Builds the sensor, reads the state and, only when the printer answered, the tables; prints them
// as text or JSON; then returns the exit code.
int RunStatus(const StatusOptions& options) {
  kvxsnmp::SensorSettings settings;
  // Passes to stderr only messages at levels up to DebugLevels::Warning.
  settings.log = [](int level, const std::string& text) {
    if (level <= DebugLevels::Warning) std::cerr << "kvxspool: " << text << '\n';
  };
  std::unique_ptr<kvxsnmp::HostStatusSensor> sensor;
  try {
    sensor = kvxsnmp::MakeStatusSensor(options.uri, options.authFile, settings);
  } catch (const kvxsnmp::SensorConfigError& error) {
    FailUsage(error.what());
  }
  kvxsnmp::PrinterState state = sensor->State();
  kvxsnmp::PrinterTables tables;
  if (state.answered) tables = sensor->Tables();
  if (options.json) {
    // Indents by two spaces; invalid UTF-8 in printer texts is replaced instead of making dump
    // throw.
    std::cout << StatusJson(sensor->Name(), state, tables).dump(2, ' ', false, Json::error_handler_t::replace)
              << '\n';
  } else {
    PrintText(sensor->Name(), state, tables);
  }
  // A printer that does not answer (or stops answering half-way) is a
  // failure of the command; one that answers "not ready" is not.
  if (!state.answered) return kExitJobError;
  // The output above has already been printed by this point; the exit code and this message report
  // the failed table read.
  if (!tables.answered) {
    std::cerr << "kvxspool: " << sensor->Name() << ": the tables could not be read: " << tables.failure << '\n';
    return kExitJobError;
  }
  return kExitOk;
}

}  // namespace

// The options live in a shared_ptr captured by the callback, so they outlive this function and the
// parser fills them before RunStatus runs.
CommandSetup AddStatusCommand(CLI::App& app) {
  auto options = std::make_shared<StatusOptions>();
  CLI::App* command = app.add_subcommand(
      "status", "Show what a printer reports over SNMP: ready or not and why, media, supplies, alerts");
  command->add_option("URI", options->uri, "snmp://[COMMUNITY@]HOST[:PORT] (SNMPv2c, community public, port 161)")
      ->required();
  command->add_option("--sensor-auth", options->authFile,
                      "A file with the community or the SNMPv3 user, protocols and passwords (never on the command "
                      "line; see docs/kvxspool.md)");
  command->add_flag("--json", options->json, "Print one JSON object");
  return {command, [options] { return RunStatus(*options); }};
}

}  // namespace kvxspool
