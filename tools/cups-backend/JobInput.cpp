/*
 * Gives the job a file path: a named file is used as given, while standard input is streamed in 64
 * KiB reads into a fresh temporary file that the destructor unlinks.
 */
#include "JobInput.h"

#include "Command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kvxcups {

namespace {

// Writes all of size bytes; false with errno set when it cannot.
bool WriteAll(int fd, const char* data, std::size_t size) {
  // Loops because write may store fewer bytes than asked; an interrupted call is retried with the
  // same bytes.
  while (size > 0) {
    ssize_t done = ::write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

JobInput::JobInput(const std::string& file, int input, const std::string& tempFolder) {
  if (!file.empty()) {
    path_ = file;
    return;
  }
  // With no TMPDIR the pattern is /tmp/kvx-job-XXXXXX; mkostemp replaces the six X's in place and
  // opens the file close-on-exec.
  std::string pattern = (tempFolder.empty() ? std::string("/tmp") : tempFolder) + "/kvx-job-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) kvxspool::FailJob(pattern + ": cannot make a temporary file for the job: " + std::strerror(errno));
  path_ = name.data();
  temporary_ = true;
  // A copy that fails leaves nothing behind.
  auto fail = [&](const std::string& message) {
    ::close(fd);
    ::unlink(path_.c_str());
    kvxspool::FailJob(message);
  };
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t got = ::read(input, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("standard input: " + std::string(std::strerror(errno)));
    if (got == 0) break;
    if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(got))) fail(path_ + ": " + std::strerror(errno));
  }
  // A constructor that throws never runs its destructor, so each failure path closes and unlinks
  // the temporary file itself before FailJob throws.
  if (::close(fd) != 0) {
    ::unlink(path_.c_str());
    kvxspool::FailJob(path_ + ": " + std::strerror(errno));
  }
}

JobInput::~JobInput() {
  if (temporary_) ::unlink(path_.c_str());
}

}  // namespace kvxcups
