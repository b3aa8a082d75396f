/*
 * Runs a loopback TCP server on one background thread that accepts connections one after another
 * and records every byte each one sends. Tests read the records with Connections. mutex_ guards
 * stopping_, accepted_, greeting_ and connections_, and ended_ is signalled after each connection
 * closes. The first connection can be cut after dropAfter_ bytes, then onDrop_ runs on the server
 * thread. RefusingPort yields a port with nothing listening.
 */
#include "support/TestPrinterServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace kvxtest {

namespace {

// receiveBuffer > 0: the size of the receive buffer of every connection
// accepted (set before listening, so the window is negotiated with it).
int ListenOnLoopback(int* port, bool listen, int receiveBuffer = 0) {
  // With *port == 0 the kernel picks a free port, and getsockname writes the chosen port back to
  // *port.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(*port));
  socklen_t length = sizeof address;
  int reuse = 1;
  if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (listen && ::listen(fd, 4) != 0) || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// Waits until the bytes waiting in the connection's receive buffer stop
// growing (the sender has filled the window), then returns them without
// taking them: they have been acknowledged to the sender.
std::string AcknowledgedButUnread(int connection) {
  // Samples the queue every 50 ms and needs six equal readings in a row, so at least about 300 ms
  // without growth. If ioctl fails, the last reading is used.
  int queued = -1;
  for (int steady = 0; steady < 6;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int now = 0;
    if (::ioctl(connection, FIONREAD, &now) != 0) break;
    steady = now == queued ? steady + 1 : 0;
    queued = now;
  }
  if (queued <= 0) return std::string();
  std::string bytes(static_cast<std::size_t>(queued), '\0');
  // MSG_PEEK leaves the bytes queued, so the later close still finds unread data.
  const ssize_t got = ::recv(connection, bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

}  // namespace

TestPrinterServer::TestPrinterServer(std::size_t dropAfter, std::function<void()> onDrop, Drop drop)
    : dropAfter_(dropAfter), onDrop_(std::move(onDrop)), drop_(drop) {
  // AfterStalling shrinks the receive buffer to 4096 so the sender fills the window quickly.
  listener_ = ListenOnLoopback(&port_, true, drop == Drop::AfterStalling ? 4096 : 0);
  thread_ = std::thread([this] { Serve(); });
}

// A server on a port the caller chose; dropAfter_ is 0, so no connection is cut.
TestPrinterServer::TestPrinterServer(OnPort where) : port_(where.port), dropAfter_(0) {
  listener_ = ListenOnLoopback(&port_, true);
  thread_ = std::thread([this] { Serve(); });
}

// Serve sees stopping_ within one 50 ms poll timeout, so join returns soon.
TestPrinterServer::~TestPrinterServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  thread_.join();
  ::close(listener_);
}

void TestPrinterServer::Serve() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    pollfd ready{listener_, POLLIN, 0};
    // The short timeout is what lets the loop check stopping_ regularly.
    if (::poll(&ready, 1, 50) <= 0) continue;
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    bool first;
    std::string greeting;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++accepted_;
      // Connections are served one at a time, so only the first accepted connection finds the list
      // empty.
      first = connections_.empty();
      greeting = greeting_;
    }
    // The greeting goes out before any byte is read.
    if (!greeting.empty()) ::send(connection, greeting.data(), greeting.size(), MSG_NOSIGNAL);
    const bool drop = first && dropAfter_ > 0;
    std::string bytes;
    char buffer[4096];
    for (;;) {
      std::size_t want = sizeof buffer;
      // With dropAfter_ = 10000, the reads ask for at most 4096, 4096 and then 1808 bytes; once
      // 10000 bytes are held, want is 0 and the loop stops.
      if (drop) want = std::min(want, dropAfter_ - bytes.size());
      if (want == 0) break;
      ssize_t got = ::recv(connection, buffer, want, 0);
      // 0 means the peer closed; a negative value is an error, and both end the connection.
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (drop && drop_ == Drop::AfterStalling) bytes += AcknowledgedButUnread(connection);
    // Unread bytes make the close a reset, as a printer that fails does.
    ::close(connection);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      connections_.push_back(bytes);
    }
    ended_.notify_all();
    // onDrop_ runs after the bytes are recorded and waiters are woken, on the server thread.
    if (drop && onDrop_) onDrop_();
  }
}

// Returns after at most timeoutSeconds with whatever is recorded, which may be fewer than count
// connections.
std::vector<std::string> TestPrinterServer::Connections(std::size_t count, int timeoutSeconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait_for(lock, std::chrono::seconds(timeoutSeconds), [&] { return connections_.size() >= count; });
  return connections_;
}

// Binds without listening to get a free port, then closes the socket, so connections to that port
// are refused.
int RefusingPort() {
  int port = 0;
  int fd = ListenOnLoopback(&port, false);
  ::close(fd);
  return port;
}

}  // namespace kvxtest
