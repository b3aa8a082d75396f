/*
 * Turns the sensor library's configuration errors into usage errors, both when only checking a URI
 * and when making the sensor.
 */
#include "SensorUri.h"

#include "Command.h"

#include <SensorTarget.h>
#include <StatusSensorFactory.h>

namespace kvxspool {

void CheckSensorUri(const std::string& uri) {
  try {
    kvxsnmp::ParseSensorUri(uri);
  } catch (const kvxsnmp::SensorConfigError& error) {
    FailUsage(error.what());
  }
}

std::shared_ptr<IStatusSensor> MakeSensor(const std::string& uri) {
  try {
    return kvxsnmp::MakeStatusSensor(uri);
  } catch (const kvxsnmp::SensorConfigError& error) {
    FailUsage(error.what());
  }
}

}  // namespace kvxspool
