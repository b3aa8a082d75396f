/*
 * Implements a raw TCP printer port that keeps every byte until the printer's TCP stack
 * acknowledges it, so that a lost connection can be replaced without losing or repeating confirmed
 * data. Write, WriteFromFile and Query all go through SendReliably, which sends pending resend_
 * bytes before new data, calls SendSome for each system call and records what the kernel took in
 * unacknowledged_. UpdateAcknowledged uses the kernel's tcpi_bytes_acked, measured from the count
 * at connect, to drop the confirmed front of that buffer. On a loss, Recover turns the unconfirmed
 * bytes into resend_ and reconnects. Drain waits for the last acknowledgements before Finish shuts
 * the socket down.
 */
#include "TcpPort.h"

#include "Command.h"

#include <kvxspooldata/platform/FileSysCalls.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/tcp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace kvxspool {

namespace {

// TCP connection states as the kernel reports them in tcp_info.
constexpr int kTcpEstablished = 1;
constexpr int kTcpCloseWait = 8;  // the peer has closed its side; ours still sends

// A time-out of zero or less becomes -1, which makes poll wait without limit; 2.5 s gives 2500 ms,
// and fractions of a millisecond are dropped.
int Milliseconds(double seconds) { return seconds <= 0 ? -1 : static_cast<int>(seconds * 1000); }

// Trims trailing zeros and then a bare point: 2.5 gives "2.500000" and then "2.5 s"; 30 gives
// "30.000000", then "30.", then "30 s".
std::string SecondsText(double seconds) {
  std::string text = std::to_string(seconds);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + " s";
}

// The numeric address of the peer a socket is connected to ("192.168.1.50",
// "::1"), or empty when it cannot be told.
std::string PeerAddress(int fd) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return std::string();
  char text[INET6_ADDRSTRLEN] = {};
  const void* address = nullptr;
  // Families other than IPv4 and IPv6 leave address null, so the result is empty.
  if (peer.ss_family == AF_INET) address = &reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr;
  if (peer.ss_family == AF_INET6) address = &reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr;
  if (address == nullptr || ::inet_ntop(peer.ss_family, address, text, sizeof text) == nullptr) return std::string();
  return text;
}

// Zeroes the struct first so that fields the kernel does not fill read as 0; false when getsockopt
// fails.
bool ReadTcpInfo(int fd, tcp_info* info) {
  socklen_t length = sizeof *info;
  std::memset(info, 0, sizeof *info);
  return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, info, &length) == 0;
}

}  // namespace

SharedFile::~SharedFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Copies the bytes into the chunk so that the chunk does not depend on the caller's buffer after
// the call returns; a zero size adds no chunk.
void UnacknowledgedBytes::Append(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  chunks_.push_back(Chunk{std::vector<std::uint8_t>(data, data + size), nullptr, 0, size});
  size_ += size;
}

void UnacknowledgedBytes::AppendFileRange(std::shared_ptr<const SharedFile> file, std::uint64_t offset,
                                          std::size_t size) {
  if (size == 0) return;
  // A range that continues the last one of the same file grows it.
  if (!chunks_.empty() && file && chunks_.back().file == file && chunks_.back().offset + chunks_.back().size == offset) {
    chunks_.back().size += size;
  } else {
    chunks_.push_back(Chunk{{}, std::move(file), offset, size});
  }
  size_ += size;
}

// count is clamped to the stored size. Example with chunks of 100 and 50 bytes and frontOffset_ 0:
// dropping 120 pops the first chunk (left is 100), then 20 is less than 50, so frontOffset_
// becomes 20.
void UnacknowledgedBytes::DropFront(std::size_t count) {
  count = std::min(count, size_);
  size_ -= count;
  while (count > 0) {
    std::size_t left = chunks_.front().size - frontOffset_;
    if (count < left) {
      frontOffset_ += count;
      return;
    }
    count -= left;
    chunks_.pop_front();
    frontOffset_ = 0;
  }
}

// The first chunk skips its already dropped frontOffset_ bytes. File ranges are read with pread,
// which leaves the descriptor's position alone, and EINTR is retried. A short read stops all
// further copying and returns false, with errno from pread and bytes only partly filled. The
// buffer is cleared in every case.
bool UnacknowledgedBytes::TakeAll(std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  bytes.reserve(size_);
  bool whole = true;
  for (std::size_t i = 0; i < chunks_.size() && whole; ++i) {
    const Chunk& chunk = chunks_[i];
    const std::size_t skip = i == 0 ? frontOffset_ : 0;
    if (!chunk.file) {
      bytes.insert(bytes.end(), chunk.bytes.begin() + static_cast<std::ptrdiff_t>(skip), chunk.bytes.end());
      continue;
    }
    std::size_t at = bytes.size();
    const std::size_t want = chunk.size - skip;
    // Grows the vector first so that pread writes straight into its storage at the right place.
    bytes.resize(at + want);
    for (std::size_t done = 0; done < want;) {
      const ssize_t got = ::pread(chunk.file->Fd(), bytes.data() + at + done, want - done,
                                  static_cast<off_t>(chunk.offset + skip + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        whole = false;
        break;
      }
      done += static_cast<std::size_t>(got);
    }
  }
  chunks_.clear();
  frontOffset_ = 0;
  size_ = 0;
  return whole;
}

// The base is given the host name as the address; ConnectOnce replaces it with the numeric peer
// address once connected.
TcpPort::TcpPort(std::string host, std::string service, const PortSettings& settings)
    : DevicePort(L"TcpPort", kvx::Utf8ToWide(host), settings), host_(std::move(host)), service_(std::move(service)) {}

TcpPort::~TcpPort() { CloseSocket(); }

std::string TcpPort::Name() const {
  bool ipv6 = host_.find(':') != std::string::npos;
  return "tcp://" + (ipv6 ? "[" + host_ + "]" : host_) + ":" + service_;
}

// Setting -1 makes repeated calls harmless; throughout the class fd_ < 0 means there is no
// connection.
void TcpPort::CloseSocket() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Tries each resolved address in order with a non-blocking connect bounded by the connect
// time-out, and keeps the first that succeeds; error ends up holding the message of the last
// failure.
bool TcpPort::ConnectOnce(std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* addresses = nullptr;
  int resolved = ::getaddrinfo(host_.c_str(), service_.c_str(), &hints, &addresses);
  if (resolved != 0) {
    *error = std::string("cannot resolve the address: ") + ::gai_strerror(resolved);
    return false;
  }
  *error = "no address to connect to";
  for (addrinfo* address = addresses; address; address = address->ai_next) {
    int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address->ai_protocol);
    if (fd < 0) {
      *error = std::strerror(errno);
      continue;
    }
    int status = ::connect(fd, address->ai_addr, address->ai_addrlen);
    // The connect is still in progress: waiting for writability ends it, and SO_ERROR then gives
    // its real result, which is copied into errno so that the shared failure branch below reports
    // it.
    if (status != 0 && errno == EINPROGRESS) {
      pollfd ready{fd, POLLOUT, 0};
      int polled;
      do {
        polled = ::poll(&ready, 1, Milliseconds(settings_.connectTimeoutSeconds));
      } while (polled < 0 && errno == EINTR);
      if (polled == 0) {
        *error = "connection timed out after " + SecondsText(settings_.connectTimeoutSeconds);
        ::close(fd);
        continue;
      }
      int socketError = 0;
      socklen_t length = sizeof socketError;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length);
      status = socketError == 0 ? 0 : -1;
      errno = socketError;
    }
    if (status != 0) {
      *error = std::strerror(errno);
      ::close(fd);
      continue;
    }
    fd_ = fd;
    // The printer's numeric address, whatever name it was given by: objects
    // that talk to network printers recognise them by an IP address.
    const std::string peer = PeerAddress(fd_);
    if (!peer.empty()) address_ = kvx::Utf8ToWide(peer);
    tcp_info info;
    // Records the kernel's acknowledged count at connect as the baseline and restarts the sent
    // count, so that UpdateAcknowledged counts only this connection's bytes; the baseline is 0 if
    // TCP_INFO cannot be read.
    ackedAtConnect_ = ReadTcpInfo(fd_, &info) ? info.tcpi_bytes_acked : 0;
    sentOnConnection_ = 0;
    ::freeaddrinfo(addresses);
    return true;
  }
  ::freeaddrinfo(addresses);
  return false;
}

// With firstRetryMs 500, longestRetryMs 4000 and retries 3, there are four attempts with sleeps of
// 500, 1000 and 2000 ms between them; retries 0 means a single attempt.
bool TcpPort::ConnectWithRetries(std::string* error) {
  int delayMs = settings_.firstRetryMs;
  for (int attempt = 0;; ++attempt) {
    if (ConnectOnce(error)) return true;
    if (attempt >= settings_.retries) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    delayMs = std::min(delayMs * 2, settings_.longestRetryMs);
  }
}

void TcpPort::Open() {
  std::string error;
  if (!ConnectWithRetries(&error)) throw PortUnreachable(Name() + ": " + error);
}

// Example: baseline 1, tcpi_bytes_acked 801, 1000 bytes sent gives 800 acknowledged and 200 in
// flight, so 800 of 1000 held bytes are dropped. Any drop counts as progress and resets the
// counter that limits Recover.
void TcpPort::UpdateAcknowledged() {
  if (fd_ < 0) return;
  tcp_info info;
  if (!ReadTcpInfo(fd_, &info)) return;
  std::uint64_t acknowledged = info.tcpi_bytes_acked > ackedAtConnect_ ? info.tcpi_bytes_acked - ackedAtConnect_ : 0;
  acknowledged = std::min(acknowledged, sentOnConnection_);
  std::uint64_t inFlight = sentOnConnection_ - acknowledged;
  if (unacknowledged_.Size() > inFlight) {
    unacknowledged_.DropFront(static_cast<std::size_t>(unacknowledged_.Size() - inFlight));
    recoveriesWithoutProgress_ = 0;
  }
}

// Checks in this order: a pending socket error, then POLLERR or POLLHUP from a zero-wait poll that
// asks for no events, then a TCP state other than established or close-wait. Each check that finds
// a problem records lossCause_.
bool TcpPort::ConnectionBroken() {
  if (fd_ < 0) return true;
  int socketError = 0;
  socklen_t length = sizeof socketError;
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &socketError, &length) == 0 && socketError != 0) {
    lossCause_ = std::strerror(socketError);
    return true;
  }
  pollfd state{fd_, 0, 0};
  if (::poll(&state, 1, 0) > 0 && (state.revents & (POLLERR | POLLHUP))) {
    lossCause_ = "the connection was closed";
    return true;
  }
  tcp_info info;
  if (ReadTcpInfo(fd_, &info) && info.tcpi_state != kTcpEstablished && info.tcpi_state != kTcpCloseWait) {
    lossCause_ = "the connection was closed";
    return true;
  }
  return false;
}

// Waits for writability up to the write time-out (no limit when it is zero or less), then makes
// one sendfile or send call. Any positive count returns Sent, EAGAIN and EINTR retry, and TimedOut
// leaves lossCause_ untouched.
TcpPort::SendOutcome TcpPort::SendSome(const Piece& piece, std::size_t from, std::size_t* sent) {
  for (;;) {
    pollfd ready{fd_, POLLOUT, 0};
    int polled = ::poll(&ready, 1, Milliseconds(settings_.writeTimeoutSeconds));
    if (polled < 0) {
      if (errno == EINTR) continue;
      lossCause_ = std::strerror(errno);
      return SendOutcome::Lost;
    }
    if (polled == 0) return SendOutcome::TimedOut;
    if (ready.revents & (POLLERR | POLLHUP)) {
      ConnectionBroken();  // picks up the cause
      if (lossCause_.empty()) lossCause_ = "the connection was closed";
      return SendOutcome::Lost;
    }
    ssize_t done = 0;
    if (piece.file >= 0) {
      off_t at = static_cast<off_t>(piece.offset + from);
      done = kvx::SysCalls().sendfile(fd_, piece.file, &at, piece.size - from);
      // A file the system cannot send from (or one that ended early, which
      // the caller's read then reports): the rest goes another way.
      if (done == 0 || (done < 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))) {
        return SendOutcome::CannotFromFile;
      }
    } else {
      // MSG_NOSIGNAL makes a closed peer show up as an error code instead of a SIGPIPE signal.
      done = ::send(fd_, piece.data + from, piece.size - from, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    if (done > 0) {
      *sent = static_cast<std::size_t>(done);
      return SendOutcome::Sent;
    }
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    lossCause_ = done < 0 ? std::strerror(errno) : "the connection was closed";
    return SendOutcome::Lost;
  }
}

// Reads the acknowledgements once more before closing, so that as few bytes as possible are sent
// again; the limit on recoveries is checked only after the bytes are saved into resend_.
bool TcpPort::Recover() {
  if (fd_ >= 0) {
    UpdateAcknowledged();
    CloseSocket();
  }
  // What the peer did not acknowledge goes first, then what was waiting to
  // be sent again already.
  std::vector<std::uint8_t> pending;
  if (!unacknowledged_.TakeAll(pending)) {
    lastError_ = "connection lost; the unacknowledged bytes cannot be read back from the job's file: " +
                 std::string(std::strerror(errno));
    return false;
  }
  // Example: 300 unacknowledged bytes and a resend_ of 1000 already sent up to 400 give a new
  // resend_ of 300 + 600 = 900 bytes, starting at 0.
  pending.insert(pending.end(), resend_.begin() + static_cast<std::ptrdiff_t>(resendPosition_), resend_.end());
  resend_.swap(pending);
  resendPosition_ = 0;
  std::string cause = lossCause_.empty() ? "the connection was lost" : lossCause_;
  lossCause_.clear();

  // The counter is reset only by acknowledgement progress. With retries 2, the third loss in a row
  // without any new acknowledgement fails; with retries 0, the first loss fails.
  if (recoveriesWithoutProgress_ >= settings_.retries) {
    lastError_ = "connection lost (" + cause + ")" +
                 (settings_.retries > 0 ? " again without progress after " + std::to_string(settings_.retries) +
                                              " reconnection(s)"
                                        : "; no retries allowed") +
                 "; " + std::to_string(resend_.size()) + " bytes were not acknowledged";
    return false;
  }
  ++recoveriesWithoutProgress_;
  Note(Name() + ": connection lost (" + cause + "); reconnecting to send " + std::to_string(resend_.size()) +
       " unacknowledged bytes again");
  std::string error;
  if (!ConnectWithRetries(&error)) {
    lastError_ = "connection lost (" + cause + ") and reconnecting failed: " + error;
    return false;
  }
  // Counts only recoveries that reconnected.
  ++reconnections_;
  return true;
}

// Each turn takes resend_ first and the piece after it, reconnects when there is no socket, and
// stores every sent range until it is acknowledged; it returns true once both are used up.
bool TcpPort::SendReliably(const Piece& piece, std::size_t* accepted) {
  std::size_t position = 0;
  *accepted = 0;
  // The file's own descriptor for the ranges kept until acknowledged: the
  // sender may close or reuse its descriptor meanwhile.
  std::shared_ptr<const SharedFile> file;
  for (;;) {
    // Bytes waiting to be sent again always go before new data, so that the printer receives the
    // stream in order.
    const bool fromResend = resendPosition_ < resend_.size();
    Piece next;
    std::size_t from = 0;
    if (fromResend) {
      next.data = resend_.data();
      next.size = resend_.size();
      from = resendPosition_;
    } else if (position < piece.size) {
      next = piece;
      from = position;
    } else {
      // Emptied once it is fully sent, so that later calls and Drain see nothing pending.
      resend_.clear();
      resendPosition_ = 0;
      *accepted = position;
      return true;
    }
    if (fd_ < 0) {
      if (!Recover()) break;
      continue;
    }
    // The descriptor is duplicated once per call, and only when a file piece is actually reached;
    // the SharedFile closes it when the last chunk that uses it goes.
    if (next.file >= 0 && !file) {
      const int own = ::fcntl(next.file, F_DUPFD_CLOEXEC, 0);
      if (own < 0) {
        *accepted = position;
        return true;  // the rest goes another way
      }
      file = std::make_shared<const SharedFile>(own);
    }
    std::size_t sent = 0;
    SendOutcome outcome = SendSome(next, from, &sent);
    if (outcome == SendOutcome::Sent) {
      if (next.file >= 0) {
        unacknowledged_.AppendFileRange(file, next.offset + from, sent);
      } else {
        unacknowledged_.Append(next.data + from, sent);
      }
      sentOnConnection_ += sent;
      (fromResend ? resendPosition_ : position) += sent;
      // Drops what has already been confirmed, so that unacknowledged_ holds only the bytes still
      // in flight.
      UpdateAcknowledged();
    } else if (outcome == SendOutcome::CannotFromFile) {
      *accepted = position;
      return true;
    } else if (outcome == SendOutcome::TimedOut) {
      // A printer that takes no data fails the call; there is no reconnect.
      lastError_ = "the printer took no data for " + SecondsText(settings_.writeTimeoutSeconds);
      break;
    } else if (!Recover()) {
      break;
    }
  }
  *accepted = position;
  return false;
}

// Returns 1 when every byte was handed to the kernel and is tracked, 0 when the port gave up;
// *written gets the bytes of data taken either way.
int TcpPort::Write(const void* data, std::uint32_t size, std::uint32_t* written) {
  std::size_t accepted = 0;
  Piece piece;
  piece.data = static_cast<const std::uint8_t*>(data);
  piece.size = size;
  bool sent = SendReliably(piece, &accepted);
  if (written) *written = static_cast<std::uint32_t>(accepted);
  return sent ? 1 : 0;
}

// Returns -1 on failure. A count below the request is normal, because of the 1 GiB (2^30) cap per
// piece or because sending from the file is not possible; the caller has to go on from there.
std::int64_t TcpPort::WriteFromFile(int source, std::uint64_t offset, std::uint64_t count) {
  Piece piece;
  piece.file = source;
  piece.offset = offset;
  // One piece at most as large as a Write's, so that progress and the
  // acknowledgements are looked at between pieces.
  piece.size = static_cast<std::size_t>(std::min<std::uint64_t>(count, 1u << 30));
  std::size_t accepted = 0;
  if (!SendReliably(piece, &accepted)) return -1;
  return static_cast<std::int64_t>(accepted);
}

// Sends any pending resend_, then polls the acknowledgements, sleeping 1, 2, 4 ... up to 50 ms
// between checks. The write time-out is measured from the last progress, and there is no limit
// when it is zero or less.
bool TcpPort::Drain() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastProgress = Clock::now();
  int intervalMs = 1;
  for (;;) {
    if (resendPosition_ < resend_.size()) {
      std::size_t accepted = 0;
      if (!SendReliably(Piece{}, &accepted)) return false;
    }
    // Without a socket, after the resend above, nothing is left to acknowledge.
    if (fd_ < 0) return true;
    std::size_t before = unacknowledged_.Size();
    UpdateAcknowledged();
    if (unacknowledged_.Size() == 0) return true;
    if (ConnectionBroken()) {
      // After a reconnect, the next turn sends the recovered bytes through the resend branch.
      if (!Recover()) return false;
      lastProgress = Clock::now();
      continue;
    }
    Clock::time_point now = Clock::now();
    if (unacknowledged_.Size() < before) {
      lastProgress = now;
      intervalMs = 1;
    } else if (settings_.writeTimeoutSeconds > 0 &&
               now - lastProgress > std::chrono::duration<double>(settings_.writeTimeoutSeconds)) {
      lastError_ = "the printer has not acknowledged " + std::to_string(unacknowledged_.Size()) + " bytes for " +
                   SecondsText(settings_.writeTimeoutSeconds);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    intervalMs = std::min(intervalMs * 2, 50);
  }
}

// A live connection is kept; otherwise the port recovers and pushes the saved bytes out at once.
bool TcpPort::Usable() {
  if (fd_ >= 0 && !ConnectionBroken()) return true;
  if (!Recover()) return false;
  std::size_t accepted = 0;
  return SendReliably(Piece{}, &accepted);
}

void TcpPort::Finish() {
  // Nothing is connected and nothing is waiting, so there is nothing to finish.
  if (fd_ < 0 && resendPosition_ >= resend_.size()) return;
  // Half-closes only after Drain has seen every byte acknowledged; a failed drain is reported
  // through FailJob with lastError_.
  if (!Drain()) FailJob(Name() + ": " + lastError_);
  ::shutdown(fd_, SHUT_WR);
  CloseSocket();
}

// Reads until size bytes arrive. The read time-out applies to each wait, not to the whole read; a
// short count comes with lastError_ set.
std::size_t TcpPort::ReadWithTimeout(std::uint8_t* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    pollfd ready{fd_, POLLIN, 0};
    int polled = ::poll(&ready, 1, Milliseconds(settings_.readTimeoutSeconds));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      lastError_ = "no answer within " + SecondsText(settings_.readTimeoutSeconds);
      break;
    }
    ssize_t done = ::recv(fd_, buffer + got, size - got, MSG_DONTWAIT);
    if (done < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (done <= 0) {
      lastError_ = done == 0 ? "the printer closed the connection" : std::strerror(errno);
      break;
    }
    got += static_cast<std::size_t>(done);
  }
  return got;
}

int TcpPort::Read(void* buffer, std::uint32_t size, std::uint32_t* read) {
  if (read) *read = 0;
  // Reconnects only when there is no socket at all.
  if (fd_ < 0 && !Usable()) return 0;
  std::size_t got = ReadWithTimeout(static_cast<std::uint8_t*>(buffer), size);
  if (read) *read = static_cast<std::uint32_t>(got);
  // Reports success only when the whole buffer was filled.
  return got == size ? 1 : 0;
}

// No read happens when the request fails, when no reply is wanted or when there is no socket; the
// reply is shrunk to the bytes that arrived.
void TcpPort::Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) {
  reply.clear();
  std::size_t accepted = 0;
  Piece piece;
  piece.data = request.data();
  piece.size = request.size();
  if (!SendReliably(piece, &accepted)) return;
  if (replyLength <= 0 || fd_ < 0) return;
  reply.resize(static_cast<std::size_t>(replyLength));
  reply.resize(ReadWithTimeout(reply.data(), reply.size()));
}

}  // namespace kvxspool
