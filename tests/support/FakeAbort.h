// An abort flag for device tests: reports "aborted" from the given poll on
// (1 = the first poll), and counts the polls.
#pragma once

#include <kvxspooldata/host/HostInterfaces.h>

namespace kvx::test {

class FakeAbort final : public CAbortable {
 public:
  explicit FakeAbort(int abortFromPoll = 0) : abortFromPoll_(abortFromPoll) {}
  virtual ~FakeAbort() = default;

  int IsAborted() override {
    ++polls;
    return abortFromPoll_ > 0 && polls >= abortFromPoll_ ? 1 : 0;
  }

  int polls = 0;

 private:
  int abortFromPoll_;
};

}  // namespace kvx::test
