// The job's abort object: set by Ctrl-C (SIGINT), optionally by SIGTERM, or
// by the tool itself (the
// virtual printer's time limit), polled by the stream objects in their waits
// and by the output stage between sends.
#pragma once

#include <kvxspooldata/host/HostInterfaces.h>

#include <string>

namespace kvxspool {

class JobAbort : public CAbortable {
 public:
  // Installs the SIGINT handler; a second Ctrl-C ends the program at once.
  JobAbort();
  virtual ~JobAbort();
  JobAbort(const JobAbort&) = delete;
  JobAbort& operator=(const JobAbort&) = delete;

  int IsAborted() override;
  void Abort(const std::string& reason);
  // Aborts the job on SIGTERM too (a spooler cancelling the job), until the
  // object is destroyed.
  void AbortOnTerminate();
  // Why the job was aborted ("interrupted" for Ctrl-C, "terminated" for
  // SIGTERM).
  std::string Reason() const;

 private:
  std::string reason_;
  bool terminateCaught_ = false;
};

}  // namespace kvxspool
