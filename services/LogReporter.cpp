// The process-wide log reporter and its two sinks.

#include <kvxspooldata/services/LogReporter.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

// Counts Instance calls not yet matched by ReleaseInstance.
std::atomic<int> g_uses_in_progress{0};

}  // namespace

CStringW CStderrLogSink::FormatLine(const LogRecord& record) {
  CStringW line;
  line.Format(L"[%d] %s(%d): %s", record.level, record.file.GetString(), record.line, record.message.GetString());
  return line;
}

void CStderrLogSink::Write(const LogRecord& record) {
  // Records whose level is numerically greater than the threshold are dropped.
  if (record.level > Threshold()) return;
  // One fwrite per record so that lines of different threads do not mix.
  std::string text = kvx::WideToUtf8(FormatLine(record).view());
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// Keeps every record whatever its level.
void CMemoryLogSink::Write(const LogRecord& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.push_back(record);
}

// Returns a copy, so the caller can go through it without holding the lock.
std::vector<LogRecord> CMemoryLogSink::Records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

// Searches only the message text, not the file name.
bool CMemoryLogSink::Contains(const CStringW& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const LogRecord& record : records_) {
    if (record.message.Find(text.GetString()) >= 0) return true;
  }
  return false;
}

void CMemoryLogSink::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
}

// The reporter starts out writing to its own stderr sink.
COvLogReporter::COvLogReporter() : stderr_sink_(std::make_shared<CStderrLogSink>()) { sink_ = stderr_sink_; }

COvLogReporter* COvLogReporter::Instance() {
  // Never destroyed: reports may still arrive from static destructors and
  // other threads while the process ends.
  static COvLogReporter* const reporter = new COvLogReporter();
  // Each call raises the count; the caller must pair it with ReleaseInstance, as KvxLog does.
  g_uses_in_progress.fetch_add(1);
  return reporter;
}

void COvLogReporter::ReleaseInstance() {
  // Lowers the count by one but never below zero, so an unmatched release changes nothing.
  int uses = g_uses_in_progress.load();
  while (uses > 0 && !g_uses_in_progress.compare_exchange_weak(uses, uses - 1)) {
  }
}

int COvLogReporter::UsesInProgress() { return g_uses_in_progress.load(); }

void COvLogReporter::ReportStatusPF(const wchar_t* format, DebugLevels::DebugLevel level, const wchar_t* file,
                                    int line, ...) {
  va_list args;
  va_start(args, line);
  ReportStatusV(format, level, file, line, args);
  va_end(args);
}

void COvLogReporter::ReportStatusV(const wchar_t* format, DebugLevels::DebugLevel level, const wchar_t* file, int line,
                                   va_list args) {
  CStringW message;
  // A null format still produces a report, with an empty message.
  if (format) message.FormatV(format, args);
  Report(static_cast<int>(level), file, line, message);
}

void COvLogReporter::Report(int level, const wchar_t* file, int line, const CStringW& message) {
  LogRecord record;
  record.level = level;
  record.file = file;
  record.line = line;
  record.message = message;
  // The sink is copied under the lock and written to outside it: the copy keeps the sink alive
  // even if SetSink replaces it meanwhile, and a slow sink does not hold up SetSink.
  std::shared_ptr<ILogSink> sink;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sink = sink_;
  }
  sink->Write(record);
}

std::shared_ptr<ILogSink> COvLogReporter::SetSink(std::shared_ptr<ILogSink> sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::shared_ptr<ILogSink> previous = std::move(sink_);
  // A null sink restores the stderr sink; the previous one is returned so the caller can put it
  // back.
  sink_ = sink ? std::move(sink) : stderr_sink_;
  return previous;
}

// Changes the stderr sink even while another sink is installed.
void COvLogReporter::SetStderrThreshold(int level) { stderr_sink_->SetThreshold(level); }

void KvxLog(int level, const wchar_t* file, int line, const wchar_t* format, ...) {
  CStringW message;
  if (format) {
    va_list args;
    va_start(args, format);
    message.FormatV(format, args);
    va_end(args);
  }
  COvLogReporter* reporter = COvLogReporter::Instance();
  reporter->Report(level, file, line, message);
  COvLogReporter::ReleaseInstance();
}
