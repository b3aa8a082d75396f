/*
 * Takes and releases the lock on bytes [0, length) of the file for one attempt. A lock held
 * elsewhere makes TryLock return false, and only a lock this object took is released.
 */
#include "spooldata/HeaderLock.h"

#include <kvxspooldata/platform/Host.h>

namespace kvx::spool {

CHeaderLock::~CHeaderLock() {
  if (!held_) return;
  try {
    file_.UnlockRange(0, length_);
  } catch (const CFileException&) {
    // Closing the file releases the lock at the latest.
  }
}

bool CHeaderLock::TryLock() {
  try {
    file_.LockRange(0, length_);
  } catch (const CFileException& error) {
    if (error.m_cause == CFileException::lockViolation) return false;
    throw;
  }
  held_ = true;
  return true;
}

void CHeaderLock::Unlock() {
  if (!held_) return;
  // Cleared first, so that when UnlockRange throws, the destructor does not try a second unlock.
  held_ = false;
  file_.UnlockRange(0, length_);
}

void WaitBeforeNextAttempt() { kvx::Sleep(kHeaderLockRetryMilliseconds); }

}  // namespace kvx::spool
