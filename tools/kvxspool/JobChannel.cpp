/*
 * Frames the job channel as newline-terminated lines. LineReader keeps the bytes it reads from one
 * descriptor in buffer_ and hands out only whole lines, and it keeps a partial line across calls.
 * SendLine writes one JSON message as a single line, resuming after short or interrupted writes.
 * ParseMessage turns a received line into an object, or into null for anything else.
 */
#include "JobChannel.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kvxspool {

std::optional<std::string> LineReader::TakeLine() {
  std::size_t end = buffer_.find('\n');
  if (end == std::string::npos) {
    // The channel ends only when no newline has arrived and the partial line has already grown
    // past kMaxLine; the partial line is discarded.
    if (buffer_.size() > kMaxLine) {
      ended_ = true;
      buffer_.clear();
    }
    return std::nullopt;
  }
  std::string line = buffer_.substr(0, end);
  buffer_.erase(0, end + 1);
  return line;
}

std::optional<std::string> LineReader::Next(int timeoutMs) {
  for (;;) {
    if (auto line = TakeLine()) return line;
    if (ended_) return std::nullopt;
    pollfd entry{fd_, POLLIN, 0};
    // A time-out returns nothing but leaves ended_ false and keeps any partial line buffered for
    // the next call.
    int ready = ::poll(&entry, 1, timeoutMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      ended_ = true;
      return std::nullopt;
    }
    if (ready == 0) return std::nullopt;
    char chunk[4096];
    ssize_t count = ::read(fd_, chunk, sizeof chunk);
    if (count < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      ended_ = true;
      return std::nullopt;
    }
    if (count == 0) {
      ended_ = true;
      return std::nullopt;
    }
    buffer_.append(chunk, static_cast<std::size_t>(count));
  }
}

bool SendLine(int fd, const Json& message) {
  // Indent -1 keeps the message on one line; the replace handler keeps a string with invalid UTF-8
  // from throwing while it is dumped.
  std::string line = message.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    ssize_t count = ::write(fd, data, left);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += count;
    left -= static_cast<std::size_t>(count);
  }
  return true;
}

Json ParseMessage(const std::string& line) {
  // With exceptions off, malformed text parses to a discarded value, which is not an object and so
  // becomes null.
  Json message = Json::parse(line, nullptr, false);
  return message.is_object() ? message : Json();
}

}  // namespace kvxspool
