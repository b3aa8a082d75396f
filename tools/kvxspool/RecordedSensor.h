// A status sensor that passes every call on to another and records it in a
// transcript, in the shapes the virtual printer's own sensor uses: a real
// printer's sensor given to the virtual printer shows in its transcript.
#pragma once

#include <kvxspooldata/host/HostInterfaces.h>

#include "Transcript.h"

namespace kvxspool {

class RecordedSensor final : public IStatusSensor {
 public:
  // Both must outlive the wrapper.
  RecordedSensor(IStatusSensor& sensor, Transcript& transcript) : sensor_(sensor), transcript_(transcript) {}
  virtual ~RecordedSensor() = default;

  int GetRemainingMediaLength() override {
    return Integer("GetRemainingMediaLength", sensor_.GetRemainingMediaLength());
  }
  CStringW GetLoadedMediaId(int index) override;
  CStringW GetLoadedTransferPaperType() override {
    return Text("GetLoadedTransferPaperType", sensor_.GetLoadedTransferPaperType());
  }
  CStringW GetLoadedTransferPaperId() override {
    return Text("GetLoadedTransferPaperId", sensor_.GetLoadedTransferPaperId());
  }
  CStringW GetLoadedTransferPaperName() override {
    return Text("GetLoadedTransferPaperName", sensor_.GetLoadedTransferPaperName());
  }
  int IsPrinterReady() override { return Integer("IsPrinterReady", sensor_.IsPrinterReady()); }
  int GetJobState() override { return Integer("GetJobState", sensor_.GetJobState()); }
  int GetPrinterState() override { return Integer("GetPrinterState", sensor_.GetPrinterState()); }
  int AreHeatersReady() override { return Integer("AreHeatersReady", sensor_.AreHeatersReady()); }
  int IsMediaNearEnd() override { return Integer("IsMediaNearEnd", sensor_.IsMediaNearEnd()); }
  void SetJobParameter(int value) override;
  int IsInkCollectorPresent() override { return Integer("IsInkCollectorPresent", sensor_.IsInkCollectorPresent()); }
  int CheckInkForJob(const CStringW& text1, const CStringW& text2, int value, double amount1, double amount2,
                     double amount3, double amount4, std::vector<CStringW>& channels, std::vector<int>& flags) override;
  void SetJobInfo(const CStringW& text1, const CStringW& text2, const CStringW& text3) override;

 private:
  int Integer(const char* call, int result);
  CStringW Text(const char* call, CStringW result);

  IStatusSensor& sensor_;
  Transcript& transcript_;
};

}  // namespace kvxspool
