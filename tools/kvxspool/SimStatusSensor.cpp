/*
 * Builds the virtual status sensor from the config's "sensor" object and answers each sensor call
 * from it. Make picks the status-monitor class, and SensorAnswers checks every call key against
 * the SensorCalls table and that class, keeping one SimScript per call. The template layers
 * SimSensorOf and SimUnilibSensorOf implement the calls on top of the chosen host class. Each call
 * takes the script's next value, completed from the table's default, converts it to the host
 * types, fills any output arguments and adds one transcript entry.
 */
#include "SimStatusSensor.h"

#include "Command.h"
#include "SensorEntries.h"

#include <climits>
#include <initializer_list>
#include <map>
#include <utility>

namespace kvxspool {

namespace {

// The status-monitor classes the virtual sensor can be.
enum class SensorClass { Plain, Unilib, Jaguar, Latex };

// Pairs a name that the config may give in "class" with the SensorClass it selects.
struct SensorClassName {
  const char* name;
  SensorClass value;
};

// Make points at the third entry as the default when "class" is absent, so the order of this table
// matters.
constexpr SensorClassName kSensorClasses[] = {
    {"IStatusSensor", SensorClass::Plain},
    {"CStatusSensorImpUnilibBase", SensorClass::Unilib},
    {"CStatusSensorImpHPJaguar", SensorClass::Jaguar},
    {"CStatusSensorImpHPLatex", SensorClass::Latex},
};

// The class that declares a call.
enum class Declared { Sensor, Unilib, Jaguar, Latex };

// Every class has the IStatusSensor calls, SensorClass::Jaguar also has the Unilib ones, and
// SensorClass::Plain has no others; so, for example, a "GetMediaName" script is refused for a
// SensorClass::Latex sensor.
bool Has(SensorClass sensorClass, Declared declared) {
  switch (declared) {
    case Declared::Sensor: return true;
    case Declared::Unilib: return sensorClass == SensorClass::Unilib || sensorClass == SensorClass::Jaguar;
    case Declared::Jaguar: return sensorClass == SensorClass::Jaguar;
    case Declared::Latex: return sensorClass == SensorClass::Latex;
  }
  return false;
}

// The kinds of value in an answer object.
enum class Kind { Int, String, Strings, Ints, InputDevice, InputDevices };

struct AnswerKey {
  const char* name;
  Kind kind;
};

// Declared ahead because CheckList, CheckObject and CheckInputDevice call back into CheckKind for
// nested values.
std::string CheckKind(const Json& value, Kind kind);

// Stops at the first bad entry and puts its index in front: ["a", 3] with Kind::String gives "[1]:
// expected a string".
std::string CheckList(const Json& value, Kind entryKind) {
  if (!value.is_array()) return "expected an array";
  for (std::size_t i = 0; i < value.size(); ++i) {
    std::string fault = CheckKind(value[i], entryKind);
    if (!fault.empty()) return "[" + std::to_string(i) + "]: " + fault;
  }
  return std::string();
}

// An answer object: only the keys given, each of its kind.
std::string CheckObject(const Json& value, const std::vector<AnswerKey>& keys) {
  if (!value.is_object()) return "expected an object";
  for (const auto& item : value.items()) {
    // A linear search over the few allowed keys; a key that is not among them ends the check at
    // once.
    const AnswerKey* key = nullptr;
    for (const AnswerKey& known : keys) {
      if (item.key() == known.name) key = &known;
    }
    if (!key) return item.key() + ": unknown key";
    std::string fault = CheckKind(item.value(), key->kind);
    // An index fault joins without a colon, so "channels" with "[0]: expected a string" reads
    // "channels[0]: expected a string", while the others read like "flags: expected an array".
    // Keys that are left out pass here, and Completed fills them in later.
    if (!fault.empty()) return item.key() + (fault[0] == '[' ? "" : ": ") + fault;
  }
  return std::string();
}

std::string CheckInputDevice(const Json& value) {
  // "name" is required before the key check, because CheckObject alone would accept an object
  // without it; "status" may be left out, and GetMediaSourceTable then adds no status entries for
  // that device.
  if (!value.is_object() || !value.contains("name")) return "expected {\"name\": \"...\", \"status\": [...]}";
  return CheckObject(value, {{"name", Kind::String}, {"status", Kind::Strings}});
}

std::string CheckKind(const Json& value, Kind kind) {
  switch (kind) {
    case Kind::Int: return CheckInteger(value);
    case Kind::String: return CheckString(value);
    case Kind::Strings: return CheckList(value, Kind::String);
    case Kind::Ints: return CheckList(value, Kind::Int);
    case Kind::InputDevice: return CheckInputDevice(value);
    case Kind::InputDevices: return CheckList(value, Kind::InputDevice);
  }
  return std::string();
}

// The keys are copied into a vector that the lambda holds, because the array behind an
// initializer_list lives only until the end of the call, while the check is kept in the static
// table.
SimScript::Check ObjectCheck(std::initializer_list<AnswerKey> keys) {
  return [expected = std::vector<AnswerKey>(keys)](const Json& value) { return CheckObject(value, expected); };
}

// One sensor call that the config can script: its name as a config key, the class that declares
// it, and the Check its answers must pass.
struct SensorCall {
  const char* name;
  Declared declared;
  Json fallback;  // the answer when the config gives none: a ready printer on which every check passes
  SimScript::Check check;
};

// Built once, on first use, and never changed afterwards.
const std::vector<SensorCall>& SensorCalls() {
  static const std::vector<SensorCall> calls = {
      {"GetRemainingMediaLength", Declared::Sensor, INT_MAX, CheckInteger},
      {"GetLoadedMediaId", Declared::Sensor, "", CheckString},
      {"GetLoadedTransferPaperType", Declared::Sensor, "", CheckString},
      {"GetLoadedTransferPaperId", Declared::Sensor, "", CheckString},
      {"GetLoadedTransferPaperName", Declared::Sensor, "", CheckString},
      {"IsPrinterReady", Declared::Sensor, 1, CheckInteger},
      {"GetJobState", Declared::Sensor, 0, CheckInteger},
      {"GetPrinterState", Declared::Sensor, 0, CheckInteger},
      {"AreHeatersReady", Declared::Sensor, 1, CheckInteger},
      {"IsMediaNearEnd", Declared::Sensor, 0, CheckInteger},
      {"IsInkCollectorPresent", Declared::Sensor, 1, CheckInteger},
      {"CheckInkForJob", Declared::Sensor, Json{{"result", 1}, {"channels", Json::array()}, {"flags", Json::array()}},
       ObjectCheck({{"result", Kind::Int}, {"channels", Kind::Strings}, {"flags", Kind::Ints}})},
      {"GetInkSystemInfo", Declared::Unilib, Json{{"result", 1}, {"value1", ""}, {"value2", ""}},
       ObjectCheck({{"result", Kind::Int}, {"value1", Kind::String}, {"value2", Kind::String}})},
      {"GetMediaName", Declared::Unilib, "", CheckString},
      {"CheckMediaAndPrintModeExist", Declared::Jaguar,
       Json{{"media_exists", 1}, {"print_mode_exists", 1}, {"not_ready", 0}},
       ObjectCheck({{"media_exists", Kind::Int}, {"print_mode_exists", Kind::Int}, {"not_ready", Kind::Int}})},
      {"GetMediaSourceTable", Declared::Jaguar, Json{{"input_devices", Json::array()}},
       ObjectCheck({{"input_devices", Kind::InputDevices}})},
      {"CheckJobMediaAndPrintMode", Declared::Latex,
       Json{{"result", 1}, {"media_exists", 1}, {"print_mode_exists", 1}, {"flag", 0}},
       ObjectCheck({{"result", Kind::Int}, {"media_exists", Kind::Int}, {"print_mode_exists", Kind::Int},
                    {"flag", Kind::Int}})},
  };
  return calls;
}

// Searches by exact name and returns null for a name not in the table, which SensorAnswers turns
// into a usage fault.
const SensorCall* FindCall(const std::string& name) {
  for (const SensorCall& call : SensorCalls()) {
    if (name == call.name) return &call;
  }
  return nullptr;
}

// An answer object with the keys the config left out taken from the default
// answer.
Json Completed(const Json& answer, const Json& fallback) {
  // A scalar default means a scalar answer, and that answer is returned as it is.
  if (!fallback.is_object()) return answer;
  Json complete = fallback;
  // Each key the config gave overrides the default, so the CheckInkForJob answer {"result": 0}
  // becomes {"result": 0, "channels": [], "flags": []}, and the callers can read every key without
  // checking for it.
  for (const auto& item : answer.items()) complete[item.key()] = item.value();
  return complete;
}

// These convert between the host's wide strings and UTF-8 for transcript entries; Wide needs a
// JSON string, which the calls' Checks ensure.
std::string Utf8(const CStringW& text) { return kvx::WideToUtf8(text.view()); }
CStringW Wide(const Json& text) { return CStringW(kvx::Utf8ToWide(text.get<std::string>())); }

// The config's answers, and the transcript they are recorded in.
class SensorAnswers {
 public:
  // Builds one SimScript per call key, skipping "class" because Make reads it. A key not in
  // SensorCalls, or one the chosen class lacks, fails with the key named, so no script is silently
  // left unused.
  SensorAnswers(const Json& sensor, const std::string& where, Transcript& transcript, const VirtualClock* clock,
                SensorClass sensorClass, const char* className)
      : transcript_(transcript) {
    for (const auto& item : sensor.items()) {
      if (item.key() == "class") continue;
      const SensorCall* call = FindCall(item.key());
      if (!call) FailUsage(where + "." + item.key() + ": not a status sensor call with an answer");
      if (!Has(sensorClass, call->declared)) {
        FailUsage(where + "." + item.key() + ": not a call of " + className + " (sensor.class)");
      }
      scripts_.emplace(item.key(), SimScript(item.value(), where + "." + item.key(), call->check, clock));
    }
  }

  // call must be a name from SensorCalls, since its entry is used without a null check.
  Json Answer(const char* call) {
    const SensorCall* known = FindCall(call);
    auto script = scripts_.find(call);
    // A call with no script returns the default and touches no SimScript.
    if (script == scripts_.end()) return known->fallback;
    // The default is also handed to Next, so a timeline that has not started yet answers with it
    // too.
    return Completed(script->second.Next(known->fallback), known->fallback);
  }

  void Record(Json entry) { transcript_.Add(std::move(entry)); }

 private:
  Transcript& transcript_;
  std::map<std::string, SimScript> scripts_;
};

// The members of IStatusSensor on top of Base.
template <class Base>
class SimSensorOf : public Base, public SimStatusSensor {
 public:
  // Takes over the checked answers; the transcript they refer to must outlive the sensor.
  explicit SimSensorOf(SensorAnswers answers) : answers_(std::move(answers)) {}

  IStatusSensor* Interface() override { return this; }

  int GetRemainingMediaLength() override { return IntegerCall("GetRemainingMediaLength"); }
  // index is recorded but does not choose the answer: every index gets the next value of the one
  // "GetLoadedMediaId" script.
  CStringW GetLoadedMediaId(int index) override {
    std::string result = answers_.Answer("GetLoadedMediaId").template get<std::string>();
    answers_.Record(Json{{"call", "GetLoadedMediaId"}, {"index", index}, {"result", result}});
    return CStringW(kvx::Utf8ToWide(result));
  }
  CStringW GetLoadedTransferPaperType() override { return StringCall("GetLoadedTransferPaperType"); }
  CStringW GetLoadedTransferPaperId() override { return StringCall("GetLoadedTransferPaperId"); }
  CStringW GetLoadedTransferPaperName() override { return StringCall("GetLoadedTransferPaperName"); }
  int IsPrinterReady() override { return IntegerCall("IsPrinterReady"); }
  int GetJobState() override { return IntegerCall("GetJobState"); }
  int GetPrinterState() override { return IntegerCall("GetPrinterState"); }
  int AreHeatersReady() override { return IntegerCall("AreHeatersReady"); }
  int IsMediaNearEnd() override { return IntegerCall("IsMediaNearEnd"); }
  // This is only recorded; a setter has no script and no answer.
  void SetJobParameter(int value) override { answers_.Record(Json{{"call", "SetJobParameter"}, {"value", value}}); }
  int IsInkCollectorPresent() override { return IntegerCall("IsInkCollectorPresent"); }

  int CheckInkForJob(const CStringW& text1, const CStringW& text2, int value, double amount1, double amount2,
                     double amount3, double amount4, std::vector<CStringW>& channels,
                     std::vector<int>& flags) override {
    Json answer = answers_.Answer("CheckInkForJob");
    // channels is cleared and flags is replaced, so whatever the caller passed in does not remain
    // in the output.
    channels.clear();
    for (const Json& channel : answer["channels"]) channels.push_back(Wide(channel));
    flags = answer["flags"].template get<std::vector<int>>();
    // The call's Check keeps "result" within int range, so get<int> loses nothing; the same holds
    // for every integer read in this file.
    int result = answer["result"].template get<int>();
    answers_.Record(
        CheckInkForJobEntry(text1, text2, value, amount1, amount2, amount3, amount4, channels, flags, result));
    return result;
  }

  void SetJobInfo(const CStringW& text1, const CStringW& text2, const CStringW& text3) override {
    answers_.Record(SetJobInfoEntry(text1, text2, text3));
  }

 protected:
  // Shared by every call whose answer is a bare integer; StringCall does the same for strings, and
  // Setter records a string argument as UTF-8 under "value".
  int IntegerCall(const char* call) {
    int result = answers_.Answer(call).template get<int>();
    answers_.Record(Json{{"call", call}, {"result", result}});
    return result;
  }

  CStringW StringCall(const char* call) {
    std::string result = answers_.Answer(call).template get<std::string>();
    answers_.Record(Json{{"call", call}, {"result", result}});
    return CStringW(kvx::Utf8ToWide(result));
  }

  void Setter(const char* call, const CStringW& value) {
    answers_.Record(Json{{"call", call}, {"value", Utf8(value)}});
  }

  SensorAnswers answers_;
};

// The members of the unified-library sensor on top of Base.
template <class Base>
class SimUnilibSensorOf : public SimSensorOf<Base> {
 public:
  using SimSensorOf<Base>::SimSensorOf;

  // this-> is needed because answers_ belongs to a dependent base class, which unqualified lookup
  // inside a template does not search.
  void DoPrepareForPrint() override { this->answers_.Record(Json{{"call", "DoPrepareForPrint"}}); }

  int GetInkSystemInfo(CStringW& value1, CStringW& value2) override {
    Json answer = this->answers_.Answer("GetInkSystemInfo");
    value1 = Wide(answer["value1"]);
    value2 = Wide(answer["value2"]);
    int result = answer["result"].template get<int>();
    // The transcript gets value1 and value2 as the answer's JSON strings rather than the converted
    // outputs.
    this->answers_.Record(Json{{"call", "GetInkSystemInfo"},
                               {"value1", answer["value1"]},
                               {"value2", answer["value2"]},
                               {"result", result}});
    return result;
  }

  CStringW GetMediaName() override { return this->StringCall("GetMediaName"); }
  void SetAdvanceFactor(CStringW value) override { this->Setter("SetAdvanceFactor", value); }
  void SetCureTemp(CStringW value) override { this->Setter("SetCureTemp", value); }
  void SetDryTemp(CStringW value) override { this->Setter("SetDryTemp", value); }
  void SetPaperModeId(CStringW value) override { this->Setter("SetPaperModeId", value); }
  void SetVacuum(CStringW value) override { this->Setter("SetVacuum", value); }
};

// Each final class fixes Base to the host class that its SensorClass names; the inherited
// constructors let Make pass the SensorAnswers straight in.
class SimPlainSensor final : public SimSensorOf<IStatusSensor> {
 public:
  using SimSensorOf::SimSensorOf;
};

class SimUnilibSensor final : public SimUnilibSensorOf<CStatusSensorImpUnilibBase> {
 public:
  using SimUnilibSensorOf::SimUnilibSensorOf;
};

// Adds the two answered calls that only this class has, on top of the unified-library ones,
// matching Has.
class SimJaguarSensor final : public SimUnilibSensorOf<CStatusSensorImpHPJaguar> {
 public:
  using SimUnilibSensorOf::SimUnilibSensorOf;

  void CheckMediaAndPrintModeExist(CStringW mediaId, CStringW printModeId, int& mediaExists, int& printModeExists,
                                   int& notReady) override {
    // No this-> is needed here, because SimJaguarSensor is not a template, so plain lookup finds
    // the inherited members.
    Json answer = answers_.Answer("CheckMediaAndPrintModeExist");
    mediaExists = answer["media_exists"].get<int>();
    printModeExists = answer["print_mode_exists"].get<int>();
    // The three values go back only through the reference arguments; the call returns nothing.
    notReady = answer["not_ready"].get<int>();
    answers_.Record(Json{{"call", "CheckMediaAndPrintModeExist"},
                         {"media_id", Utf8(mediaId)},
                         {"print_mode_id", Utf8(printModeId)},
                         {"media_exists", mediaExists},
                         {"print_mode_exists", printModeExists},
                         {"not_ready", notReady}});
  }

  void GetMediaSourceTable(std::list<CDrawersStatusParser::INPUT_DEVICE>& inputDevices) override {
    Json answer = answers_.Answer("GetMediaSourceTable");
    inputDevices.clear();
    // Each device takes its name and, when given, its status strings, which were checked to be a
    // list of strings.
    for (const Json& entry : answer["input_devices"]) {
      CDrawersStatusParser::INPUT_DEVICE device;
      device.name = Wide(entry["name"]);
      if (entry.contains("status")) {
        for (const Json& status : entry["status"]) device.status.push_back(Wide(status));
      }
      inputDevices.push_back(device);
    }
    answers_.Record(Json{{"call", "GetMediaSourceTable"}, {"input_devices", answer["input_devices"]}});
  }

  void SetCurrentJobUUID(CStringW value) override { Setter("SetCurrentJobUUID", value); }
  void SetMediaSourceCurrentJob(const CStringW& value) override { Setter("SetMediaSourceCurrentJob", value); }
};

// Derives from SimSensorOf directly, so it has none of the unified-library calls, as Has says for
// SensorClass::Latex.
class SimLatexSensor final : public SimSensorOf<CStatusSensorImpHPLatex> {
 public:
  using SimSensorOf::SimSensorOf;

  int CheckJobMediaAndPrintMode(const CStringW& text1, const CStringW& text2, const CStringW& text3,
                                const CStringW& text4, int& mediaExists, int& printModeExists, int& flag) override {
    Json answer = answers_.Answer("CheckJobMediaAndPrintMode");
    mediaExists = answer["media_exists"].get<int>();
    printModeExists = answer["print_mode_exists"].get<int>();
    flag = answer["flag"].get<int>();
    // The result is the return value, while the other three values go out through the references,
    // all from the same answer.
    int result = answer["result"].get<int>();
    answers_.Record(Json{{"call", "CheckJobMediaAndPrintMode"},
                         {"text1", Utf8(text1)},
                         {"text2", Utf8(text2)},
                         {"text3", Utf8(text3)},
                         {"text4", Utf8(text4)},
                         {"media_exists", mediaExists},
                         {"print_mode_exists", printModeExists},
                         {"flag", flag},
                         {"result", result}});
    return result;
  }
};

}  // namespace

// Checks the "class" choice first and then all the call scripts, and only after that creates the
// sensor, so a bad config throws before any sensor object exists.
std::unique_ptr<SimStatusSensor> SimStatusSensor::Make(const Json& sensor, const std::string& where,
                                                       Transcript& transcript, const VirtualClock* clock) {
  if (!sensor.is_object()) FailUsage(where + ": expected an object of call names and scripts");
  const SensorClassName* chosen = &kSensorClasses[2];  // the Jaguar sensor is also a unified-library one
  if (sensor.contains("class")) {
    const Json& name = sensor["class"];
    chosen = nullptr;
    // A non-string or unknown name leaves chosen null; the comparison is exact, so case matters.
    for (const SensorClassName& known : kSensorClasses) {
      if (name.is_string() && name.get<std::string>() == known.name) chosen = &known;
    }
    if (!chosen) {
      FailUsage(where + ".class: expected \"IStatusSensor\", \"CStatusSensorImpUnilibBase\", "
                        "\"CStatusSensorImpHPJaguar\" or \"CStatusSensorImpHPLatex\"");
    }
  }
  // chosen->name lets error messages name the class as the config spells it.
  SensorAnswers answers(sensor, where, transcript, clock, chosen->value, chosen->name);
  switch (chosen->value) {
    case SensorClass::Plain: return std::make_unique<SimPlainSensor>(std::move(answers));
    case SensorClass::Unilib: return std::make_unique<SimUnilibSensor>(std::move(answers));
    case SensorClass::Jaguar: return std::make_unique<SimJaguarSensor>(std::move(answers));
    case SensorClass::Latex: return std::make_unique<SimLatexSensor>(std::move(answers));
  }
  return nullptr;
}

}  // namespace kvxspool
