// Status sensors for device tests, one per status-monitor class: each
// answers from scripts (each answer is used once; the last one repeats) and
// records every call with its arguments. The default answers are those of a
// ready printer on which every check passes.
#pragma once

#include <kvxspooldata/host/HostInterfaces.h>

#include <climits>
#include <deque>
#include <list>
#include <string>
#include <vector>

namespace kvx::test {

// What the fake sensors answer and what they were asked.
struct FakeSensorScript {
  struct Call {
    std::string name;
    std::vector<std::string> arguments;  // as text (UTF-8), in order
  };
  struct InkAnswer {
    int result = 1;
    std::vector<CStringW> channels;
    std::vector<int> flags;
  };
  struct InkSystemAnswer {
    int result = 1;
    CStringW value1;
    CStringW value2;
  };
  struct ExistenceAnswer {
    int mediaExists = 1;
    int printModeExists = 1;
    int notReady = 0;
  };
  struct LatexAnswer {
    int result = 1;
    int mediaExists = 1;
    int printModeExists = 1;
    int flag = 0;
  };

  // The names of the calls in order.
  std::vector<std::string> CallNames() const;
  int Calls(const std::string& name) const;
  // The arguments of every call of name, in order.
  std::vector<std::vector<std::string>> Arguments(const std::string& name) const;

  std::deque<int> printerReady{1};
  std::deque<int> jobState{0};
  std::deque<int> printerState{0};
  std::deque<int> heatersReady{1};
  std::deque<int> remainingMediaLength{INT_MAX};
  std::deque<CStringW> loadedMediaId{CStringW()};
  std::deque<CStringW> transferPaperType{CStringW()};
  std::deque<CStringW> transferPaperId{CStringW()};
  std::deque<CStringW> transferPaperName{CStringW()};
  std::deque<int> mediaNearEnd{0};
  std::deque<int> inkCollectorPresent{1};
  std::deque<InkAnswer> ink{InkAnswer{}};
  std::deque<InkSystemAnswer> inkSystem{InkSystemAnswer{}};
  std::deque<CStringW> mediaName{CStringW()};
  std::deque<ExistenceAnswer> existence{ExistenceAnswer{}};
  std::deque<std::list<CDrawersStatusParser::INPUT_DEVICE>> inputDevices{{}};
  std::deque<LatexAnswer> latex{LatexAnswer{}};

  std::vector<Call> calls;
};

// The members of IStatusSensor on top of Base.
template <class Base>
class FakeSensorOf : public Base, public FakeSensorScript {
 public:
  virtual ~FakeSensorOf() = default;

  int GetRemainingMediaLength() override;
  CStringW GetLoadedMediaId(int index) override;
  CStringW GetLoadedTransferPaperType() override;
  CStringW GetLoadedTransferPaperId() override;
  CStringW GetLoadedTransferPaperName() override;
  int IsPrinterReady() override;
  int GetJobState() override;
  int GetPrinterState() override;
  int AreHeatersReady() override;
  int IsMediaNearEnd() override;
  void SetJobParameter(int value) override;
  int IsInkCollectorPresent() override;
  int CheckInkForJob(const CStringW& text1, const CStringW& text2, int value, double amount1, double amount2,
                     double amount3, double amount4, std::vector<CStringW>& channels,
                     std::vector<int>& flags) override;
  void SetJobInfo(const CStringW& text1, const CStringW& text2, const CStringW& text3) override;
};

// The members of the unified-library sensor on top of Base.
template <class Base>
class FakeUnilibSensorOf : public FakeSensorOf<Base> {
 public:
  void DoPrepareForPrint() override;
  int GetInkSystemInfo(CStringW& value1, CStringW& value2) override;
  CStringW GetMediaName() override;
  void SetAdvanceFactor(CStringW value) override;
  void SetCureTemp(CStringW value) override;
  void SetDryTemp(CStringW value) override;
  void SetPaperModeId(CStringW value) override;
  void SetVacuum(CStringW value) override;
};

class FakeStatusSensor final : public FakeSensorOf<IStatusSensor> {};

class FakeUnilibSensor final : public FakeUnilibSensorOf<CStatusSensorImpUnilibBase> {};

class FakeJaguarSensor final : public FakeUnilibSensorOf<CStatusSensorImpHPJaguar> {
 public:
  void CheckMediaAndPrintModeExist(CStringW mediaId, CStringW printModeId, int& mediaExists, int& printModeExists,
                                   int& notReady) override;
  void GetMediaSourceTable(std::list<CDrawersStatusParser::INPUT_DEVICE>& inputDevices) override;
  void SetCurrentJobUUID(CStringW value) override;
  void SetMediaSourceCurrentJob(const CStringW& value) override;
};

class FakeLatexSensor final : public FakeSensorOf<CStatusSensorImpHPLatex> {
 public:
  int CheckJobMediaAndPrintMode(const CStringW& text1, const CStringW& text2, const CStringW& text3,
                                const CStringW& text4, int& mediaExists, int& printModeExists, int& flag) override;
};

}  // namespace kvx::test
