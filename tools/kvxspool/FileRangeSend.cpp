/*
 * Copies a byte range from one descriptor to another with sendfile, in calls of at most 1 GiB. It
 * stops early where the kernel cannot do the copy, so the caller can send the rest another way.
 */
#include "FileRangeSend.h"

#include <kvxspooldata/platform/FileSysCalls.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kvxspool {

namespace {
// The most one sendfile call is asked for.
constexpr std::uint64_t kMaxSendCall = 1ull << 30;
}  // namespace

std::int64_t SendFileRange(int destination, int source, std::uint64_t offset, std::uint64_t count,
                           std::string* error) {
  std::uint64_t done = 0;
  while (done < count) {
    // at is rebuilt from offset + done on each pass instead of relying on the position sendfile
    // advances.
    off_t at = static_cast<off_t>(offset + done);
    const ssize_t sent = kvx::SysCalls().sendfile(destination, source, &at,
                                                   static_cast<size_t>(std::min(count - done, kMaxSendCall)));
    if (sent > 0) {
      done += static_cast<std::uint64_t>(sent);
      continue;
    }
    if (sent == 0) break;  // the source ended: the caller's read tells how
    if (errno == EINTR) continue;
    // These errors mean sendfile cannot serve this pair, or the destination would block. Returning
    // the partial count lets the caller fall back instead of failing.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EAGAIN || errno == ESPIPE) break;
    if (error) *error = std::strerror(errno);
    return -1;
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace kvxspool
