/*
 * Writes a spool job directly with pwrite and fcntl. The layout is a fixed header, then the
 * length-prefixed job name, then a chain of sections. A section whose offset falls past a part
 * boundary goes into a part file named path#N. For each section Writer::Run writes a placeholder
 * section header and half the data, then the rest of the data, then the final section header with
 * its links. Only after that does Publish write the updated main header. The WriterPoint callback
 * runs after each step, so a test can stop the writer in any of those states. Every multi-byte
 * field is stored little-endian, byte by byte.
 */
#include "support/ForeignJobWriter.h"

#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/spooldata/ByteStream.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kvxtest {

namespace {

// The job name record starts right after these header bytes, and Publish locks exactly this range.
constexpr std::size_t kHeaderSize = 144;
// A section's data begins this many bytes after the section's offset.
constexpr std::size_t kSectionHeaderSize = 40;

// Little-endian whatever the host order: Put32(bytes, 0, 0x01020304) stores 04 03 02 01. bytes
// must already hold at least at + 4 bytes.
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void Put64(std::string& bytes, std::size_t at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

std::string Le32(std::uint32_t value) {
  std::string bytes(4, '\0');
  Put32(bytes, 0, value);
  return bytes;
}

// The header fields the writer updates as sections are published. Bytes lays them out at fixed
// offsets and leaves every byte not listed at zero.
struct Header {
  std::uint32_t kind2Count = 0;
  std::uint32_t complete = 0;
  std::uint64_t total = 0;
  std::uint64_t partSize = 0;
  std::uint32_t highestPart = 0;
  std::uint64_t endOfData = 0;
  std::uint64_t startSection = 0;
  std::uint64_t markA = 0;
  std::uint64_t markB = 0;
  std::uint64_t lastSection = 0;

  std::string Bytes() const {
    std::string bytes(kHeaderSize, '\0');
    bytes.replace(0, 4, "SPLF");
    Put32(bytes, 4, 6);
    Put32(bytes, 8, kind2Count);
    Put32(bytes, 12, complete);
    Put64(bytes, 16, total);
    Put64(bytes, 32, partSize);
    Put32(bytes, 40, highestPart);
    Put64(bytes, 48, kHeaderSize);  // the job name follows the header
    Put64(bytes, 64, endOfData);
    Put64(bytes, 72, startSection);
    Put64(bytes, 80, markA);
    Put64(bytes, 88, markB);
    Put64(bytes, 136, lastSection);
    return bytes;
  }
};

// Each section gets this header twice. First next, size and previous are zero while the data goes
// in; then the real values are written once the data is complete. The word at 28 is 2 for a
// sequence section and 1 for a raw one.
std::string SectionHeader(std::uint64_t next, std::uint32_t size, const PlannedSection& section,
                          std::uint32_t counter, std::uint64_t previous) {
  std::string bytes(kSectionHeaderSize, '\0');
  Put64(bytes, 0, 0xEEEEEEEEEEEEEEEEull);
  Put64(bytes, 8, next);
  Put32(bytes, 16, size);
  Put32(bytes, 20, static_cast<std::uint32_t>(section.kind));
  Put32(bytes, 24, counter);
  Put32(bytes, 28, section.sequence ? 2 : 1);
  Put64(bytes, 32, previous);
  return bytes;
}

class Writer {
 public:
  // Closes whatever Run opened, including after an early error return.
  ~Writer() {
    if (part_ >= 0) ::close(part_);
    if (main_ >= 0) ::close(main_);
  }

  std::string Run(const std::string& path, const std::string& jobName, const std::vector<PlannedSection>& sections,
                  std::uint64_t partSize, std::uint32_t reserve, const WriterPoint& at) {
    main_ = ::open(path.c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0644);
    if (main_ < 0) return "create: " + std::string(std::strerror(errno));
    at("created");
    // The name record is a 4-byte length and then the name's bytes. It is placed after the
    // header's bytes while the header itself is still all zero.
    if (!WriteAt(main_, kHeaderSize, Le32(static_cast<std::uint32_t>(jobName.size())) + jobName)) return "job name";
    at("job name");
    header_.partSize = partSize;
    // endOfData points just past the name record: a 5-byte name gives 144 + 4 + 5 = 153, where the
    // first section starts.
    header_.endOfData = kHeaderSize + 4 + jobName.size();
    if (!Publish()) return "header";
    at("header");

    std::uint32_t counter = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const PlannedSection& section = sections[i];
      const std::string index = std::to_string(i);
      const std::uint64_t offset = header_.endOfData;
      // Part 0 is the main file itself. With partSize 1000, an offset of 2050 lies in part 2, at
      // position 50 of path#2.
      const std::uint64_t part = offset / partSize;
      // currentPart_ starts at 0, so no part file is opened while sections stay in the main file;
      // opening a new part closes the previous one.
      if (part != currentPart_) {
        if (part_ >= 0) ::close(part_);
        const std::string partPath = path + "#" + std::to_string(part);
        part_ = ::open(partPath.c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0644);
        if (part_ < 0) return "part " + std::to_string(part);
        currentPart_ = part;
        header_.highestPart = std::max(header_.highestPart, static_cast<std::uint32_t>(part));
        at("part " + std::to_string(part));
      }
      const int file = part == 0 ? main_ : part_;
      const std::uint64_t position = offset - part * partSize;

      // counter counts kind 2 sections since the last kind 4 or 5 section, which reset it to 0.
      // Kinds 2, 2, 4, 2 give counters 1, 2, 0, 1, and the value is published as kind2Count.
      if (section.kind == 2) ++counter;
      if (section.kind == 4 || section.kind == 5) counter = 0;
      std::string data = section.raw;
      if (section.sequence) {
        data.clear();
        for (const std::wstring& message : section.messages) data += WaitRecord(message);
      }
      // Two data writes around the "begun" point leave a section whose header is a placeholder and
      // whose data is only half present.
      const std::size_t half = data.size() / 2;
      if (!WriteAt(file, position, SectionHeader(0, 0, section, counter, 0)) ||
          !WriteAt(file, position + kSectionHeaderSize, data.substr(0, half))) {
        return "begin section " + index;
      }
      at("begun " + index);
      if (!WriteAt(file, position + kSectionHeaderSize + half, data.substr(half))) return "data of " + index;

      // Where the next section starts: after this one, or at the start of
      // the part that the section and the part reserve reach into.
      std::uint64_t next = offset + kSectionHeaderSize + data.size();
      // With partSize 1000 and reserve 100, a section at 153 with 500 data bytes ends at 693;
      // reach is 833, so next stays 693. With 800 data bytes it ends at 993 and reach is 1133, so
      // next moves to 1000, the start of part 1. A reach two parts ahead skips a part number
      // entirely.
      const std::uint64_t reach = next + reserve + kSectionHeaderSize;
      if (reach >= (part + 1) * partSize) next = reach - reach % partSize;
      const auto size = static_cast<std::uint32_t>(data.size());
      // The rewrite sets next and size, and sets previous to the prior section's offset (0 for the
      // first). Only then is the section complete in the file.
      if (!WriteAt(file, position, SectionHeader(next, size, section, counter, header_.lastSection))) {
        return "end section " + index;
      }
      at("ended " + index);

      // 0 means "not set", since no section can start at offset 0. A kind 4 section always takes
      // startSection; a kind 2 section takes it only while it is unset.
      if (section.kind == 4 || (section.kind == 2 && header_.startSection == 0)) header_.startSection = offset;
      // The marks move only on sections with counter 1. markA keeps the first kind 1 section but
      // is overwritten by every kind 6 section; markB does the same with kinds 3 and 7.
      if (counter == 1) {
        if ((header_.markA == 0 && section.kind == 1) || section.kind == 6) header_.markA = offset;
        if ((header_.markB == 0 && section.kind == 3) || section.kind == 7) header_.markB = offset;
      }
      header_.kind2Count = counter;
      // complete becomes 1 only in the header published after the final section.
      header_.complete = i + 1 == sections.size() ? 1 : 0;
      header_.total += size;
      header_.lastSection = offset;
      header_.endOfData = next;
      if (!Publish()) return "publish " + index;
      at("published " + index);
    }
    return "";
  }

 private:
  // A short pwrite counts as failure; the bytes must go out in one call.
  static bool WriteAt(int fd, std::uint64_t position, const std::string& bytes) {
    return ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(position)) ==
           static_cast<ssize_t>(bytes.size());
  }

  // The header, written under a write lock on its bytes; a reader holding
  // its lock is waited for.
  bool Publish() {
    // F_OFD_SETLKW blocks until any conflicting lock on the header bytes is released.
    // Open-file-description locks belong to the descriptor, so they conflict even with another
    // open of the file in this process.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = kHeaderSize;
    if (::fcntl(main_, F_OFD_SETLKW, &lock) != 0) return false;
    const bool written = WriteAt(main_, 0, header_.Bytes());
    lock.l_type = F_UNLCK;
    // The unlock is attempted even after a failed write, and Publish succeeds only if both the
    // write and the unlock did.
    return ::fcntl(main_, F_OFD_SETLK, &lock) == 0 && written;
  }

  int main_ = -1;
  int part_ = -1;
  std::uint64_t currentPart_ = 0;
  Header header_;
};

}  // namespace

std::string WriteForeignJob(const std::string& path, const std::string& jobName,
                            const std::vector<PlannedSection>& sections, std::uint64_t partSize,
                            std::uint32_t reserve, const WriterPoint& at) {
  Writer writer;
  return writer.Run(path, jobName, sections, partSize, reserve, at);
}

// Builds one sequence record: the 0xFFFFFFFF marker, then the body length, then the bytes
// CStrObWait::Save produced.
std::string WaitRecord(const std::wstring& message) {
  CStrObWait wait;
  wait.m_strMessage = message.c_str();
  CWriteStringStream saved;
  wait.Save(&saved);
  const std::string body = saved.Data().str();
  return Le32(0xFFFFFFFF) + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

}  // namespace kvxtest
