/*
 * Implements the file: port, which writes a job either to a regular file or to a character device.
 * Open decides which by stat and sets device_, and that flag steers everything after it. Device
 * writes wait on poll with the write time-out, regular files may take bytes by sendfile, and only
 * devices are read back through Read and Query. Finish syncs a regular file and closes the
 * descriptor. openedBefore_ makes a later Open of the same port append instead of truncate.
 */
#include "FilePort.h"

#include "Command.h"
#include "FileRangeSend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kvxspool {

namespace {
// Converts the settings' seconds into a poll time-out. Zero or less becomes -1, meaning wait
// without limit; 2.5 s becomes 2500 ms.
int Milliseconds(double seconds) { return seconds <= 0 ? -1 : static_cast<int>(seconds * 1000); }
}  // namespace

FilePort::FilePort(std::string path, const PortSettings& settings)
    : DevicePort(L"FilePort", kvx::Utf8ToWide(path), settings), path_(std::move(path)) {}

FilePort::~FilePort() {
  if (fd_ >= 0) ::close(fd_);
}

void FilePort::Open() {
  struct stat info{};
  // device keeps the stat result even when the write-only fallback clears device_, so the error
  // handling below still knows a device node was meant.
  const bool device = ::stat(path_.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
  device_ = device;
  if (device_) {
    // Read and write, for the back channel; a device that cannot be read
    // still takes the job.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    // When read-write is refused, the device is opened write-only and treated like a file from
    // then on: no poll before writes and no back channel.
    if (fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EINVAL)) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      device_ = false;
    }
  } else {
    // A port opened again (the next copy of a job) adds to the file.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | (openedBefore_ ? O_APPEND : O_TRUNC) | O_CLOEXEC, 0644);
  }
  // errno is saved before Name() and strerror run. Any other failure ends the job through FailJob,
  // which throws. PortUnreachable instead marks a device that may be reachable later.
  if (fd_ < 0) {
    const int error = errno;
    // A printer device that is switched off or in use by another program
    // may be there later.
    if (device && (error == ENXIO || error == ENODEV || error == EBUSY)) {
      throw PortUnreachable(Name() + ": " + std::strerror(error));
    }
    FailJob(Name() + ": " + std::strerror(error));
  }
  // Set only after a successful open, so a failed first open still truncates on the next attempt.
  openedBefore_ = true;
}

// fd_ is cleared before anything can fail, so a throwing FailJob leaves no descriptor for the
// destructor to close again. Devices are not fsynced, and EINVAL (a target that cannot be synced)
// is not an error. On fsync failure the descriptor is still closed before the job fails.
void FilePort::Finish() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (!device_ && ::fsync(fd) != 0 && errno != EINVAL) {
    int error = errno;
    ::close(fd);
    FailJob(Name() + ": " + std::strerror(error));
  }
  if (::close(fd) != 0) FailJob(Name() + ": " + std::strerror(errno));
}

// Loops until every byte is written, since write may take only part of the data. For a device,
// poll first waits for room, so a stalled printer ends with a time-out message instead of
// blocking. EINTR and EAGAIN retry the same bytes.
bool FilePort::WriteAll(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    if (device_) {
      pollfd ready{fd_, POLLOUT, 0};
      int polled = ::poll(&ready, 1, Milliseconds(settings_.writeTimeoutSeconds));
      if (polled < 0 && errno == EINTR) continue;
      if (polled == 0) {
        lastError_ = "the device took no data for " + std::to_string(settings_.writeTimeoutSeconds) + " s";
        return false;
      }
    }
    ssize_t done = ::write(fd_, data, size);
    if (done < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      lastError_ = std::strerror(errno);
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// Reports success only when all size bytes went out. On failure *written stays 0, even if some
// bytes were sent.
int FilePort::Write(const void* data, std::uint32_t size, std::uint32_t* written) {
  if (written) *written = 0;
  if (fd_ < 0) {
    lastError_ = "the port is not open";
    return 0;
  }
  if (!WriteAll(static_cast<const std::uint8_t*>(data), size)) return 0;
  if (written) *written = size;
  return 1;
}

std::int64_t FilePort::WriteFromFile(int source, std::uint64_t offset, std::uint64_t count) {
  if (fd_ < 0) {
    lastError_ = "the port is not open";
    return -1;
  }
  // Returning 0 sent bytes makes the caller send the range through Write, so device writes keep
  // their poll time-out.
  if (device_) return 0;
  return SendFileRange(fd_, source, offset, count, &lastError_);
}

// Keeps reading until size bytes arrive, waiting at most the read time-out before each read. A
// time-out, the end of the back channel or a read error stops early, records the reason in
// lastError_ and returns the count so far.
std::size_t FilePort::ReadWithTimeout(std::uint8_t* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    pollfd ready{fd_, POLLIN, 0};
    int polled = ::poll(&ready, 1, Milliseconds(settings_.readTimeoutSeconds));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      lastError_ = "no answer within " + std::to_string(settings_.readTimeoutSeconds) + " s";
      break;
    }
    ssize_t done = ::read(fd_, buffer + got, size - got);
    if (done < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (done <= 0) {
      lastError_ = done == 0 ? "the device closed its back channel" : std::strerror(errno);
      break;
    }
    got += static_cast<std::size_t>(done);
  }
  return got;
}

int FilePort::Read(void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (read) *read = 0;
  if (fd_ < 0 || !device_) {
    lastError_ = "a file has no back channel to read from";
    return 0;
  }
  std::size_t got = ReadWithTimeout(static_cast<std::uint8_t*>(buffer), size);
  if (read) *read = static_cast<std::uint32_t>(got);
  // A short read returns 0, but *read still tells how many bytes arrived.
  return got == size ? 1 : 0;
}

// Sends request and then, for a device with replyLength > 0, reads up to that many bytes. reply is
// shrunk to what actually came, for example 3 bytes of an expected 8. A file or a failed write
// leaves reply empty.
void FilePort::Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) {
  reply.clear();
  if (fd_ < 0 || !WriteAll(request.data(), request.size())) return;
  if (!device_ || replyLength <= 0) return;
  reply.resize(static_cast<std::size_t>(replyLength));
  reply.resize(ReadWithTimeout(reply.data(), reply.size()));
}

}  // namespace kvxspool
