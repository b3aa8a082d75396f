/*
 * Routes the library's log records into scheduler lines through CupsMessages, for as long as a
 * ScopedLogSink holds the reporter's sink.
 */
#include "CupsLogSink.h"

namespace kvxcups {

void CupsLogSink::Write(const LogRecord& record) {
  const std::string line = kvx::WideToUtf8(CStderrLogSink::FormatLine(record).view());
  // Error, and any level that compares at or below it, becomes a WARNING line; every other level
  // becomes a DEBUG line.
  if (record.level <= DebugLevels::Error) {
    messages_.Warning(line);
  } else {
    messages_.Debug(line);
  }
}

ScopedLogSink::ScopedLogSink(std::shared_ptr<ILogSink> sink) {
  COvLogReporter* reporter = COvLogReporter::Instance();
  previous_ = reporter->SetSink(std::move(sink));
  COvLogReporter::ReleaseInstance();
}

ScopedLogSink::~ScopedLogSink() {
  COvLogReporter* reporter = COvLogReporter::Instance();
  reporter->SetSink(previous_);
  COvLogReporter::ReleaseInstance();
}

}  // namespace kvxcups
