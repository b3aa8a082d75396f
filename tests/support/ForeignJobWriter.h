// A spool job written without the library's writer: plain system calls that
// put the bytes in the order the file format allows (a section's bytes
// complete before the header that publishes them, the header written last,
// under the header lock). Before each step the writer names the point it
// has reached, so that a test can hold it there and start a reader in each
// state a writer can leave between two of its steps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvxtest {

// One section of a job: raw bytes, or CStrObWait objects with these
// messages.
struct PlannedSection {
  int kind = 2;
  bool sequence = false;
  std::string raw;
  std::vector<std::wstring> messages;
};

// Called at each point the writer reaches:
//   "created"       the main file exists and is empty;
//   "job name"      the job name is written, the header is still zero;
//   "header"        the header is written, no section has begun;
//   "part N"        part file N has just been created (empty);
//   "begun I"       section I's header and half its data are written;
//   "ended I"       section I is complete in the file (its next link set),
//                   the header that publishes it is not written yet;
//   "published I"   the header that publishes section I is written.
using WriterPoint = std::function<void(const std::string& point)>;

// Writes the job at path (the last section marks it complete) with the
// given part size and reserve. Returns an empty string, or what failed.
std::string WriteForeignJob(const std::string& path, const std::string& jobName,
                            const std::vector<PlannedSection>& sections, std::uint64_t partSize,
                            std::uint32_t reserve, const WriterPoint& at);

// The record of a CStrObWait with this message as a sequence section holds
// it: marker, length, the object's Save.
std::string WaitRecord(const std::wstring& message);

}  // namespace kvxtest
