/*
 * Forwards each status-sensor call to the wrapped sensor and adds a JSON entry with the call name,
 * any arguments and the result to the transcript. Plain getters go through the Integer and Text
 * helpers; calls with more arguments build their entries here or with the shared entry builders.
 */
#include "RecordedSensor.h"

#include "SensorEntries.h"

namespace kvxspool {

namespace {

std::string Utf8(const CStringW& text) { return kvx::WideToUtf8(text.view()); }

}  // namespace

int RecordedSensor::Integer(const char* call, int result) {
  transcript_.Add(Json{{"call", call}, {"result", result}});
  return result;
}

// The transcript gets UTF-8, while the caller gets the wide result unchanged.
CStringW RecordedSensor::Text(const char* call, CStringW result) {
  transcript_.Add(Json{{"call", call}, {"result", Utf8(result)}});
  return result;
}

CStringW RecordedSensor::GetLoadedMediaId(int index) {
  CStringW result = sensor_.GetLoadedMediaId(index);
  transcript_.Add(Json{{"call", "GetLoadedMediaId"}, {"index", index}, {"result", Utf8(result)}});
  return result;
}

void RecordedSensor::SetJobParameter(int value) {
  sensor_.SetJobParameter(value);
  transcript_.Add(Json{{"call", "SetJobParameter"}, {"value", value}});
}

int RecordedSensor::CheckInkForJob(const CStringW& text1, const CStringW& text2, int value, double amount1,
                                   double amount2, double amount3, double amount4, std::vector<CStringW>& channels,
                                   std::vector<int>& flags) {
  // The entry is built after the call, so channels and flags are recorded as they stand once the
  // wrapped sensor has had them.
  int result = sensor_.CheckInkForJob(text1, text2, value, amount1, amount2, amount3, amount4, channels, flags);
  transcript_.Add(
      CheckInkForJobEntry(text1, text2, value, amount1, amount2, amount3, amount4, channels, flags, result));
  return result;
}

void RecordedSensor::SetJobInfo(const CStringW& text1, const CStringW& text2, const CStringW& text3) {
  sensor_.SetJobInfo(text1, text2, text3);
  transcript_.Add(SetJobInfoEntry(text1, text2, text3));
}

}  // namespace kvxspool
