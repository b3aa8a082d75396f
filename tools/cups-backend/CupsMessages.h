// The lines a CUPS backend writes on standard error, which the scheduler
// reads (man 7 filter): "INFO:" sets the queue's printer-state-message,
// "WARNING:" and "ERROR:" set it and go to the error log, "DEBUG:" goes to
// the log only when the scheduler logs at debug level, and "STATE: +reason"
// / "STATE: -reason" add and remove printer-state-reasons. Each message is
// one line: line ends in a text become spaces, and a line is cut to the
// length the scheduler takes.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace kvxcups {

class CupsMessages {
 public:
  // write gets each finished line, with its line end. maxLine: the longest
  // line the scheduler takes, line end included (CUPS_MAX_MESSAGE).
  explicit CupsMessages(std::function<void(const std::string&)> write, std::size_t maxLine = kDefaultMaxLine);

  void Info(const std::string& text) { Line("INFO: ", text); }
  void Warning(const std::string& text) { Line("WARNING: ", text); }
  void Error(const std::string& text) { Line("ERROR: ", text); }
  void Debug(const std::string& text) { Line("DEBUG: ", text); }

  // A printer-state-reason that stays while anyone holds it: the first
  // Raise adds it, the Lower that matches the last Raise removes it.
  void Raise(const std::string& reason);
  void Lower(const std::string& reason);
  // Removes a reason whoever raised it (one left over from an earlier run
  // of the queue, such as "offline-report" once the printer answers).
  void Clear(const std::string& reason);
  // Removes every reason still raised (at the end of the job).
  void LowerAll();

  static constexpr std::size_t kDefaultMaxLine = 2048;

 private:
  void Line(const char* prefix, const std::string& text);

  std::function<void(const std::string&)> write_;
  std::size_t maxLine_;
  std::map<std::string, int> raised_;
};

}  // namespace kvxcups
