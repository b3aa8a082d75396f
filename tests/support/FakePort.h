// A port for device tests: records every call in order and answers writes
// from a script.
#pragma once

#include <kvxspooldata/host/HostInterfaces.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kvx::test {

class FakePort final : public IPort {
 public:
  struct Call {
    std::string name;   // "PausePort", "ReleasePort", "Write", ...
    std::string bytes;  // Write: the bytes offered; SendDeviceBlock: the block;
                        // Query: the request; SetPortParameters: the text (UTF-8)
    int argument = 0;   // PausePort/ResumePort: the argument; Write: its result;
                        // Query: the reply length; SetPortParameters: the value
    const void* token = nullptr;
    bool tokenWasZero = false;  // ReleasePort/ReacquirePort: the 8 bytes were zero
    // SendDeviceBlock (argument: the device kind): the parameter and the
    // text, when one was passed.
    int param = 0;
    bool hasText = false;
    std::wstring text;
  };

  // One scripted answer of Write.
  struct WriteAnswer {
    int result = 1;
    std::uint32_t accepted = 0;  // bytes reported written (at most the size offered)
  };

  virtual ~FakePort() = default;

  const wchar_t* GetPortClassName() override;
  const wchar_t* GetPortAddress() override;
  int ReacquirePort(void* token) override;
  void ReleasePort(void* token) override;
  int ResumePort(int reserved) override;
  int Read(void* buffer, std::uint32_t size, std::uint32_t* read) override;
  // Takes the next scripted answer, else accepts up to maxBytesPerWrite bytes
  // with result 1. The accepted bytes are appended to written.
  int Write(const void* data, std::uint32_t size, std::uint32_t* written) override;
  void PausePort(int reserved) override;
  int GetNumCopies() override;
  int GetPortMode() override;
  int SendDeviceBlock(const void* block, int size, int deviceKind, int param, const wchar_t* text) override;
  void SetPortParameters(const CStringW& text, std::uint32_t value) override;
  void CommitPortParameters() override;
  void Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) override;
  void SetStatusText(const CStringW& text) override;

  // The names of the calls in order.
  std::vector<std::string> CallNames() const;
  int CountCalls(const std::string& name) const;
  // The bytes offered by each Write, in order.
  std::vector<std::string> Writes() const;

  // Script.
  std::wstring className = L"FakePort";
  bool nullClassName = false;  // GetPortClassName returns null
  std::wstring address = L"fake";
  std::uint32_t maxBytesPerWrite = UINT32_MAX;
  std::deque<WriteAnswer> writeAnswers;
  int reacquireResult = 1;
  int resumeResult = 1;
  int numCopies = 1;
  int sendDeviceBlockResult = 1;
  int portMode = 0;
  std::string readData;  // what Read and Query deliver

  // Record.
  std::vector<Call> calls;
  std::string written;
};

}  // namespace kvx::test
