// file:PATH - sends the job to a file or a device node (such as a USB
// printer class device, whose back channel serves Read and Query).
#pragma once

#include "OutputPort.h"

#include <string>

namespace kvxspool {

class FilePort : public DevicePort {
 public:
  FilePort(std::string path, const PortSettings& settings);
  ~FilePort() override;

  void Open() override;
  void Finish() override;
  std::string Name() const override { return "file:" + path_; }

  int Read(void* buffer, std::uint32_t size, std::uint32_t* read) override;
  int Write(const void* data, std::uint32_t size, std::uint32_t* written) override;
  // A file gets the bytes straight from the job's file; a device goes
  // through Write, which waits for it with the write time-out.
  std::int64_t WriteFromFile(int source, std::uint64_t offset, std::uint64_t count) override;
  void Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) override;

 protected:
  bool Usable() override { return fd_ >= 0; }

 private:
  bool WriteAll(const std::uint8_t* data, std::size_t size);
  std::size_t ReadWithTimeout(std::uint8_t* buffer, std::size_t size);

  std::string path_;
  int fd_ = -1;
  bool device_ = false;  // a character device, which may answer
  bool openedBefore_ = false;
};

}  // namespace kvxspool
