/*
 * Implements the fake sensors declared in the header. Every override appends a Call holding its
 * name and its arguments as UTF-8 text to calls, and every override that answers takes its value
 * from the matching script deque through Next. FakeSensorOf supplies the general sensor members
 * over any Base, and FakeUnilibSensorOf adds the unified-library members on top of it. The Jaguar
 * and Latex classes then add their own device members. Tests read the record back through
 * CallNames, Calls and Arguments, which only scan calls and never change it.
 */
#include "support/FakeStatusSensor.h"


namespace kvx::test {

namespace {

// The next answer of a script: each is used once, the last one repeats; an
// empty script answers T{}.
template <class T>
T Next(std::deque<T>& script) {
  // An empty deque gives a value-initialised T, such as 0 or an empty CStringW. A script of {3, 0}
  // answers 3, then 0 on every later call.
  if (script.empty()) return T{};
  T answer = script.front();
  // Popping only while more than one answer is left keeps the final answer as the standing one.
  if (script.size() > 1) script.pop_front();
  return answer;
}

std::string Text(const CStringW& text) { return WideToUtf8(text.view()); }

std::string Number(double value) {
  CStringA text;
  text.Format("%g", value);
  return text.str();
}

}  // namespace

std::vector<std::string> FakeSensorScript::CallNames() const {
  std::vector<std::string> names;
  for (const Call& call : calls) names.push_back(call.name);
  return names;
}

// Counts calls whose name matches exactly; an unknown name gives 0.
int FakeSensorScript::Calls(const std::string& name) const {
  int count = 0;
  for (const Call& call : calls) count += call.name == name ? 1 : 0;
  return count;
}

// Gives one argument list per matching call, so result[1][0] is the first argument of the second
// such call. A name never called gives an empty vector.
std::vector<std::vector<std::string>> FakeSensorScript::Arguments(const std::string& name) const {
  std::vector<std::vector<std::string>> arguments;
  for (const Call& call : calls) {
    if (call.name == name) arguments.push_back(call.arguments);
  }
  return arguments;
}

template <class Base>
int FakeSensorOf<Base>::GetRemainingMediaLength() {
  calls.push_back({"GetRemainingMediaLength", {}});
  return Next(remainingMediaLength);
}

template <class Base>
CStringW FakeSensorOf<Base>::GetLoadedMediaId(int index) {
  // The index is only recorded as decimal text. Every index draws from the same loadedMediaId
  // script.
  calls.push_back({"GetLoadedMediaId", {std::to_string(index)}});
  return Next(loadedMediaId);
}

template <class Base>
CStringW FakeSensorOf<Base>::GetLoadedTransferPaperType() {
  calls.push_back({"GetLoadedTransferPaperType", {}});
  return Next(transferPaperType);
}

template <class Base>
CStringW FakeSensorOf<Base>::GetLoadedTransferPaperId() {
  calls.push_back({"GetLoadedTransferPaperId", {}});
  return Next(transferPaperId);
}

template <class Base>
CStringW FakeSensorOf<Base>::GetLoadedTransferPaperName() {
  calls.push_back({"GetLoadedTransferPaperName", {}});
  return Next(transferPaperName);
}

template <class Base>
int FakeSensorOf<Base>::IsPrinterReady() {
  calls.push_back({"IsPrinterReady", {}});
  return Next(printerReady);
}

template <class Base>
int FakeSensorOf<Base>::GetJobState() {
  calls.push_back({"GetJobState", {}});
  return Next(jobState);
}

template <class Base>
int FakeSensorOf<Base>::GetPrinterState() {
  calls.push_back({"GetPrinterState", {}});
  return Next(printerState);
}

template <class Base>
int FakeSensorOf<Base>::AreHeatersReady() {
  calls.push_back({"AreHeatersReady", {}});
  return Next(heatersReady);
}

template <class Base>
int FakeSensorOf<Base>::IsMediaNearEnd() {
  calls.push_back({"IsMediaNearEnd", {}});
  return Next(mediaNearEnd);
}

template <class Base>
void FakeSensorOf<Base>::SetJobParameter(int value) {
  // Recorded only: there is no script for it and it changes no answer.
  calls.push_back({"SetJobParameter", {std::to_string(value)}});
}

template <class Base>
int FakeSensorOf<Base>::IsInkCollectorPresent() {
  calls.push_back({"IsInkCollectorPresent", {}});
  return Next(inkCollectorPresent);
}

template <class Base>
int FakeSensorOf<Base>::CheckInkForJob(const CStringW& text1, const CStringW& text2, int value, double amount1,
                                       double amount2, double amount3, double amount4,
                                       std::vector<CStringW>& channels, std::vector<int>& flags) {
  // The amounts go through Number, so a test compares them as %g text rather than as exact
  // doubles.
  calls.push_back({"CheckInkForJob",
                   {Text(text1), Text(text2), std::to_string(value), Number(amount1), Number(amount2),
                    Number(amount3), Number(amount4)}});
  // Both out-vectors are replaced with the scripted ones whatever the caller passed. The default
  // InkAnswer leaves them empty and returns 1.
  const InkAnswer answer = Next(ink);
  channels = answer.channels;
  flags = answer.flags;
  return answer.result;
}

template <class Base>
void FakeSensorOf<Base>::SetJobInfo(const CStringW& text1, const CStringW& text2, const CStringW& text3) {
  calls.push_back({"SetJobInfo", {Text(text1), Text(text2), Text(text3)}});
}

template <class Base>
void FakeUnilibSensorOf<Base>::DoPrepareForPrint() {
  // this-> is needed because calls and the script deques belong to a dependent base, which
  // unqualified name lookup inside a template does not search.
  this->calls.push_back({"DoPrepareForPrint", {}});
}

template <class Base>
int FakeUnilibSensorOf<Base>::GetInkSystemInfo(CStringW& value1, CStringW& value2) {
  this->calls.push_back({"GetInkSystemInfo", {}});
  // value1 and value2 are overwritten from one scripted answer; the default gives two empty
  // strings and result 1.
  const FakeSensorScript::InkSystemAnswer answer = Next(this->inkSystem);
  value1 = answer.value1;
  value2 = answer.value2;
  return answer.result;
}

template <class Base>
CStringW FakeUnilibSensorOf<Base>::GetMediaName() {
  this->calls.push_back({"GetMediaName", {}});
  return Next(this->mediaName);
}

template <class Base>
void FakeUnilibSensorOf<Base>::SetAdvanceFactor(CStringW value) {
  // Each setter only records its value; none of them feeds any later answer.
  this->calls.push_back({"SetAdvanceFactor", {Text(value)}});
}

template <class Base>
void FakeUnilibSensorOf<Base>::SetCureTemp(CStringW value) {
  this->calls.push_back({"SetCureTemp", {Text(value)}});
}

template <class Base>
void FakeUnilibSensorOf<Base>::SetDryTemp(CStringW value) {
  this->calls.push_back({"SetDryTemp", {Text(value)}});
}

template <class Base>
void FakeUnilibSensorOf<Base>::SetPaperModeId(CStringW value) {
  this->calls.push_back({"SetPaperModeId", {Text(value)}});
}

template <class Base>
void FakeUnilibSensorOf<Base>::SetVacuum(CStringW value) {
  this->calls.push_back({"SetVacuum", {Text(value)}});
}

// The template members are defined only in this file, so every base combination the concrete
// sensors use must be instantiated here or other translation units fail to link.
template class FakeSensorOf<IStatusSensor>;
template class FakeSensorOf<CStatusSensorImpUnilibBase>;
template class FakeSensorOf<CStatusSensorImpHPJaguar>;
template class FakeSensorOf<CStatusSensorImpHPLatex>;
template class FakeUnilibSensorOf<CStatusSensorImpUnilibBase>;
template class FakeUnilibSensorOf<CStatusSensorImpHPJaguar>;

void FakeJaguarSensor::CheckMediaAndPrintModeExist(CStringW mediaId, CStringW printModeId, int& mediaExists,
                                                   int& printModeExists, int& notReady) {
  calls.push_back({"CheckMediaAndPrintModeExist", {Text(mediaId), Text(printModeId)}});
  // All three out-parameters come from one scripted answer; by default media and print mode exist
  // and notReady is 0.
  const ExistenceAnswer answer = Next(existence);
  mediaExists = answer.mediaExists;
  printModeExists = answer.printModeExists;
  notReady = answer.notReady;
}

void FakeJaguarSensor::GetMediaSourceTable(std::list<CDrawersStatusParser::INPUT_DEVICE>& devices) {
  calls.push_back({"GetMediaSourceTable", {}});
  // Replaces the caller's list wholesale; the default script holds one empty list.
  devices = Next(inputDevices);
}

void FakeJaguarSensor::SetCurrentJobUUID(CStringW value) { calls.push_back({"SetCurrentJobUUID", {Text(value)}}); }

void FakeJaguarSensor::SetMediaSourceCurrentJob(const CStringW& value) {
  calls.push_back({"SetMediaSourceCurrentJob", {Text(value)}});
}

int FakeLatexSensor::CheckJobMediaAndPrintMode(const CStringW& text1, const CStringW& text2, const CStringW& text3,
                                               const CStringW& text4, int& mediaExists, int& printModeExists,
                                               int& flag) {
  calls.push_back({"CheckJobMediaAndPrintMode", {Text(text1), Text(text2), Text(text3), Text(text4)}});
  // Unlike the Jaguar check, this one also returns a scripted result beside its three out-values.
  const LatexAnswer answer = Next(latex);
  mediaExists = answer.mediaExists;
  printModeExists = answer.printModeExists;
  flag = answer.flag;
  return answer.result;
}

}  // namespace kvx::test
