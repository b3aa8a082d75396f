// The process-wide log reporter: printf-style messages with a level, the
// source file and the line. Records go to a sink; the default sink writes to
// standard error at levels up to the threshold (default 4, errors only), and
// tests install a sink that keeps every record.
#pragma once

#include <kvxspooldata/platform/CString.h>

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

class COvLogReporter {
 public:
  static COvLogReporter* Instance();
  static void ReleaseInstance();

  // Formats format (wide printf, %s is a wide string) with the arguments and
  // records it.
  void ReportStatusPF(const wchar_t* format, DebugLevels::DebugLevel level, const wchar_t* file, int line, ...);
  void ReportStatusV(const wchar_t* format, DebugLevels::DebugLevel level, const wchar_t* file, int line,
                     va_list args);

  // Installs a sink; null restores the standard-error sink. Returns the
  // previous one.
  std::shared_ptr<ILogSink> SetSink(std::shared_ptr<ILogSink> sink);
  // Records with a level above this are not written by the standard-error sink.
  void SetStderrThreshold(int level);

 private:
  COvLogReporter();
  std::mutex mutex_;
  std::shared_ptr<ILogSink> sink_;
};

// The wrapper each source file uses: Instance, ReportStatusPF, ReleaseInstance.
void KvxLog(int level, const wchar_t* file, int line, const wchar_t* format, ...);
