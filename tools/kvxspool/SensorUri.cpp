#include "SensorUri.h"

#include "Command.h"

namespace kvxspool {

void CheckSensorUri(const std::string& uri) {
  FailUsage("sensor " + uri +
            ": unknown kind of sensor (no sensor URI is supported yet; a sim: port brings its own sensor)");
}

std::shared_ptr<IStatusSensor> MakeSensor(const std::string& uri) {
  CheckSensorUri(uri);
  return nullptr;
}

}  // namespace kvxspool
