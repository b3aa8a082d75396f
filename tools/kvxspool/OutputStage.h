// The output stage: reads a job, possibly while it is still being written,
// and sends it to a port. Per section it sends a raw section's data as it
// is; per object of a sequence it runs the status dialogue
// (NeedsStatusCommunication, DoStatusSensorCommunication), then the port
// dialogue (NeedsPortCommunication, DoPortCommunication), then sends the
// object's raw data (GetReadByteStream). A dialogue that returns 0 stops the
// job with the object's GetAbortReason.
#pragma once

#include "JobAbort.h"
#include "JobFile.h"
#include "OutputPort.h"
#include "JobWait.h"
#include "Progress.h"
#include "Transcript.h"

#include <kvxspooldata/platform/Host.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kvxspool {

class OutputStage {
 public:
  // transcript may be null; the others must outlive the stage.
  OutputStage(OutputPort& port, JobAbort& abort, Transcript* transcript, Progress& progress)
      : port_(port), abort_(abort), transcript_(transcript), progress_(progress) {}

  // The clock the stream objects see during their dialogues and while they
  // make their raw data (the virtual printer's); the container keeps the
  // real one for its own lock retries. Null: the installed clock throughout.
  void SetObjectClock(std::shared_ptr<kvx::IClock> clock) { objectClock_ = std::move(clock); }

  // The status sensor the objects get in place of the port's own (a
  // printer's sensor named on the command line); null: the port's. It must
  // outlive the stage.
  void SetSensor(IStatusSensor* sensor) { sensor_ = sensor; }

  // Sends the job at path. Waits for a growing job, giving up after
  // timeoutSeconds without progress (0: never). Throws ToolError.
  void Run(const std::string& path, double timeoutSeconds);

 private:
  enum class Dialogue { Status, Port };

  void WaitForStartSection(JobFile& job, JobWait& wait);
  void OutputSequence(JobFile& job, IReadSectionInfo& section, const SpoolSectionHeaderFields& header);
  void RunDialogue(CStrOb& object, const std::string& className, Dialogue dialogue,
                   const SpoolSectionHeaderFields& header);
  void Send(const std::uint8_t* data, std::size_t size);
  // A piece of a raw section straight from the job's file, where the port
  // can take it so; returns how many bytes the port took.
  std::uint64_t SendFromFile(int source, std::uint64_t offset, std::uint64_t count);
  void CheckAbort();
  IStatusSensor* Sensor() { return sensor_ ? sensor_ : port_.Sensor(); }

  OutputPort& port_;
  JobAbort& abort_;
  Transcript* transcript_;
  Progress& progress_;
  std::shared_ptr<kvx::IClock> objectClock_;
  IStatusSensor* sensor_ = nullptr;
  std::string path_;
};

}  // namespace kvxspool
