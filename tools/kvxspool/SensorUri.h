// Status sensors named by a URI, for a printer whose port brings none of its
// own (a virtual printer, sim:, brings its scripted sensor). No kind of
// sensor URI is known yet: every one is refused as bad usage.
#pragma once

#include <kvxspooldata/host/HostInterfaces.h>

#include <memory>
#include <string>

namespace kvxspool {

// Makes the sensor uri names (shared, so that it is deleted as what it
// is: the interface cannot be deleted). Throws ToolError (bad usage) for a URI that
// names no known kind of sensor.
std::shared_ptr<IStatusSensor> MakeSensor(const std::string& uri);

// Checks uri as MakeSensor does, without making the sensor.
void CheckSensorUri(const std::string& uri);

}  // namespace kvxspool
