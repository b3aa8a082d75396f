// The port a CUPS job prints through: the port that the device URI names,
// telling the queue what happens on it. While it connects the queue shows
// "connecting-to-device"; a connection clears "offline-report", which a
// job whose printer could not be reached leaves; while an object has
// released the port to wait for the operator or the printer, the queue
// shows "media-needed". Every call goes to the port underneath.
//
// The queue's status sensor joins the objects here: SetSensor gives them
// one in place of the port's own.
#pragma once

#include "CupsMessages.h"
#include "OutputPort.h"

namespace kvxcups {

// The reason a queue shows while its printer cannot be reached.
constexpr const char* kOfflineReason = "offline-report";

class CupsPort : public kvxspool::OutputPort {
 public:
  // port and messages must outlive this object.
  CupsPort(kvxspool::OutputPort& port, CupsMessages& messages) : port_(port), messages_(messages) {}

  // The sensor handed to the objects (null: the port's own, if any).
  void SetSensor(IStatusSensor* sensor) { sensor_ = sensor; }

  void Open() override;
  void Finish() override { port_.Finish(); }
  std::string Name() const override { return port_.Name(); }
  IStatusSensor* Sensor() override { return sensor_ ? sensor_ : port_.Sensor(); }

  const wchar_t* GetPortClassName() override { return port_.GetPortClassName(); }
  const wchar_t* GetPortAddress() override { return port_.GetPortAddress(); }
  int ReacquirePort(void* token) override;
  void ReleasePort(void* token) override;
  int ResumePort(int reserved) override { return Track(port_.ResumePort(reserved)); }
  int Read(void* buffer, std::uint32_t size, std::uint32_t* read) override {
    return Track(port_.Read(buffer, size, read));
  }
  int Write(const void* data, std::uint32_t size, std::uint32_t* written) override {
    return Track(port_.Write(data, size, written));
  }
  void PausePort(int reserved) override { port_.PausePort(reserved); }
  int GetNumCopies() override { return port_.GetNumCopies(); }
  int GetPortMode() override { return port_.GetPortMode(); }
  int SendDeviceBlock(const void* block, int size, int deviceKind, int param, const wchar_t* text) override {
    return Track(port_.SendDeviceBlock(block, size, deviceKind, param, text));
  }
  void SetPortParameters(const CStringW& text, std::uint32_t value) override { port_.SetPortParameters(text, value); }
  void CommitPortParameters() override { port_.CommitPortParameters(); }
  void Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) override {
    port_.Query(reply, request, replyLength);
    lastError_ = port_.LastError();
  }
  void SetStatusText(const CStringW& text) override { port_.SetStatusText(text); }

 private:
  // Keeps the port's reason for a failed call, which the output stage reads
  // from this port.
  int Track(int result) {
    lastError_ = port_.LastError();
    return result;
  }

  kvxspool::OutputPort& port_;
  CupsMessages& messages_;
  IStatusSensor* sensor_ = nullptr;
  int released_ = 0;
};

}  // namespace kvxcups
