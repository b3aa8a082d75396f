// The byte-range lock on the file header that a writer and readers of the
// same job (usually in different processes) meet at. The writer holds bytes
// 0 to 143 while it publishes a header (and the few bytes that it rewrites in
// place below the end of data); a reader holds bytes 0 to 95 while it reads
// the header and the section headers that a rewrite could touch. A lock held
// elsewhere is not waited for in the kernel: the attempt is repeated after a
// pause, a bounded number of times.
#pragma once

#include <kvxspooldata/platform/File.h>

#include <cstdint>

namespace kvx::spool {

constexpr int kHeaderLockAttempts = 100;
constexpr DWORD kHeaderLockRetryMilliseconds = 100;

// Holds the lock on [0, length) of a file for one attempt.
class CHeaderLock {
 public:
  CHeaderLock(CFile& file, std::uint64_t length) : file_(file), length_(length) {}
  ~CHeaderLock();
  CHeaderLock(const CHeaderLock&) = delete;
  CHeaderLock& operator=(const CHeaderLock&) = delete;

  // False when the range is held elsewhere; other file errors are thrown.
  bool TryLock();
  void Unlock();

 private:
  CFile& file_;
  std::uint64_t length_;
  bool held_ = false;
};

// Pauses between two attempts (through the injectable clock).
void WaitBeforeNextAttempt();

// Runs attempt() under the lock, up to kHeaderLockAttempts times. An attempt
// that meets a lock held elsewhere, or whose attempt() returns false, is
// repeated after WaitBeforeNextAttempt(). Exceptions of attempt() and file
// errors other than a lock violation unlock and pass through. Returns whether
// an attempt succeeded.
template <class Attempt>
bool RunUnderHeaderLock(CFile& file, std::uint64_t length, Attempt&& attempt) {
  for (int i = 0; i < kHeaderLockAttempts; ++i) {
    if (i > 0) WaitBeforeNextAttempt();
    CHeaderLock lock(file, length);
    if (!lock.TryLock()) continue;
    if (attempt()) return true;
  }
  return false;
}

}  // namespace kvx::spool
