// The ports that "kvxspool print" sends a job to. Each is the IPort that the
// job's stream objects talk to and also carries the job's data stream; the
// output stage opens it before the job and finishes it afterwards.
#pragma once

#include <kvxspooldata/host/HostInterfaces.h>

#include <cstdint>
#include <functional>
#include <string>

namespace kvxspool {

// What the host reports about a port that has no configuration of its own
// (file and tcp ports).
struct PortSettings {
  int copies = 1;
  int mode = 0;
  double connectTimeoutSeconds = 10;
  double writeTimeoutSeconds = 60;
  double readTimeoutSeconds = 5;
  int retries = 3;
  // The pause before the first retry; it doubles with each retry up to
  // the longest.
  int firstRetryMs = 500;
  int longestRetryMs = 5000;
};

class OutputPort : public IPort {
 public:
  virtual ~OutputPort() = default;

  // Opens the port; throws ToolError naming the port and the cause.
  virtual void Open() = 0;
  // Hands on every byte written so far (waiting for the device where the
  // transport can tell) and closes the port; throws ToolError.
  virtual void Finish() = 0;
  // Sends up to count bytes of the open descriptor source, from its byte
  // offset on, straight from the file where the transport allows it
  // (sendfile), without copying them through user space. Returns how many it
  // sent: fewer than count (0 by default) when the system cannot send from
  // this file, and the caller sends the rest with Write; -1, with LastError()
  // set, when the port failed as a failing Write would.
  virtual std::int64_t WriteFromFile(int source, std::uint64_t offset, std::uint64_t count) {
    (void)source;
    (void)offset;
    (void)count;
    return 0;
  }
  // The port as the user named it, for messages ("tcp://host:9100").
  virtual std::string Name() const = 0;
  // Why the last failing call failed.
  const std::string& LastError() const { return lastError_; }

  // The status sensor that goes with the port, or null when there is none.
  virtual IStatusSensor* Sensor() { return nullptr; }

  // Where status texts (the progress line) and notes for the user (a line
  // on standard error) go; nowhere by default.
  void SetListeners(std::function<void(const std::string&)> status, std::function<void(const std::string&)> note) {
    statusListener_ = std::move(status);
    noteListener_ = std::move(note);
  }

 protected:
  void Note(const std::string& text) {
    if (noteListener_) noteListener_(text);
  }

  std::string lastError_;
  std::function<void(const std::string&)> statusListener_;
  std::function<void(const std::string&)> noteListener_;
};

// The common part of the file and tcp ports: a class name, an address, the
// copies and mode from the command line, no universal-port driver, and
// release/reacquire that keep the connection (see docs/kvxspool.md).
class DevicePort : public OutputPort {
 public:
  DevicePort(std::wstring className, std::wstring address, const PortSettings& settings)
      : className_(std::move(className)), address_(std::move(address)), settings_(settings) {}

  const wchar_t* GetPortClassName() override { return className_.c_str(); }
  const wchar_t* GetPortAddress() override { return address_.c_str(); }
  int ReacquirePort(void* token) override;
  void ReleasePort(void* token) override;
  int ResumePort(int reserved) override;
  void PausePort(int reserved) override;
  int GetNumCopies() override { return settings_.copies; }
  int GetPortMode() override { return settings_.mode; }
  // Only a universal port forwards a maker's parameter block to its driver.
  int SendDeviceBlock(const void* block, int size, int deviceKind, int param, const wchar_t* text) override;
  void SetPortParameters(const CStringW& text, std::uint32_t value) override;
  void CommitPortParameters() override {}
  void SetStatusText(const CStringW& text) override;

 protected:
  // Waits until the device has taken every byte written so far; false with
  // lastError_ set when it cannot.
  virtual bool Drain() { return true; }
  // Whether the port can still be used after a release.
  virtual bool Usable() = 0;

  std::wstring className_;
  std::wstring address_;
  PortSettings settings_;
};

}  // namespace kvxspool
