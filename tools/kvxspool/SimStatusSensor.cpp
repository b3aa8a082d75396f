#include "SimStatusSensor.h"

#include "Command.h"

namespace kvxspool {

namespace {

struct SensorCall {
  const char* name;
  Json fallback;  // the answer when the config gives none: a ready printer
  SimScript::Check check;
};

std::string CheckResultObject(const Json& value, std::initializer_list<std::pair<const char*, bool>> fields) {
  if (!value.is_object()) return "expected an object";
  for (const auto& item : value.items()) {
    bool known = false;
    for (const auto& [name, isString] : fields) {
      if (item.key() != name) continue;
      known = true;
      if (isString ? !item.value().is_string() : !item.value().is_number_integer()) {
        return std::string(name) + (isString ? ": expected a string" : ": expected an integer");
      }
    }
    if (!known) return item.key() + ": unknown key";
  }
  return std::string();
}

std::string CheckMediaSourceTable(const Json& value) {
  if (!value.is_object()) return "expected {\"result\": R, \"table\": [...]}";
  for (const auto& item : value.items()) {
    if (item.key() == "result") {
      if (!item.value().is_number_integer()) return "result: expected an integer";
    } else if (item.key() == "table") {
      if (!item.value().is_array()) return "table: expected an array";
      for (const Json& entry : item.value()) {
        std::string fault =
            CheckResultObject(entry, {{"id", true}, {"name", true}, {"media_name", true}, {"loaded", false}});
        if (!fault.empty()) return "table: " + fault;
      }
    } else {
      return item.key() + ": unknown key";
    }
  }
  return std::string();
}

const std::vector<SensorCall>& SensorCalls() {
  static const std::vector<SensorCall> calls = {
      {"GetRemainingMediaLength", 1000000.0, CheckNumber},
      {"GetLoadedMediaId", "", CheckString},
      {"GetLoadedTransferPaperType", "", CheckString},
      {"GetLoadedTransferPaperId", "", CheckString},
      {"GetLoadedTransferPaperName", "", CheckString},
      {"IsPrinterReady", 1, CheckInteger},
      {"GetJobState", 0, CheckInteger},
      {"GetPrinterState", 0, CheckInteger},
      {"AreHeatersReady", 1, CheckInteger},
      {"IsMediaNearEnd", 0, CheckInteger},
      {"IsInkCollectorPresent", 1, CheckInteger},
      {"CheckInkForJob", Json{{"result", 1}, {"missing", ""}},
       [](const Json& v) { return CheckResultObject(v, {{"result", false}, {"missing", true}}); }},
      {"GetInkSystemInfo", Json{{"result", 1}, {"system", ""}, {"info", ""}},
       [](const Json& v) { return CheckResultObject(v, {{"result", false}, {"system", true}, {"info", true}}); }},
      {"GetMediaName", "", CheckString},
      {"CheckMediaAndPrintModeExist",
       Json{{"result", 1}, {"media_exists", 1}, {"print_mode_exists", 1}, {"reserved", 0}},
       [](const Json& v) {
         return CheckResultObject(
             v, {{"result", false}, {"media_exists", false}, {"print_mode_exists", false}, {"reserved", false}});
       }},
      {"GetMediaSourceTable", Json{{"result", 1}, {"table", Json::array()}}, CheckMediaSourceTable},
  };
  return calls;
}

const SensorCall* FindCall(const std::string& name) {
  for (const SensorCall& call : SensorCalls()) {
    if (name == call.name) return &call;
  }
  return nullptr;
}

// An answer object with the fields the config left out taken from the
// default answer.
Json Completed(const Json& answer, const Json& fallback) {
  if (!fallback.is_object()) return answer;
  Json complete = fallback;
  for (const auto& item : answer.items()) complete[item.key()] = item.value();
  return complete;
}

std::string Utf8(const CStringW& text) { return kvx::WideToUtf8(text.view()); }

}  // namespace

SimStatusSensor::SimStatusSensor(const Json& sensor, const std::string& where, Transcript& transcript,
                                 const VirtualClock* clock)
    : transcript_(transcript) {
  if (!sensor.is_object()) FailUsage(where + ": expected an object of call names and scripts");
  for (const auto& item : sensor.items()) {
    const SensorCall* call = FindCall(item.key());
    if (!call) FailUsage(where + "." + item.key() + ": not a status sensor call with an answer");
    scripts_.emplace(item.key(), SimScript(item.value(), where + "." + item.key(), call->check, clock));
  }
}

Json SimStatusSensor::Answer(const char* call) {
  const SensorCall* known = FindCall(call);
  auto script = scripts_.find(call);
  if (script == scripts_.end()) return known->fallback;
  return Completed(script->second.Next(known->fallback), known->fallback);
}

int SimStatusSensor::IntegerCall(const char* call) {
  int result = Answer(call).get<int>();
  transcript_.Add(Json{{"call", call}, {"result", result}});
  return result;
}

CStringW SimStatusSensor::StringCall(const char* call) {
  std::string result = Answer(call).get<std::string>();
  transcript_.Add(Json{{"call", call}, {"result", result}});
  return CStringW(kvx::Utf8ToWide(result));
}

void SimStatusSensor::Setter(const char* call, const CStringW& value) {
  transcript_.Add(Json{{"call", call}, {"value", Utf8(value)}});
}

double SimStatusSensor::GetRemainingMediaLength() {
  double result = Answer("GetRemainingMediaLength").get<double>();
  transcript_.Add(Json{{"call", "GetRemainingMediaLength"}, {"result", result}});
  return result;
}

CStringW SimStatusSensor::GetLoadedMediaId() { return StringCall("GetLoadedMediaId"); }
CStringW SimStatusSensor::GetLoadedTransferPaperType() { return StringCall("GetLoadedTransferPaperType"); }
CStringW SimStatusSensor::GetLoadedTransferPaperId() { return StringCall("GetLoadedTransferPaperId"); }
CStringW SimStatusSensor::GetLoadedTransferPaperName() { return StringCall("GetLoadedTransferPaperName"); }
int SimStatusSensor::IsPrinterReady() { return IntegerCall("IsPrinterReady"); }
int SimStatusSensor::GetJobState() { return IntegerCall("GetJobState"); }
int SimStatusSensor::GetPrinterState() { return IntegerCall("GetPrinterState"); }
int SimStatusSensor::AreHeatersReady() { return IntegerCall("AreHeatersReady"); }
int SimStatusSensor::IsMediaNearEnd() { return IntegerCall("IsMediaNearEnd"); }
int SimStatusSensor::IsInkCollectorPresent() { return IntegerCall("IsInkCollectorPresent"); }
CStringW SimStatusSensor::GetMediaName() { return StringCall("GetMediaName"); }

void SimStatusSensor::SetJobParameter(const CStringW& name, const CStringW& value) {
  transcript_.Add(Json{{"call", "SetJobParameter"}, {"name", Utf8(name)}, {"value", Utf8(value)}});
}

int SimStatusSensor::CheckInkForJob(const CStringW& inkUsage, CStringW& missingChannels) {
  Json answer = Answer("CheckInkForJob");
  missingChannels = CStringW(kvx::Utf8ToWide(answer["missing"].get<std::string>()));
  int result = answer["result"].get<int>();
  transcript_.Add(Json{{"call", "CheckInkForJob"},
                       {"ink_usage", Utf8(inkUsage)},
                       {"missing", answer["missing"]},
                       {"result", result}});
  return result;
}

void SimStatusSensor::SetJobInfo(const CStringW& info) { Setter("SetJobInfo", info); }

void SimStatusSensor::DoPrepareForPrint() { transcript_.Add(Json{{"call", "DoPrepareForPrint"}}); }

int SimStatusSensor::GetInkSystemInfo(CStringW& system, CStringW& info) {
  Json answer = Answer("GetInkSystemInfo");
  system = CStringW(kvx::Utf8ToWide(answer["system"].get<std::string>()));
  info = CStringW(kvx::Utf8ToWide(answer["info"].get<std::string>()));
  int result = answer["result"].get<int>();
  transcript_.Add(Json{{"call", "GetInkSystemInfo"},
                       {"system", answer["system"]},
                       {"info", answer["info"]},
                       {"result", result}});
  return result;
}

void SimStatusSensor::SetAdvanceFactor(CStringW value) { Setter("SetAdvanceFactor", value); }
void SimStatusSensor::SetCureTemp(CStringW value) { Setter("SetCureTemp", value); }
void SimStatusSensor::SetDryTemp(CStringW value) { Setter("SetDryTemp", value); }
void SimStatusSensor::SetPaperModeId(CStringW value) { Setter("SetPaperModeId", value); }
void SimStatusSensor::SetVacuum(CStringW value) { Setter("SetVacuum", value); }

int SimStatusSensor::CheckMediaAndPrintModeExist(CStringW media, CStringW printMode, int& mediaExists,
                                                 int& printModeExists, int& reserved) {
  Json answer = Answer("CheckMediaAndPrintModeExist");
  mediaExists = answer["media_exists"].get<int>();
  printModeExists = answer["print_mode_exists"].get<int>();
  reserved = answer["reserved"].get<int>();
  int result = answer["result"].get<int>();
  transcript_.Add(Json{{"call", "CheckMediaAndPrintModeExist"},
                       {"media", Utf8(media)},
                       {"print_mode", Utf8(printMode)},
                       {"media_exists", mediaExists},
                       {"print_mode_exists", printModeExists},
                       {"reserved", reserved},
                       {"result", result}});
  return result;
}

int SimStatusSensor::GetMediaSourceTable(std::list<CDrawersStatusParser::INPUT_DEVICE>& table) {
  Json answer = Answer("GetMediaSourceTable");
  table.clear();
  for (const Json& entry : answer["table"]) {
    CDrawersStatusParser::INPUT_DEVICE device;
    device.id = CStringW(kvx::Utf8ToWide(entry.value("id", "")));
    device.name = CStringW(kvx::Utf8ToWide(entry.value("name", "")));
    device.mediaName = CStringW(kvx::Utf8ToWide(entry.value("media_name", "")));
    device.loaded = entry.value("loaded", 0);
    table.push_back(device);
  }
  int result = answer["result"].get<int>();
  transcript_.Add(Json{{"call", "GetMediaSourceTable"}, {"table", answer["table"]}, {"result", result}});
  return result;
}

void SimStatusSensor::SetCurrentJobUUID(CStringW uuid) { Setter("SetCurrentJobUUID", uuid); }
void SimStatusSensor::SetMediaSourceCurrentJob(const CStringW& source) { Setter("SetMediaSourceCurrentJob", source); }

}  // namespace kvxspool
