// A status sensor for device tests: answers from scripts (each answer is
// used once; the last one repeats) and counts the calls.
#pragma once

#include <kvxspooldata/host/HostInterfaces.h>

#include <deque>
#include <map>
#include <string>

namespace kvx::test {

class FakeStatusSensor final : public IStatusSensor {
 public:
  virtual ~FakeStatusSensor() = default;

  double GetRemainingMediaLength() override;
  CStringW GetLoadedMediaId() override;
  CStringW GetLoadedTransferPaperType() override;
  CStringW GetLoadedTransferPaperId() override;
  CStringW GetLoadedTransferPaperName() override;
  int IsPrinterReady() override;
  int GetJobState() override;
  int GetPrinterState() override;
  int AreHeatersReady() override;
  int IsMediaNearEnd() override;
  void SetJobParameter(const CStringW& name, const CStringW& value) override;
  int IsInkCollectorPresent() override;
  int CheckInkForJob(const CStringW& inkUsage, CStringW& missingChannels) override;
  void SetJobInfo(const CStringW& info) override;

  int Calls(const std::string& name) const;

  std::deque<int> printerReady{1};
  std::deque<int> jobState{0};
  std::deque<int> printerState{0};
  std::deque<int> heatersReady{1};

 private:
  int Next(const char* name, std::deque<int>& script);
  std::map<std::string, int> calls_;
};

}  // namespace kvx::test
