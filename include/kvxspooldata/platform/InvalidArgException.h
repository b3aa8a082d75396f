// The platform's invalid-argument error: a call was given an index or value
// it cannot work with (an index outside a list). It leaves the call that
// throws it; the host treats it like any other error of the job.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <stdexcept>

class CInvalidArgException : public std::invalid_argument {
 public:
  // what() is the message as UTF-8.
  explicit CInvalidArgException(const CStringW& message)
      : std::invalid_argument(kvx::WideToUtf8(message.view())), message_(message) {}
  const CStringW& GetMessage() const { return message_; }

 private:
  CStringW message_;
};

[[noreturn]] inline void AfxThrowInvalidArgException(const CStringW& message) { throw CInvalidArgException(message); }
