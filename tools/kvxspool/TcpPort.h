// tcp://HOST:PORT - raw socket printing (port 9100 when none is given).
//
// A raw socket has no acknowledgement of its own, so the port uses TCP's:
// the bytes the printer's TCP stack has acknowledged (tcpi_bytes_acked) are
// delivered; the others are kept until they are. When the connection is
// lost the port reconnects (connect time-out, a few retries) and sends again
// exactly the bytes that were not acknowledged, then goes on: no byte is
// sent twice that the peer confirmed, and none is dropped that it did not.
// What TCP cannot tell: bytes that the printer acknowledged but lost before
// using them (it crashed with them in its buffer) are lost, and bytes that
// it received while the acknowledgement was lost on the way back are sent
// again. docs/kvxspool.md says the same for users.
#pragma once

#include "OutputPort.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kvxspool {

// An open file descriptor of its own (a duplicate of the sender's), closed
// with the last chunk that refers to it.
class SharedFile {
 public:
  explicit SharedFile(int fd) : fd_(fd) {}
  ~SharedFile();
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Bytes handed to the kernel on the current connection and not yet
// acknowledged by the peer, oldest first: copies of bytes sent from memory,
// and ranges of files for bytes sent straight from a file.
class UnacknowledgedBytes {
 public:
  void Append(const std::uint8_t* data, std::size_t size);
  void AppendFileRange(std::shared_ptr<const SharedFile> file, std::uint64_t offset, std::size_t size);
  void DropFront(std::size_t count);
  std::size_t Size() const { return size_; }
  // All bytes, oldest first (file ranges read back); the buffer is empty
  // afterwards. False when a file range cannot be read back whole.
  bool TakeAll(std::vector<std::uint8_t>& bytes);

 private:
  struct Chunk {
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const SharedFile> file;  // set for a file range
    std::uint64_t offset = 0;
    std::size_t size = 0;
  };
  std::deque<Chunk> chunks_;
  std::size_t frontOffset_ = 0;  // bytes of chunks_.front() already dropped
  std::size_t size_ = 0;
};

class TcpPort : public DevicePort {
 public:
  TcpPort(std::string host, std::string service, const PortSettings& settings);
  ~TcpPort() override;

  void Open() override;
  void Finish() override;
  std::string Name() const override;

  int Read(void* buffer, std::uint32_t size, std::uint32_t* read) override;
  int Write(const void* data, std::uint32_t size, std::uint32_t* written) override;
  // Straight from the file with sendfile; the bytes stay resendable (as a
  // file range) until the printer acknowledges them.
  std::int64_t WriteFromFile(int source, std::uint64_t offset, std::uint64_t count) override;
  void Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) override;

  // How often a lost connection was replaced during the job.
  int Reconnections() const { return reconnections_; }

 protected:
  bool Drain() override;
  bool Usable() override;

 private:
  enum class SendOutcome { Sent, Lost, TimedOut, CannotFromFile };

  // What SendReliably sends after the bytes waiting to be sent again: bytes
  // in memory, or a range of an open file.
  struct Piece {
    const std::uint8_t* data = nullptr;
    int file = -1;
    std::uint64_t offset = 0;
    std::size_t size = 0;
  };

  bool ConnectOnce(std::string* error);
  bool ConnectWithRetries(std::string* error);
  // Sends the bytes waiting to be sent again, then data; false with
  // lastError_ set when the port gives up. *accepted: bytes of data taken.
  // With a file piece, *accepted below its size and true: the system cannot
  // send from that file, and the rest goes another way.
  bool SendReliably(const Piece& piece, std::size_t* accepted);
  SendOutcome SendSome(const Piece& piece, std::size_t from, std::size_t* sent);
  // After a loss: keeps the unacknowledged bytes for sending again and
  // connects anew; false when that fails or the connection keeps dropping.
  bool Recover();
  void UpdateAcknowledged();
  bool ConnectionBroken();
  void CloseSocket();
  std::size_t ReadWithTimeout(std::uint8_t* buffer, std::size_t size);

  std::string host_;
  std::string service_;
  int fd_ = -1;
  std::uint64_t ackedAtConnect_ = 0;  // the peer's count when the connection began (the SYN)
  std::uint64_t sentOnConnection_ = 0;
  UnacknowledgedBytes unacknowledged_;
  std::vector<std::uint8_t> resend_;
  std::size_t resendPosition_ = 0;
  std::string lossCause_;
  int recoveriesWithoutProgress_ = 0;
  int reconnections_ = 0;
};

}  // namespace kvxspool
