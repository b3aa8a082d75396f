// sim:CONFIG.json - the virtual printer's port. Every call is answered from
// the config's scripts and recorded in the transcript. The config format is
// in docs/kvxspool.md.
#pragma once

#include "OutputPort.h"
#include "SimScript.h"
#include "Transcript.h"

#include <string>

namespace kvxspool {

class SimPort : public OutputPort {
 public:
  // port: the config's "port" object (may be null); where: its place for
  // messages. Throws ToolError (bad usage) for a config that does not fit.
  SimPort(const std::string& configPath, const Json& port, const std::string& where, Transcript& transcript,
          const VirtualClock* clock);

  void Open() override {}
  void Finish() override {}
  std::string Name() const override { return "sim:" + configPath_; }

  const wchar_t* GetPortClassName() override;
  const wchar_t* GetPortAddress() override;
  int ReacquirePort(void* token) override;
  void ReleasePort(void* token) override;
  int ResumePort(int reserved) override;
  int Read(void* buffer, std::uint32_t size, std::uint32_t* read) override;
  int Write(const void* data, std::uint32_t size, std::uint32_t* written) override;
  void PausePort(int reserved) override;
  int GetNumCopies() override;
  int GetPortMode() override;
  int SendDeviceBlock(const void* block, int size, int deviceKind, int param, const wchar_t* text) override;
  void SetPortParameters(const CStringW& text, std::uint32_t value) override;
  void CommitPortParameters() override;
  void Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) override;
  void SetStatusText(const CStringW& text) override;

  IStatusSensor* Sensor() override { return sensor_; }
  void SetSensor(IStatusSensor* sensor) { sensor_ = sensor; }

 private:
  IStatusSensor* sensor_ = nullptr;
  std::string configPath_;
  Transcript& transcript_;
  std::wstring className_ = L"SimPort";
  std::wstring address_ = L"sim";
  SimScript copies_;
  SimScript mode_;
  SimScript writeAccept_;
  SimScript writeResult_;
  SimScript read_;
  SimScript query_;
  SimScript sendDeviceBlock_;
  SimScript reacquire_;
  SimScript resume_;
};

}  // namespace kvxspool
