#include "support/TestPrinterServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace kvxtest {

namespace {

int ListenOnLoopback(int* port, bool listen) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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

}  // namespace

TestPrinterServer::TestPrinterServer(std::size_t dropAfter, std::function<void()> onDrop)
    : dropAfter_(dropAfter), onDrop_(std::move(onDrop)) {
  listener_ = ListenOnLoopback(&port_, true);
  thread_ = std::thread([this] { Serve(); });
}

TestPrinterServer::TestPrinterServer(OnPort where) : port_(where.port), dropAfter_(0) {
  listener_ = ListenOnLoopback(&port_, true);
  thread_ = std::thread([this] { Serve(); });
}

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
    if (::poll(&ready, 1, 50) <= 0) continue;
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    bool first;
    std::string greeting;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++accepted_;
      first = connections_.empty();
      greeting = greeting_;
    }
    if (!greeting.empty()) ::send(connection, greeting.data(), greeting.size(), MSG_NOSIGNAL);
    const bool drop = first && dropAfter_ > 0;
    std::string bytes;
    char buffer[4096];
    for (;;) {
      std::size_t want = sizeof buffer;
      if (drop) want = std::min(want, dropAfter_ - bytes.size());
      if (want == 0) break;
      ssize_t got = ::recv(connection, buffer, want, 0);
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(connection);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      connections_.push_back(bytes);
    }
    ended_.notify_all();
    if (drop && onDrop_) onDrop_();
  }
}

std::vector<std::string> TestPrinterServer::Connections(std::size_t count, int timeoutSeconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait_for(lock, std::chrono::seconds(timeoutSeconds), [&] { return connections_.size() >= count; });
  return connections_;
}

int RefusingPort() {
  int port = 0;
  int fd = ListenOnLoopback(&port, false);
  ::close(fd);
  return port;
}

}  // namespace kvxtest
