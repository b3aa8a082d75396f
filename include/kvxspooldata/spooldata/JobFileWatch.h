// Waiting for a growing spool job without looking at it again and again.
//
// A reader that got "not yet available" from GetNextSection waits here until
// one of the job's files changes: the main file or a part file ("PATH#n"),
// written, created or renamed into place. On Linux the wait is on file-system
// events (inotify on the job's file and on its folder, so new part files are
// seen too): the reader sleeps in the kernel while nothing changes and wakes
// as soon as the writer publishes a header.
//
// Events do not report what other machines write to a network file system
// (NFS, SMB/CIFS, FUSE mounts such as sshfs, ...). On such a folder, and
// wherever events cannot be had, the watch falls back to polling: Wait then
// only sleeps, and the caller looks at the job after each Wait.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/WinTypes.h>

#include <string>

namespace kvx {

class JobFileWatch {
 public:
  enum class Mode {
    kEvents,   // file-system events where the folder supports them, else polling
    kPolling,  // never events (what a network file system gets)
  };

  // path: the job's main file as given to CSpoolData::Open; it need not exist
  // yet. The watch starts at once: a change made after the constructor
  // returns wakes the next Wait.
  explicit JobFileWatch(const CStringW& path, Mode mode = Mode::kEvents);
  ~JobFileWatch();
  JobFileWatch(const JobFileWatch&) = delete;
  JobFileWatch& operator=(const JobFileWatch&) = delete;

  // Whether changes arrive as events; false: Wait only sleeps.
  bool UsesEvents() const { return events_ >= 0; }

  // With events: returns true once a file of the job has changed since the
  // last Wait (a change already pending counts), as soon as the files have
  // been quiet for a millisecond after it (5 ms at most: a writer publishes
  // with a few writes in a row); false after timeoutMs without a change (0:
  // only looks). Polling: sleeps timeoutMs and returns true (the job may
  // have changed). A signal that interrupts the wait ends it early (false).
  bool Wait(DWORD timeoutMs);

 private:
  // A change is reported once the files have been quiet this long after
  // it, or this long after it at most.
  static constexpr long long kSettleQuietMs = 1;
  static constexpr long long kSettleMaxMs = 5;

  void WatchJobFile();
  bool ReadEvents();
  // poll() on the events; a failure other than a signal turns them off.
  int PollEvents(long long timeoutMs);
  bool IsJobFileName(const char* name) const;

  int events_ = -1;
  int folderWatch_ = -1;
  int fileWatch_ = -1;
  std::string path_;
  std::string folder_;
  std::string name_;
};

}  // namespace kvx
