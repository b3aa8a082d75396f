// The one way a host program gets a status sensor for a printer:
//
//   std::unique_ptr<kvxsnmp::HostStatusSensor> sensor =
//       kvxsnmp::MakeStatusSensor("snmp://public@printer.local", authFile);
//   object->DoStatusSensorCommunication(sensor.get(), port, abort);
//
// A sensor URI is snmp://[COMMUNITY@]HOST[:PORT] (SNMPv2c, community
// "public" and port 161 by default). The auth file, when given, holds the
// SNMPv1/v2c community or the SNMPv3 user, protocols and passwords
// (SensorTarget.h); secrets are taken only from there or the URI's
// community, and never shown or logged.
#pragma once

#include "PrinterStatus.h"

#include <kvxspooldata/host/HostInterfaces.h>

#include <functional>
#include <memory>
#include <string>

namespace kvxsnmp {

struct SensorSettings {
  int timeoutMilliseconds = 1000;  // per request
  int retries = 2;                 // per request, after the first try
  int cacheMilliseconds = 500;     // how long an answer is reused (real time)
  // Where the sensor's messages go, with a log level (4 error, 6 warning,
  // 8 trace). Empty: the library's log reporter.
  std::function<void(int level, const std::string& text)> log;
};

// A status sensor that the host owns. Besides the calls of IStatusSensor it
// gives the printer's whole state for a status view. Calls may come from
// several threads.
class HostStatusSensor : public IStatusSensor {
 public:
  virtual ~HostStatusSensor() = default;

  // The URI for messages, without secrets.
  virtual std::string Name() const = 0;
  // The printer's state and tables (both cached as the other calls are).
  virtual PrinterState State() = 0;
  virtual PrinterTables Tables() = 0;
  // The media of the first input (prtInputMediaName, else prtInputMediaType).
  virtual CStringW GetMediaName() = 0;
};

// Makes the sensor for uri; reads authFile when it is not empty. Contacts
// no printer yet. Throws SensorConfigError (SensorTarget.h) for a URI or
// auth file that cannot be used.
std::unique_ptr<HostStatusSensor> MakeStatusSensor(const std::string& uri, const std::string& authFile = std::string(),
                                                   SensorSettings settings = SensorSettings());

}  // namespace kvxsnmp
