// A raw-socket printer for the end-to-end tests: listens on 127.0.0.1 on an
// ephemeral port and keeps the bytes of each connection. It can drop its
// first connection after a given number of bytes.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvxtest {

class TestPrinterServer {
 public:
  // How the first connection ends when it is dropped.
  enum class Drop {
    // Closed as soon as dropAfter bytes have been read: everything the
    // sender had acknowledged was read.
    AfterReading,
    // After dropAfter bytes the printer stops reading, with a small receive
    // buffer, until the sender has no more room; the bytes its TCP stack
    // holds (and has acknowledged) count as received, and then it closes.
    // So the drop comes while the sender has bytes that were acknowledged
    // and bytes that were not.
    AfterStalling,
  };

  // dropAfter > 0: the first connection is dropped once that many bytes have
  // been read, and then onDrop runs.
  explicit TestPrinterServer(std::size_t dropAfter = 0, std::function<void()> onDrop = {},
                             Drop drop = Drop::AfterReading);
  // Listens on a given port of 127.0.0.1 (a printer that comes up where
  // none answered before).
  struct OnPort {
    int port;
  };
  explicit TestPrinterServer(OnPort where);
  ~TestPrinterServer();
  TestPrinterServer(const TestPrinterServer&) = delete;
  TestPrinterServer& operator=(const TestPrinterServer&) = delete;

  int Port() const { return port_; }
  std::string Uri() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

  // Bytes sent on each connection as soon as it is accepted (a printer that
  // opens with a challenge).
  void SetGreeting(std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    greeting_ = std::move(bytes);
  }

  // Connections accepted so far, ended or not.
  std::size_t Accepted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
  }

  // Waits until `count` connections have ended; returns the bytes of each.
  std::vector<std::string> Connections(std::size_t count, int timeoutSeconds = 30);

 private:
  void Serve();

  int listener_ = -1;
  int port_ = 0;
  std::size_t dropAfter_;
  std::function<void()> onDrop_;
  Drop drop_ = Drop::AfterReading;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<std::string> connections_;
  bool stopping_ = false;
  std::size_t accepted_ = 0;
  std::string greeting_;
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (connections are refused).
int RefusingPort();

}  // namespace kvxtest
