// The process-wide log reporter: printf-style messages with a level, the
// source file and the line. Records go to a sink; the default sink writes to
// standard error at levels up to the threshold (default 4, errors only), and
// tests install a sink that keeps every record.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <atomic>
#include <cstdarg>

#include <memory>
#include <mutex>
#include <vector>

namespace DebugLevels {
enum DebugLevel { Error = 4, Warning = 6, Trace = 8 };
}

struct LogRecord {
  int level = 0;
  CStringW file;
  int line = 0;
  CStringW message;
};

class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const LogRecord& record) = 0;
};

// Writes "[level] file(line): message" as one line of UTF-8 to standard
// error for records whose level is at most the threshold.
class CStderrLogSink : public ILogSink {
 public:
  explicit CStderrLogSink(int threshold = DebugLevels::Error) : threshold_(threshold) {}
  void Write(const LogRecord& record) override;
  void SetThreshold(int level) { threshold_.store(level); }
  int Threshold() const { return threshold_.load(); }
  // The line Write emits for a record, without the line end.
  static CStringW FormatLine(const LogRecord& record);

 private:
  std::atomic<int> threshold_;
};

// Keeps every record in memory (tests read them back).
class CMemoryLogSink : public ILogSink {
 public:
  void Write(const LogRecord& record) override;
  std::vector<LogRecord> Records() const;
  // True when a record's message contains text.
  bool Contains(const CStringW& text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

// The reporter is one object for the whole process. It is made on the first
// Instance() and lives until the process ends: ReleaseInstance() marks the
// end of one use (it keeps a count of the uses in progress) but never
// destroys the reporter, so a report made on another thread cannot meet a
// destroyed one. All calls are thread-safe; the sink is called outside the
// reporter's lock and must be thread-safe itself.
class COvLogReporter {
 public:
  static COvLogReporter* Instance();
  static void ReleaseInstance();
  // Instance() calls not yet matched by ReleaseInstance().
  static int UsesInProgress();

  // Formats format (wide printf, %s is a wide string) with the arguments and
  // records it.
  void ReportStatusPF(const wchar_t* format, DebugLevels::DebugLevel level, const wchar_t* file, int line, ...);
  void ReportStatusV(const wchar_t* format, DebugLevels::DebugLevel level, const wchar_t* file, int line,
                     va_list args);
  // Records a finished message (any int level; no formatting).
  void Report(int level, const wchar_t* file, int line, const CStringW& message);

  // Installs a sink; null restores the standard-error sink. Returns the
  // previous one.
  std::shared_ptr<ILogSink> SetSink(std::shared_ptr<ILogSink> sink);
  // Records with a level above this are not written by the standard-error sink.
  void SetStderrThreshold(int level);

 private:
  COvLogReporter();
  std::mutex mutex_;
  std::shared_ptr<ILogSink> sink_;
  std::shared_ptr<CStderrLogSink> stderr_sink_;
};

// The wrapper each source file uses: Instance, ReportStatusPF, ReleaseInstance.
// format is a wide printf format from the code ("%s" takes a const wchar_t*).
void KvxLog(int level, const wchar_t* file, int line, const wchar_t* format, ...);
