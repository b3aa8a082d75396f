#include "support/FakeStatusSensor.h"

namespace kvx::test {

int FakeStatusSensor::Next(const char* name, std::deque<int>& script) {
  ++calls_[name];
  if (script.empty()) return 0;
  const int answer = script.front();
  if (script.size() > 1) script.pop_front();
  return answer;
}

int FakeStatusSensor::Calls(const std::string& name) const {
  auto it = calls_.find(name);
  return it == calls_.end() ? 0 : it->second;
}

double FakeStatusSensor::GetRemainingMediaLength() {
  ++calls_["GetRemainingMediaLength"];
  return 0;
}
CStringW FakeStatusSensor::GetLoadedMediaId() {
  ++calls_["GetLoadedMediaId"];
  return CStringW();
}
CStringW FakeStatusSensor::GetLoadedTransferPaperType() {
  ++calls_["GetLoadedTransferPaperType"];
  return CStringW();
}
CStringW FakeStatusSensor::GetLoadedTransferPaperId() {
  ++calls_["GetLoadedTransferPaperId"];
  return CStringW();
}
CStringW FakeStatusSensor::GetLoadedTransferPaperName() {
  ++calls_["GetLoadedTransferPaperName"];
  return CStringW();
}
int FakeStatusSensor::IsPrinterReady() { return Next("IsPrinterReady", printerReady); }
int FakeStatusSensor::GetJobState() { return Next("GetJobState", jobState); }
int FakeStatusSensor::GetPrinterState() { return Next("GetPrinterState", printerState); }
int FakeStatusSensor::AreHeatersReady() { return Next("AreHeatersReady", heatersReady); }
int FakeStatusSensor::IsMediaNearEnd() {
  ++calls_["IsMediaNearEnd"];
  return 0;
}
void FakeStatusSensor::SetJobParameter(const CStringW&, const CStringW&) { ++calls_["SetJobParameter"]; }
int FakeStatusSensor::IsInkCollectorPresent() {
  ++calls_["IsInkCollectorPresent"];
  return 1;
}
int FakeStatusSensor::CheckInkForJob(const CStringW&, CStringW&) {
  ++calls_["CheckInkForJob"];
  return 1;
}
void FakeStatusSensor::SetJobInfo(const CStringW&) { ++calls_["SetJobInfo"]; }

}  // namespace kvx::test
