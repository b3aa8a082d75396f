// The virtual printer's status sensor: every call answered from the
// config's "sensor" scripts (by call name) and recorded in the transcript
// with its arguments and answer. It is of the status-monitor class that the
// config's "sensor.class" names, so that the objects that look for a class
// find it, or not, as they would on a real printer.
#pragma once

#include "SimScript.h"
#include "Transcript.h"

#include <kvxspooldata/host/HostInterfaces.h>

#include <memory>
#include <string>

namespace kvxspool {

class SimStatusSensor {
 public:
  // sensor: the config's "sensor" object. Throws ToolError (bad usage)
  // naming where and the fault, also for the answers of a call that the
  // chosen class does not have.
  static std::unique_ptr<SimStatusSensor> Make(const Json& sensor, const std::string& where, Transcript& transcript,
                                               const VirtualClock* clock);

  virtual ~SimStatusSensor() = default;

  // The sensor as the stream objects get it.
  virtual IStatusSensor* Interface() = 0;
};

}  // namespace kvxspool
