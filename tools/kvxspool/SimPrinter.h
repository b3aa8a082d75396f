// The virtual printer of "print --port sim:CONFIG.json": its port, its
// status sensor (when the config has a "sensor" object), its prompt answers,
// its virtual clock and the transcript of everything that happened.
#pragma once

#include "SimPort.h"
#include "SimScript.h"
#include "SimStatusSensor.h"
#include "SimUuidSource.h"
#include "Transcript.h"
#include "VirtualClock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kvxspool {

class SimPrinter {
 public:
  // Reads CONFIG.json. Throws ToolError (bad usage) naming the file, the
  // place and the fault.
  explicit SimPrinter(const std::string& configPath);

  SimPort& Port() { return *port_; }
  SimScript& Prompts() { return prompts_; }
  Transcript& Record() { return transcript_; }
  std::shared_ptr<VirtualClock> Clock() { return clock_; }
  // Virtual time after which the job is aborted: a script whose printer
  // never gets ready must still end.
  std::uint64_t TimeLimitMilliseconds() const { return timeLimitMs_; }
  // Virtual time at which the job's abort object is set, as an operator's
  // abort would; none when the config has no "abort_at_ms".
  std::optional<std::uint64_t> AbortAtMilliseconds() const { return abortAtMs_; }
  // The UUIDs the objects get ("uuids"); null when the config has none.
  std::shared_ptr<kvx::IUuidSource> Uuids() const { return uuids_; }

 private:
  Transcript transcript_;
  std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>();
  std::unique_ptr<SimPort> port_;
  std::unique_ptr<SimStatusSensor> sensor_;
  SimScript prompts_;
  std::uint64_t timeLimitMs_ = 3600 * 1000;
  std::optional<std::uint64_t> abortAtMs_;
  std::shared_ptr<SimUuidSource> uuids_;
};

}  // namespace kvxspool
