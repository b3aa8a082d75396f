/*
 * Builds an SnmpStatusSensor: parses the URI, lets the auth file overwrite what it sets, then
 * checks the settings, naming the target through Display so that no secret reaches the message.
 */
#include "StatusSensorFactory.h"

#include "SnmpStatusSensor.h"

namespace kvxsnmp {

std::unique_ptr<HostStatusSensor> MakeStatusSensor(const std::string& uri, const std::string& authFile,
                                                   SensorSettings settings) {
  SensorTarget target = ParseSensorUri(uri);
  if (!authFile.empty()) ReadAuthFile(authFile, target);
  // A cache time of 0 is allowed; a time-out below 1 ms is refused.
  if (settings.timeoutMilliseconds < 1 || settings.retries < 0 || settings.cacheMilliseconds < 0) {
    throw SensorConfigError(target.Display() + ": time-out, retries or cache time out of range");
  }
  return std::make_unique<SnmpStatusSensor>(std::move(target), std::move(settings));
}

}  // namespace kvxsnmp
