// The library's log in a CUPS job: errors the library logs while the job
// goes on (a stored template that was refused, say) become "WARNING:" lines,
// which the queue shows and logs; warnings and traces become "DEBUG:"
// lines, logged when the scheduler logs at debug level. A fault that stops
// the job is reported apart, as the job's "ERROR:" line.
#pragma once

#include "CupsMessages.h"

#include <kvxspooldata/services/LogReporter.h>

#include <memory>

namespace kvxcups {

class CupsLogSink : public ILogSink {
 public:
  explicit CupsLogSink(CupsMessages& messages) : messages_(messages) {}
  void Write(const LogRecord& record) override;

 private:
  CupsMessages& messages_;
};

// Sends the library's log to a sink for the lifetime of the object.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(std::shared_ptr<ILogSink> sink);
  ~ScopedLogSink();
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  std::shared_ptr<ILogSink> previous_;
};

}  // namespace kvxcups
