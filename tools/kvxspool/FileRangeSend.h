// Sending bytes of one open file to another descriptor (a file, a pipe, a
// device) without copying them through user space.
#pragma once

#include <cstdint>
#include <string>

namespace kvxspool {

// Sends count bytes of source, from its byte offset on, to destination with
// sendfile (through the system-call table, where tests can make it fail).
// Returns how many it sent: count, or fewer when the system cannot send
// between these two (EINVAL, ENOSYS, EOPNOTSUPP, a destination that would
// block) or the source ended; the caller sends the rest another way. -1 with
// *error set when writing to the destination failed.
std::int64_t SendFileRange(int destination, int source, std::uint64_t offset, std::uint64_t count,
                           std::string* error);

}  // namespace kvxspool
