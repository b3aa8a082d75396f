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
#include <string>
#include <vector>

namespace kvxspool {

// Bytes handed to the kernel on the current connection and not yet
// acknowledged by the peer, oldest first.
class UnacknowledgedBytes {
 public:
  void Append(const std::uint8_t* data, std::size_t size);
  void DropFront(std::size_t count);
  std::size_t Size() const { return size_; }
  // All bytes, oldest first; the buffer is empty afterwards.
  std::vector<std::uint8_t> TakeAll();

 private:
  std::deque<std::vector<std::uint8_t>> chunks_;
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
  void Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) override;

  // How often a lost connection was replaced during the job.
  int Reconnections() const { return reconnections_; }

 protected:
  bool Drain() override;
  bool Usable() override;

 private:
  enum class SendOutcome { Sent, Lost, TimedOut };

  bool ConnectOnce(std::string* error);
  bool ConnectWithRetries(std::string* error);
  // Sends the bytes waiting to be sent again, then data; false with
  // lastError_ set when the port gives up. *accepted: bytes of data taken.
  bool SendReliably(const std::uint8_t* data, std::size_t size, std::size_t* accepted);
  SendOutcome SendSome(const std::uint8_t* data, std::size_t size, std::size_t* sent);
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
