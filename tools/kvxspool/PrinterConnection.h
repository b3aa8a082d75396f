// The printer a job goes to, made from a port URI: a file or device, a raw
// socket printer, or the virtual printer with its own port, sensor, prompt
// script, clock and transcript. Shared by every command that runs the
// output stage.
#pragma once

#include "JobAbort.h"
#include "OutputPort.h"
#include "PortUri.h"
#include "SimPrinter.h"
#include "ToolPrompt.h"

#include <memory>

namespace kvxspool {

struct PrinterConnection {
  std::unique_ptr<SimPrinter> sim;  // null unless the port is sim:
  std::unique_ptr<OutputPort> devicePort;
  OutputPort* port = nullptr;  // the one to use: the device's or the virtual printer's
};

// Throws ToolError (bad usage) for a virtual printer config that does not fit.
PrinterConnection ConnectPrinter(const PortUri& uri, const PortSettings& settings);

// The virtual printer's waits pass in virtual time, each one recorded, and
// so does the time a user takes to answer a prompt; past its time limit the
// job is aborted, as an operator would. A config may also abort the job at a
// given virtual time (0: before the first call). abort must outlive sim.
void WireVirtualTime(SimPrinter& sim, JobAbort& abort, ToolPrompt& prompt);

}  // namespace kvxspool
