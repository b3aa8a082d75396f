// The pipe between "kvxspool serve" and the process that prints one job:
// one JSON object per line each way. The job's process reports progress,
// prompts and its end on standard output; the service sends answers,
// cancel and stop on the job's standard input.
//
//   job -> service  {"event":"progress","sections":N,"bytes":B}
//                   {"event":"prompt","text":"...","caption":"...","type":T}
//                   {"event":"end","state":"done|failed|cancelled|interrupted","result":"...","abort_reason":"..."}
//   service -> job  {"answer":"ok|cancel|yes|no|retry"}  {"cancel":true}  {"stop":true}
#pragma once

#include "FieldJson.h"

#include <optional>
#include <string>

namespace kvxspool {

// Reads lines from a file descriptor without blocking the caller longer
// than asked.
class LineReader {
 public:
  // The longest line taken; a longer one ends the channel (a peer that
  // talks nonsense).
  static constexpr std::size_t kMaxLine = 1 << 20;

  explicit LineReader(int fd) : fd_(fd) {}

  // The next complete line, waiting at most timeoutMs (-1: until one comes);
  // nothing after the time-out or at the end of input (see Ended).
  std::optional<std::string> Next(int timeoutMs);
  // Reads what is there without waiting and returns the next complete line.
  std::optional<std::string> NextAvailable() { return Next(0); }
  bool Ended() const { return ended_; }
  int Fd() const { return fd_; }

 private:
  std::optional<std::string> TakeLine();

  int fd_;
  std::string buffer_;
  bool ended_ = false;
};

// Writes one message as a line; false when the peer has gone.
bool SendLine(int fd, const Json& message);

// A message line as JSON; a line that is not an object gives null.
Json ParseMessage(const std::string& line);

}  // namespace kvxspool
