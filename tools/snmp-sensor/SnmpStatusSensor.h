// The status sensor of a network printer: every IStatusSensor call answered
// from the Printer MIB and Host Resources MIB over SNMP. A printer that does
// not answer is "not ready" (its reason logged once, until it answers
// again). Answers are reused for a short time so that an object that polls
// does not flood the printer. The unified-library and HP sensor calls are
// not offered: objects that need them find that this sensor is not one.
#pragma once

#include "PrinterMibReader.h"
#include "SnmpSession.h"
#include "StatusSensorFactory.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <set>

namespace kvxsnmp {

class SnmpStatusSensor final : public HostStatusSensor {
 public:
  SnmpStatusSensor(SensorTarget target, SensorSettings settings);

  std::string Name() const override { return name_; }
  PrinterState State() override;
  PrinterTables Tables() override;
  CStringW GetMediaName() override;

  int GetRemainingMediaLength() override;
  CStringW GetLoadedMediaId(int index) override;
  CStringW GetLoadedTransferPaperType() override { return CStringW(); }
  CStringW GetLoadedTransferPaperId() override { return CStringW(); }
  CStringW GetLoadedTransferPaperName() override { return CStringW(); }
  int IsPrinterReady() override;
  int GetJobState() override;
  int GetPrinterState() override;
  int AreHeatersReady() override;
  int IsMediaNearEnd() override;
  void SetJobParameter(int value) override;
  int IsInkCollectorPresent() override { return 1; }
  int CheckInkForJob(const CStringW& text1, const CStringW& text2, int value, double amount1, double amount2,
                     double amount3, double amount4, std::vector<CStringW>& channels,
                     std::vector<int>& flags) override;
  void SetJobInfo(const CStringW& text1, const CStringW& text2, const CStringW& text3) override;

 private:
  using Clock = std::chrono::steady_clock;

  // Callers hold mutex_.
  const PrinterState& CachedState();
  const PrinterTables& CachedTables();
  bool Fresh(const std::optional<Clock::time_point>& readAt) const;
  void NoteAnswer(bool answered, const std::string& failure);
  void Log(int level, const std::string& text);
  void Fault(const std::string& text);

  std::string name_;
  SensorSettings settings_;
  std::mutex mutex_;
  SnmpSession session_;
  PrinterMibReader reader_;
  PrinterState state_;
  PrinterTables tables_;
  std::optional<Clock::time_point> stateReadAt_;
  std::optional<Clock::time_point> tablesReadAt_;
  bool silent_ = false;  // the printer's silence has been logged
  std::set<std::string> faultsLogged_;
};

}  // namespace kvxsnmp
