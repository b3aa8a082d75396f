// Status sensors named by a URI (snmp://[COMMUNITY@]HOST[:PORT]), for a
// printer whose port brings none of its own; a virtual printer's scripted
// sensor gives way to one.
#pragma once

#include <kvxspooldata/host/HostInterfaces.h>

#include <memory>
#include <string>

namespace kvxspool {

// Makes the sensor uri names (shared, so that it is deleted as what it
// is: the interface cannot be deleted). Contacts no printer yet. Throws
// ToolError (bad usage) for a URI that names no printer we can ask.
std::shared_ptr<IStatusSensor> MakeSensor(const std::string& uri);

// Checks uri as MakeSensor does, without making the sensor.
void CheckSensorUri(const std::string& uri);

}  // namespace kvxspool
