// Waiting for a growing job's files to change: inotify on the job's file and
// its folder, polling where events do not come.
#include <kvxspooldata/spooldata/JobFileWatch.h>

#include <kvxspooldata/platform/FileSystemKind.h>
#include <kvxspooldata/services/RemoteFileNameHandler.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace kvx {

namespace {

// What the job's main file and its folder report: writes, new files and
// files renamed into place.
constexpr std::uint32_t kFolderEvents = IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE;
constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

JobFileWatch::JobFileWatch(const CStringW& path, Mode mode) {
  // The same file as the container opens.
  CStringW local(path);
  CRemoteFileNameHandler::GetInstance()->ToLocalName(local);
  path_ = WideToUtf8(local.view());
  const std::size_t slash = path_.rfind('/');
  folder_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : path_.substr(0, slash));
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  if (mode == Mode::kPolling || name_.empty() || FileSystemKindOfFolder(folder_) == FileSystemKind::kNetwork) return;

  events_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (events_ < 0) return;
  folderWatch_ = ::inotify_add_watch(events_, folder_.c_str(), kFolderEvents | IN_ONLYDIR);
  // Through a symbolic link the job's writes are reported at the file itself.
  WatchJobFile();
  if (folderWatch_ < 0 && fileWatch_ < 0) {
    ::close(events_);
    events_ = -1;
  }
}

JobFileWatch::~JobFileWatch() {
  if (events_ >= 0) ::close(events_);
}

void JobFileWatch::WatchJobFile() {
  if (fileWatch_ >= 0) return;
  fileWatch_ = ::inotify_add_watch(events_, path_.c_str(), kFileEvents);
}

bool JobFileWatch::IsJobFileName(const char* name) const {
  const std::size_t length = std::strlen(name);
  if (length < name_.size() || name_.compare(0, std::string::npos, name, name_.size()) != 0) return false;
  if (length == name_.size()) return true;
  // A part file: the main file's name, "#" and the part number.
  if (name[name_.size()] != '#' || length == name_.size() + 1) return false;
  return std::all_of(name + name_.size() + 1, name + length, [](char c) { return c >= '0' && c <= '9'; });
}

bool JobFileWatch::ReadEvents() {
  bool changed = false;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(events_, buffer, sizeof buffer);
    if (got <= 0) break;  // EAGAIN: nothing more pending
    for (const char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {
        changed = true;
      } else if (event->wd == fileWatch_ && fileWatch_ >= 0) {
        changed = true;
        // The file went away or was replaced: watch whatever has the name
        // next.
        if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
          if (!(event->mask & IN_IGNORED)) ::inotify_rm_watch(events_, fileWatch_);
          fileWatch_ = -1;
        }
      } else if (event->wd == folderWatch_ && event->len > 0 && IsJobFileName(event->name)) {
        changed = true;
      }
    }
  }
  if (fileWatch_ < 0) WatchJobFile();
  return changed;
}

int JobFileWatch::PollEvents(long long timeoutMs) {
  pollfd ready{events_, POLLIN, 0};
  const int result = ::poll(&ready, 1, static_cast<int>(std::clamp<long long>(timeoutMs, 0, 1 << 30)));
  if (result < 0 && errno != EINTR) {
    // The events are gone: poll from now on.
    ::close(events_);
    events_ = -1;
  }
  return result;
}

bool JobFileWatch::Wait(DWORD timeoutMs) {
  if (events_ < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return true;
  }
  // A job file created since the last look is watched from now on; what
  // happened before is covered by the folder's events.
  if (fileWatch_ < 0) WatchJobFile();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (ReadEvents()) break;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    if (PollEvents(left) < 0) {
      // A signal (the caller may have something to do, Ctrl-C), or the
      // events are gone and the caller polls from now on.
      return events_ < 0;
    }
  }
  // A writer publishes a section with a few writes in a row: its data, then
  // the header under the header lock. Looking between them would only find
  // the header lock held (and the writer or this reader would then wait for
  // the lock's retry interval), so the reader looks once the job's files
  // have been quiet for a moment, or a little later while a writer streams
  // data without a pause.
  const Clock::time_point latest = Clock::now() + std::chrono::milliseconds(kSettleMaxMs);
  while (events_ >= 0 && Clock::now() < latest && PollEvents(kSettleQuietMs) > 0) ReadEvents();
  return true;
}

}  // namespace kvx
