// Where a print goes: the port that a port URI names (file:, tcp://) or the
// virtual printer (sim:), with what the virtual printer adds to a print: its
// prompt script and transcript, its clock for the objects, its UUIDs, and
// the virtual time that passes in waits and prompts, which aborts the job
// at the printer's time limit or at its scripted abort. "kvxspool print"
// and the CUPS backend print through it.
#pragma once

#include "JobAbort.h"
#include "OutputPort.h"
#include "OutputStage.h"
#include "PortUri.h"
#include "RecordedSensor.h"
#include "SimPrinter.h"
#include "ToolPrompt.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kvxspool {

class PrintTarget {
 public:
  // settings apply to file and tcp ports. Throws ToolError (bad usage) for a
  // sim config that does not fit.
  PrintTarget(const PortUri& uri, const PortSettings& settings);

  OutputPort& Port() { return *port_; }
  // The virtual printer's transcript, or null for a real port.
  Transcript* Record() { return sim_ ? &sim_->Record() : nullptr; }
  // The UUIDs the objects make (the virtual printer's "uuids"), or null.
  std::shared_ptr<kvx::IUuidSource> Uuids() const { return sim_ ? sim_->Uuids() : nullptr; }

  // The prompt for the objects' message boxes: the virtual printer's script
  // first, then answer, then the prompt's fallback. note shows a line to the
  // user. The prompts are recorded in record, by default the virtual
  // printer's transcript (none for a real port).
  std::shared_ptr<ToolPrompt> MakePrompt(std::optional<PromptAnswer> answer,
                                         std::function<void(const std::string&)> note,
                                         Transcript* record = nullptr);

  // Joins the virtual printer's time to the print: the stage's objects see
  // its clock, every wait is recorded, answering a prompt takes time, and
  // abort is set at the time limit or the scripted abort. Nothing for a
  // real port.
  void Attach(OutputStage& stage, JobAbort& abort, ToolPrompt& prompt);

  // Gives the stage's objects a printer's own status sensor. The virtual
  // printer's scripted sensor then gives way: the answers change in real
  // time, so its waits take real time too, and every call on the sensor is
  // recorded in its transcript. sensor must outlive the target.
  void AttachSensor(OutputStage& stage, IStatusSensor& sensor);

 private:
  std::unique_ptr<SimPrinter> sim_;
  std::unique_ptr<OutputPort> device_;
  OutputPort* port_ = nullptr;
  std::unique_ptr<RecordedSensor> recordedSensor_;
};

}  // namespace kvxspool
