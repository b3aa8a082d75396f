/*
 * Reads the service's JSON config and checks it strictly. Unknown keys, wrong types, empty strings
 * and out-of-range numbers fail as usage errors that name the file and the JSON path, such as
 * printers[2].retry.max_ms. ConfigReader carries the config's own folder, so relative state,
 * folder and port paths resolve against it and not the working directory. Load checks the top
 * level, then each printer in order, and keeps the struct defaults for any key left out.
 */
#include "ServeConfig.h"

#include "Command.h"
#include "FieldJson.h"
#include "PortUri.h"
#include "SensorUri.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace kvxspool {

namespace {

namespace fs = std::filesystem;

class ConfigReader {
 public:
  explicit ConfigReader(std::string path) : path_(std::move(path)) {
    // For config "etc/serve.json" read from /srv, the base is /srv/etc, fixed at construction.
    base_ = fs::absolute(fs::path(path_)).parent_path();
  }

  [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
    FailUsage(path_ + ": " + where + ": " + why);
  }

  void OnlyKeys(const Json& object, const std::string& where, const std::set<std::string>& known) const {
    if (!object.is_object()) Fail(where, "expected an object");
    for (const auto& item : object.items()) {
      if (!known.count(item.key())) Fail(where, "unknown key \"" + item.key() + "\"");
    }
  }

  std::string String(const Json& object, const std::string& key, const std::string& where, bool required) const {
    auto found = object.find(key);
    if (found == object.end()) {
      if (required) Fail(where, "missing \"" + key + "\"");
      return std::string();
    }
    // An empty string is a fault, not an absence, so an optional key must be left out rather than
    // set to "".
    if (!found->is_string() || found->get<std::string>().empty()) Fail(where + "." + key, "expected a non-empty string");
    std::string text = found->get<std::string>();
    if (text.find('\0') != std::string::npos) Fail(where + "." + key, "contains a NUL character");
    return text;
  }

  int Integer(const Json& object, const std::string& key, const std::string& where, int fallback, int low,
              int high) const {
    auto found = object.find(key);
    if (found == object.end()) return fallback;
    // The range is checked as long long before narrowing to int, so an integer such as 10000000000
    // fails instead of wrapping.
    if (!found->is_number_integer() || found->get<long long>() < low || found->get<long long>() > high) {
      Fail(where + "." + key, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return found->get<int>();
  }

  // An absolute text replaces the base under path concatenation; lexically_normal folds "a/../b"
  // to "b" without touching the disk.
  std::string Path(const std::string& text) const { return (base_ / fs::path(text)).lexically_normal().string(); }

  // A port URI whose file or config path is made absolute.
  std::string Port(const std::string& uri, const std::string& where) const {
    PortUri parsed;
    try {
      parsed = PortUri::Parse(uri);
    } catch (const ToolError& error) {
      Fail(where, error.what());
    }
    switch (parsed.kind) {
      case PortUri::Kind::File: return "file:" + Path(parsed.path);
      case PortUri::Kind::Sim: return "sim:" + Path(parsed.path);
      // A socket address has no path to resolve and is kept as written.
      case PortUri::Kind::Tcp: return uri;
    }
    return uri;
  }

 private:
  std::string path_;
  fs::path base_;
};

bool IsPrinterName(const std::string& name) {
  // A name must be 1 to 64 ASCII letters, digits, '-', '_' or '.': "lab-1" passes, while "lab 1"
  // or an empty name fails.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

const char* PromptPolicyName(PromptPolicy policy) {
  switch (policy) {
    case PromptPolicy::Ask: return "ask";
    case PromptPolicy::Ok: return "ok";
    case PromptPolicy::Cancel: return "cancel";
  }
  return "ask";
}

ServeConfig ServeConfig::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) FailUsage(path + ": cannot read the config");
  std::stringstream text;
  text << in.rdbuf();
  Json root;
  try {
    root = Json::parse(text.str());
  } catch (const Json::parse_error& error) {
    FailUsage(path + ": not valid JSON: " + error.what());
  }
  ConfigReader reader(path);
  // Only "state" and "printers" may appear at the top level; "state" is required and resolved like
  // the other paths.
  reader.OnlyKeys(root, "the top level", {"state", "printers"});
  ServeConfig config;
  config.path = path;
  config.state = reader.Path(reader.String(root, "state", "the top level", true));

  auto printers = root.find("printers");
  if (printers == root.end() || !printers->is_array() || printers->empty()) {
    reader.Fail("printers", "expected an array of at least one printer");
  }
  std::set<std::string> names;
  std::set<std::string> folders;
  for (std::size_t index = 0; index < printers->size(); ++index) {
    const Json& entry = (*printers)[index];
    const std::string where = "printers[" + std::to_string(index) + "]";
    reader.OnlyKeys(entry, where, {"name", "folder", "port", "sensor", "prompts", "interrupted", "retry"});
    PrinterConfig printer;
    printer.name = reader.String(entry, "name", where, true);
    if (!IsPrinterName(printer.name)) {
      reader.Fail(where + ".name", "use 1 to 64 letters, digits, '-', '_' or '.'");
    }
    if (!names.insert(printer.name).second) reader.Fail(where + ".name", "a second printer named " + printer.name);
    // Folders are compared after resolving and normalizing, so "in" and "./in" in two entries
    // count as the same folder.
    printer.folder = reader.Path(reader.String(entry, "folder", where, true));
    // A folder shared by two printers would print each of its jobs twice.
    if (!folders.insert(printer.folder).second) {
      reader.Fail(where + ".folder", printer.folder + " is already the folder of another printer");
    }
    // file: and sim: paths become absolute, so they stay valid whatever the working directory of
    // the process that later opens them.
    printer.port = reader.Port(reader.String(entry, "port", where, true), where + ".port");
    printer.sensor = reader.String(entry, "sensor", where, false);
    if (!printer.sensor.empty()) {
      try {
        // The URI is only checked here: no sensor is made and no printer is contacted. Its usage
        // error is raised again under this entry's path.
        CheckSensorUri(printer.sensor);
      } catch (const ToolError& error) {
        reader.Fail(where + ".sensor", error.what());
      }
    }
    std::string prompts = reader.String(entry, "prompts", where, false);
    // Leaving the key out, or writing "ask", keeps Ask; "interrupted" below works the same way
    // with "hold".
    if (prompts == "ok") {
      printer.prompts = PromptPolicy::Ok;
    } else if (prompts == "cancel") {
      printer.prompts = PromptPolicy::Cancel;
    } else if (!prompts.empty() && prompts != "ask") {
      reader.Fail(where + ".prompts", "expected \"ask\", \"ok\" or \"cancel\"");
    }
    std::string interrupted = reader.String(entry, "interrupted", where, false);
    if (interrupted == "restart") {
      printer.interrupted = InterruptedPolicy::Restart;
    } else if (!interrupted.empty() && interrupted != "hold") {
      reader.Fail(where + ".interrupted", "expected \"hold\" or \"restart\"");
    }
    auto retry = entry.find("retry");
    if (retry != entry.end()) {
      const std::string retryWhere = where + ".retry";
      reader.OnlyKeys(*retry, retryWhere, {"attempts", "first_ms", "max_ms"});
      // A retry field left out keeps its RetryPolicy default (3 attempts, 500 ms, 5000 ms);
      // attempts may be 0, and delays run from 1 ms to one hour.
      printer.retry.attempts = reader.Integer(*retry, "attempts", retryWhere, printer.retry.attempts, 0, 100);
      printer.retry.firstMs = reader.Integer(*retry, "first_ms", retryWhere, printer.retry.firstMs, 1, 3600000);
      printer.retry.maxMs = reader.Integer(*retry, "max_ms", retryWhere, printer.retry.maxMs, 1, 3600000);
      // This runs after all three are read, so it also catches max_ms 200 set alone against the
      // default first_ms of 500.
      if (printer.retry.maxMs < printer.retry.firstMs) {
        reader.Fail(retryWhere + ".max_ms", "is shorter than first_ms");
      }
    }
    config.printers.push_back(std::move(printer));
  }
  return config;
}

// Exact, case-sensitive match; the pointer points into printers and holds only while that vector
// is unchanged.
const PrinterConfig* ServeConfig::Find(const std::string& name) const {
  for (const PrinterConfig& printer : printers) {
    if (printer.name == name) return &printer;
  }
  return nullptr;
}

}  // namespace kvxspool
