// The virtual printer's status sensor: every call answered from the
// config's "sensor" scripts (by call name) and recorded in the transcript.
// It is the status monitor's HP sensor class, so that the objects that rely
// on those members find them too.
#pragma once

#include "SimScript.h"
#include "Transcript.h"

#include <kvxspooldata/host/HostInterfaces.h>

#include <map>
#include <string>

namespace kvxspool {

class SimStatusSensor : public CStatusSensorImpHPJaguar {
 public:
  // sensor: the config's "sensor" object. Throws ToolError (bad usage).
  SimStatusSensor(const Json& sensor, const std::string& where, Transcript& transcript, const VirtualClock* clock);
  virtual ~SimStatusSensor() = default;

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

  void DoPrepareForPrint() override;
  int GetInkSystemInfo(CStringW& system, CStringW& info) override;
  CStringW GetMediaName() override;
  void SetAdvanceFactor(CStringW value) override;
  void SetCureTemp(CStringW value) override;
  void SetDryTemp(CStringW value) override;
  void SetPaperModeId(CStringW value) override;
  void SetVacuum(CStringW value) override;

  int CheckMediaAndPrintModeExist(CStringW media, CStringW printMode, int& mediaExists, int& printModeExists,
                                  int& reserved) override;
  int GetMediaSourceTable(std::list<CDrawersStatusParser::INPUT_DEVICE>& table) override;
  void SetCurrentJobUUID(CStringW uuid) override;
  void SetMediaSourceCurrentJob(const CStringW& source) override;

 private:
  Json Answer(const char* call);
  int IntegerCall(const char* call);
  CStringW StringCall(const char* call);
  void Setter(const char* call, const CStringW& value);

  Transcript& transcript_;
  std::map<std::string, SimScript> scripts_;
};

}  // namespace kvxspool
