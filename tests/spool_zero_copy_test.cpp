// The paths that move section data without copying it through user space:
// a raw section's data appended from an open file (copy_file_range, with a
// buffered copy where the kernel cannot), raw sections sent from the job's
// file to a file port (sendfile, with Write where it cannot), and the reader
// that iterates a job without a system call per section.
#include <gtest/gtest.h>

#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/FileSysCalls.h>
#include <kvxspooldata/spooldata/SpoolData.h>

#include "Command.h"
#include "FilePort.h"
#include "JobAbort.h"
#include "OutputStage.h"
#include "Progress.h"
#include "TcpPort.h"
#include "support/SpoolTestSupport.h"
#include "support/TestPrinterServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using kvxtest::NewContainer;
using kvxtest::ScratchFolder;

namespace {

// Produces deterministic pseudo-random bytes from a linear congruential step with a fixed seed;
// each byte is bits 16 to 23 of the new state. Unlike a repeated pattern, a byte that is copied
// twice, dropped or shifted breaks equality, and equal sizes always give equal bytes.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every raw section's data, in order.
std::vector<std::string> SectionData(const CStringW& path, bool reverse = false) {
  std::vector<std::string> sections;
  auto reader = NewContainer();
  EXPECT_EQ(reader->Open(path), 0);
  // Forward iteration takes every section from the start; the reverse iterator hands them back
  // last first, which the reverse iteration cases check.
  IReadSectionIterator* it =
      reverse ? reader->CreateSectionIteratorReverse(4, 0) : reader->CreateSectionIterator(0, 0);
  int notYet = 0;
  while (IReadSectionInfo* section = it->GetNextSection(&notYet)) {
    CReadByteStream* stream = nullptr;
    section->GetByteStream(stream);
    // A section without a byte stream is recorded as an empty string, so the result still has one
    // entry per section.
    std::string data(stream ? stream->GetSize() : 0, '\0');
    if (!data.empty()) {
      EXPECT_EQ(stream->ReadBytes(data.data(), static_cast<unsigned int>(data.size())), data.size());
    }
    sections.push_back(std::move(data));
  }
  // Any error left on the container after the loop fails the test, so a loop ended by an error is
  // not mistaken for the end of the job.
  EXPECT_EQ(reader->GetError(), 0);
  return sections;
}

// ---- Injected faults -------------------------------------------------------

enum class CopyFault { kNone, kShort, kFailsAtOnce, kFailsAfterOnePiece };

// Holds what ScriptedCopy should do and how often it was called. WriteJobFromSource resets it
// before each job, and tests read calls afterwards to prove the copy path was tried.
struct CopyScript {
  CopyFault fault = CopyFault::kNone;
  int osError = 0;
  int calls = 0;
};
CopyScript g_copy;

// Stands in for copy_file_range in the system-call table. kShort caps each call at 4093 bytes, so
// the writer has to add up partial copies. kFailsAtOnce fails the first call with osError.
// kFailsAfterOnePiece lets the first call copy up to 100000 bytes and fails every later call,
// forcing a fallback after part of the range is already in the section.
ssize_t ScriptedCopy(int in, off_t* inOffset, int out, off_t* outOffset, size_t count) {
  const int call = g_copy.calls++;
  switch (g_copy.fault) {
    case CopyFault::kNone:
      break;
    case CopyFault::kShort:
      // A kernel that copies a little at a time.
      count = std::min<size_t>(count, 4093);
      break;
    case CopyFault::kFailsAtOnce:
      errno = g_copy.osError;
      return -1;
    case CopyFault::kFailsAfterOnePiece:
      if (call > 0) {
        errno = g_copy.osError;
        return -1;
      }
      count = std::min<size_t>(count, 100000);
      break;
  }
  return kvx::RealSysCalls().copy_file_range(in, inOffset, out, outOffset, count);
}

// Writes job.kvl under the scripted copy: a raw section of "head", the
// bands file's bytes from offset on, and "tail"; with second, a second
// section of the bands file's first 7 bytes. Returns what the append of the
// first section's bytes returned.
int WriteJobFromSource(const ScratchFolder& folder, CopyFault fault, int osError, std::uint64_t offset,
                       std::uint64_t length, bool second) {
  // Reset before the scoped table is installed, so calls counts only this job's copies.
  g_copy = CopyScript{fault, osError, 0};
  kvx::FileSysCalls calls = kvx::RealSysCalls();
  calls.copy_file_range = ScriptedCopy;
  // The table is replaced only for the lifetime of scoped, so the later reads in SectionData use
  // the real calls.
  kvx::ScopedSysCalls scoped(calls);
  const int fd = ::open(folder.Path("bands").c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  auto writer = NewContainer();
  EXPECT_EQ(writer->Create(folder.WidePath("job.kvl"), L"job"), 0);
  EXPECT_EQ(writer->BeginSection(2), 0);
  // Writing through the stream before and after the append checks that the file data lands between
  // those bytes, in order.
  writer->GetWriteByteStream()->WriteBytes("head", 4);
  const int result = writer->WriteSectionDataFromFile(fd, offset, length);
  writer->GetWriteByteStream()->WriteBytes("tail", 4);
  // Without a second section the first one completes the job; with one, the job stays open until
  // the second EndSection(1, 0).
  EXPECT_EQ(writer->EndSection(second ? 0 : 1, 0), 0);
  if (second) {
    EXPECT_EQ(writer->BeginSection(2), 0);
    // The same descriptor is appended from again at offset 0. The test expects the file's first 7
    // bytes, wherever the earlier append stopped reading.
    EXPECT_EQ(writer->WriteSectionDataFromFile(fd, 0, 7), 0);
    EXPECT_EQ(writer->EndSection(1, 0), 0);
  }
  ::close(fd);
  return result;
}

struct AppendCase {
  const char* name;
  CopyFault fault;
  int osError;
};

class AppendFromFileTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendFromFileTest, SectionHoldsEveryByteOnceWhateverTheKernelDoes) {
  ScratchFolder folder;
  // The source is 3 MiB plus 123 bytes. Under the 4093-byte cap that takes roughly 770 short
  // copies, and under kFailsAfterOnePiece everything past the first 100000 bytes goes through the
  // fallback.
  const std::string source = Pattern(3 * 1024 * 1024 + 123);
  WriteFile(folder.Path("bands"), source);
  // Offset 5 with length size - 10 leaves 5 bytes uncopied at each end, so a copy at the wrong
  // offset would show.
  EXPECT_EQ(WriteJobFromSource(folder, GetParam().fault, GetParam().osError, 5, source.size() - 10, true), 0);
  EXPECT_GT(g_copy.calls, 0);
  const std::vector<std::string> sections = SectionData(folder.WidePath("job.kvl"));
  ASSERT_EQ(sections.size(), 2u);
  // EXPECT_TRUE is used instead of EXPECT_EQ, so a failure reports only the comparison and not the
  // multi-megabyte strings.
  EXPECT_TRUE(sections[0] == "head" + source.substr(5, source.size() - 10) + "tail");
  EXPECT_EQ(sections[1], source.substr(0, 7));
}

// The cases cover a kernel that copies everything, one that copies in short pieces, and one that
// fails with EXDEV, EINVAL or ENOSYS, either at once or after one piece. The section must come out
// the same in every case.
INSTANTIATE_TEST_SUITE_P(Kernels, AppendFromFileTest,
                         ::testing::Values(AppendCase{"Copies", CopyFault::kNone, 0},
                                           AppendCase{"ShortCopies", CopyFault::kShort, 0},
                                           AppendCase{"OtherFileSystem", CopyFault::kFailsAtOnce, EXDEV},
                                           AppendCase{"NotSupportedHere", CopyFault::kFailsAtOnce, EINVAL},
                                           AppendCase{"OldKernel", CopyFault::kFailsAtOnce, ENOSYS},
                                           AppendCase{"FallsBackMidway", CopyFault::kFailsAfterOnePiece, EXDEV}),
                         [](const auto& p) { return std::string(p.param.name); });

struct FailureCase {
  const char* name;
  CopyFault fault;
  int osError;
  std::uint64_t length;  // past the source's end when larger than it
  int cause;
};

class AppendFromFileFailureTest : public ::testing::TestWithParam<FailureCase> {};

// A failed append must return its cause and leave the section as if it never happened, keeping
// only the bytes written around it.
TEST_P(AppendFromFileFailureTest, FailureLeavesTheSectionAsItWas) {
  ScratchFolder folder;
  const std::string source = Pattern(300000);
  WriteFile(folder.Path("bands"), source);
  EXPECT_EQ(WriteJobFromSource(folder, GetParam().fault, GetParam().osError, 0, GetParam().length, false),
            GetParam().cause);
  const std::vector<std::string> sections = SectionData(folder.WidePath("job.kvl"));
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0], "headtail");
}

// SourceTooShort asks for 300001 bytes from a 300000-byte file and expects endOfFile. EIO after
// one piece maps to hardIO and ENOSPC to diskFull. Because DiskFails still expects headtail, bytes
// already copied before the failure must be gone as well.
INSTANTIATE_TEST_SUITE_P(
    Faults, AppendFromFileFailureTest,
    ::testing::Values(FailureCase{"SourceTooShort", CopyFault::kNone, 0, 300001, CFileException::endOfFile},
                      FailureCase{"DiskFails", CopyFault::kFailsAfterOnePiece, EIO, 300000, CFileException::hardIO},
                      FailureCase{"DiskFull", CopyFault::kFailsAtOnce, ENOSPC, 300000, CFileException::diskFull}),
    [](const auto& p) { return std::string(p.param.name); });

// Appending from a file is refused with SPOOLDATA_ERR_INVALID_STATE both before any section is
// begun and inside a sequence section; the raw sections in the tests above accept it.
TEST(AppendFromFileStateTest, NeedsAnOpenRawSection) {
  ScratchFolder folder;
  WriteFile(folder.Path("bands"), "abc");
  const int fd = ::open(folder.Path("bands").c_str(), O_RDONLY | O_CLOEXEC);
  auto writer = NewContainer();
  ASSERT_EQ(writer->Create(folder.WidePath("job.kvl"), L"job"), 0);
  EXPECT_EQ(writer->WriteSectionDataFromFile(fd, 0, 3), SPOOLDATA_ERR_INVALID_STATE);
  CWriteStrObSequence* sequence = nullptr;
  ASSERT_EQ(writer->BeginSequenceSection(2, sequence), 0);
  EXPECT_EQ(writer->WriteSectionDataFromFile(fd, 0, 3), SPOOLDATA_ERR_INVALID_STATE);
  ::close(fd);
}

// ---- Iteration without a system call per section ---------------------------

struct CallCount {
  int pread = 0;
  int lock = 0;
  int size = 0;
  int open = 0;
  int Total() const { return pread + lock + size + open; }
};
// Kept global because the counting lambdas below capture nothing. Each test resets it just before
// installing the table.
CallCount g_calls;

// Wraps the four calls whose counts the iteration tests bound. Each wrapper counts the call, then
// forwards it to the real one.
kvx::FileSysCalls CountingCalls() {
  kvx::FileSysCalls calls = kvx::RealSysCalls();
  calls.pread = [](int fd, void* buffer, size_t count, off_t offset) {
    ++g_calls.pread;
    return kvx::RealSysCalls().pread(fd, buffer, count, offset);
  };
  calls.fcntl_lock = [](int fd, int command, struct flock* lock) {
    ++g_calls.lock;
    return kvx::RealSysCalls().fcntl_lock(fd, command, lock);
  };
  calls.file_size = [](int fd) {
    ++g_calls.size;
    return kvx::RealSysCalls().file_size(fd);
  };
  calls.open = [](const char* path, int flags, mode_t mode) {
    ++g_calls.open;
    return kvx::RealSysCalls().open(path, flags, mode);
  };
  return calls;
}

// Writes count one-byte sections starting at index first, each holding 'a' + index % 26, so
// section 3000 holds 'k' (3000 % 26 = 10). Only the batch's last section is marked complete, and
// only when completeAtEnd is set.
void WriteSmallSections(CSpoolData& writer, int first, int count, bool completeAtEnd) {
  for (int i = first; i < first + count; ++i) {
    ASSERT_EQ(writer.BeginSection(2), 0);
    const char byte = static_cast<char>('a' + i % 26);
    writer.GetWriteByteStream()->WriteBytes(&byte, 1);
    ASSERT_EQ(writer.EndSection(completeAtEnd && i + 1 == first + count ? 1 : 0, 0), 0);
  }
}

struct IterationCase {
  const char* name;
  std::int64_t partSize;  // 0: one file
  bool reverse;
};

class IterationCallsTest : public ::testing::TestWithParam<IterationCase> {};

// With 6000 one-byte sections, any per-section system call would add thousands of calls, far over
// a bound in the tens.
TEST_P(IterationCallsTest, CompleteJobTakesNoCallPerSection) {
  constexpr int kSections = 6000;
  ScratchFolder folder;
  {
    auto writer = NewContainer();
    // With a part size, the writer spreads the job over several files, and the call bound below
    // allows a few calls per file.
    if (GetParam().partSize) writer->SetPartSize(GetParam().partSize, 100);
    ASSERT_EQ(writer->Create(folder.WidePath("job.kvl"), L"job"), 0);
    WriteSmallSections(*writer, 0, kSections, true);
  }
  g_calls = CallCount{};
  std::vector<std::string> sections;
  {
    // Only the reading is counted, because the writing happened before this table was installed.
    kvx::ScopedSysCalls scoped(CountingCalls());
    sections = SectionData(folder.WidePath("job.kvl"), GetParam().reverse);
  }
  ASSERT_EQ(sections.size(), static_cast<std::size_t>(kSections));
  for (int i = 0; i < kSections; ++i) {
    const int index = GetParam().reverse ? kSections - 1 - i : i;
    ASSERT_EQ(sections[static_cast<std::size_t>(i)], std::string(1, static_cast<char>('a' + index % 26))) << i;
  }
  // Opening (header, name, a file per part) and one read per cache of
  // section headers and data; nothing per section.
  const int parts = GetParam().partSize ? static_cast<int>(kSections * 41 / GetParam().partSize) + 1 : 1;
  // For the cases with parts, parts is 6000 * 41 / 100000 + 1 = 3, so the bound is 10 + 12 = 22
  // calls; for a single file it is 14.
  EXPECT_LE(g_calls.Total(), 10 + 4 * parts) << "pread " << g_calls.pread << " lock " << g_calls.lock << " size "
                                              << g_calls.size << " open " << g_calls.open;
}

INSTANTIATE_TEST_SUITE_P(Jobs, IterationCallsTest,
                         ::testing::Values(IterationCase{"Forward", 0, false}, IterationCase{"Reverse", 0, true},
                                           IterationCase{"ForwardParts", 100000, false},
                                           IterationCase{"ReverseParts", 100000, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The job is still being written: 3000 incomplete sections are published before the reader opens
// it.
TEST(GrowingIterationTest, HeaderIsReadAgainOnlyAtTheLastPublishedSection) {
  ScratchFolder folder;
  auto writer = NewContainer();
  ASSERT_EQ(writer->Create(folder.WidePath("job.kvl"), L"job"), 0);
  WriteSmallSections(*writer, 0, 3000, false);

  auto reader = NewContainer();
  ASSERT_EQ(reader->Open(folder.WidePath("job.kvl")), 0);
  IReadSectionIterator* it = reader->CreateSectionIterator(0, 0);
  int seen = 0;
  int notYet = 0;
  g_calls = CallCount{};
  {
    kvx::ScopedSysCalls scoped(CountingCalls());
    while (it->GetNextSection(&notYet)) ++seen;
  }
  EXPECT_EQ(seen, 3000);
  // The loop stops with notYet set, which means the writer may still add sections, not that the
  // job has ended.
  EXPECT_EQ(notYet, 1);
  // The first step and the step past the last section look at the header,
  // each under one lock (taken and released).
  EXPECT_LE(g_calls.lock, 4);
  EXPECT_LE(g_calls.Total(), 12);

  // What the writer adds and publishes next is found, in order, and the
  // iteration ends where the header says the job is complete.
  WriteSmallSections(*writer, 3000, 5, true);
  // tail collects the one byte of each new section, read through the same iterator, which carries
  // on from where it stopped.
  std::string tail;
  while (IReadSectionInfo* section = it->GetNextSection(&notYet)) {
    CReadByteStream* stream = nullptr;
    section->GetByteStream(stream);
    char byte = 0;
    ASSERT_EQ(stream->ReadBytes(&byte, 1), 1u);
    tail += byte;
    ++seen;
  }
  // notYet stays 0 this time: the last section was marked complete, so this null is the real end.
  EXPECT_EQ(notYet, 0);
  EXPECT_EQ(seen, 3005);
  EXPECT_EQ(tail, "klmno");  // sections 3000 to 3004
}

// ---- Sending raw sections from the job's file ------------------------------

enum class SendFault { kNone, kFailsAtOnce, kFailsAfterOnePiece, kDestinationFails };
// These are read by ScriptedSendfile, and RunStage resets both before each run.
SendFault g_sendFault = SendFault::kNone;
int g_sendCalls = 0;

// Stands in for sendfile. kFailsAtOnce fails with EINVAL at once; kFailsAfterOnePiece fails with
// EINVAL after a first call of at most 70001 bytes. In both, the stage is expected to finish with
// ordinary writes. kDestinationFails fails with EIO, which the tests expect to end the run with a
// ToolError.
ssize_t ScriptedSendfile(int out, int in, off_t* offset, size_t count) {
  const int call = g_sendCalls++;
  switch (g_sendFault) {
    case SendFault::kNone:
      break;
    case SendFault::kFailsAtOnce:
      errno = EINVAL;
      return -1;
    case SendFault::kFailsAfterOnePiece:
      if (call > 0) {
        errno = EINVAL;
        return -1;
      }
      count = std::min<size_t>(count, 70001);
      break;
    case SendFault::kDestinationFails:
      errno = EIO;
      return -1;
  }
  return kvx::RealSysCalls().sendfile(out, in, offset, count);
}

class OutputStageSendfileTest : public ::testing::TestWithParam<SendFault> {};

// A complete job of a large raw section and a small one; returns its bytes
// as the output stage sends them.
std::string WriteTwoSectionJob(const ScratchFolder& folder) {
  // The first section is far larger than the 70001-byte first piece, so a mid-section fallback has
  // bytes left to carry. The returned string is the two sections' data together, exactly what a
  // port must receive.
  const std::string first = Pattern(1500000);
  const std::string second = Pattern(333);
  auto writer = NewContainer();
  EXPECT_EQ(writer->Create(folder.WidePath("job.kvl"), L"job"), 0);
  EXPECT_EQ(writer->BeginSection(2), 0);
  writer->GetWriteByteStream()->WriteBytes(first.data(), static_cast<unsigned int>(first.size()));
  EXPECT_EQ(writer->EndSection(0, 0), 0);
  EXPECT_EQ(writer->BeginSection(2), 0);
  writer->GetWriteByteStream()->WriteBytes(second.data(), static_cast<unsigned int>(second.size()));
  EXPECT_EQ(writer->EndSection(1, 0), 0);
  return first + second;
}

// Runs the output stage on job.kvl to port under the scripted sendfile;
// false when it failed with a ToolError.
bool RunStage(const ScratchFolder& folder, kvxspool::OutputPort& port, SendFault fault) {
  // The scripted table is installed only inside this function, and callers check g_sendCalls
  // afterwards.
  g_sendFault = fault;
  g_sendCalls = 0;
  kvx::FileSysCalls calls = kvx::RealSysCalls();
  calls.sendfile = ScriptedSendfile;
  kvxspool::JobAbort abort;
  kvxspool::Progress progress(false);
  kvxspool::OutputStage stage(port, abort, nullptr, progress);
  kvx::ScopedSysCalls scoped(calls);
  // Only a ToolError is turned into false; any other exception propagates and fails the test.
  try {
    stage.Run(folder.Path("job.kvl").string(), 5);
  } catch (const kvxspool::ToolError&) {
    return false;
  }
  return true;
}

TEST_P(OutputStageSendfileTest, FilePortGetsEveryByteOnce) {
  ScratchFolder folder;
  const std::string job = WriteTwoSectionJob(folder);
  kvxspool::FilePort port(folder.Path("out.prn").string(), kvxspool::PortSettings{});
  const bool ran = RunStage(folder, port, GetParam());
  // At least one sendfile call shows the zero-copy path was tried, even in the cases where it then
  // fails.
  EXPECT_GT(g_sendCalls, 0);
  if (GetParam() == SendFault::kDestinationFails) {
    EXPECT_FALSE(ran);
    return;
  }
  ASSERT_TRUE(ran);
  // Whatever mix of sendfile and Write carried the data, out.prn must hold both sections' bytes
  // once each and in order.
  EXPECT_TRUE(ReadFile(folder.Path("out.prn")) == job);
}

TEST_P(OutputStageSendfileTest, TcpPortGetsEveryByteOnce) {
  ScratchFolder folder;
  const std::string job = WriteTwoSectionJob(folder);
  kvxtest::TestPrinterServer printer;
  kvxspool::PortSettings settings;
  // With no retries, a failure is final, so a lost connection cannot be hidden by a reconnect.
  settings.retries = 0;
  kvxspool::TcpPort port("127.0.0.1", std::to_string(printer.Port()), settings);
  const bool ran = RunStage(folder, port, GetParam());
  EXPECT_GT(g_sendCalls, 0);
  if (GetParam() == SendFault::kDestinationFails) {
    EXPECT_FALSE(ran);
    return;
  }
  ASSERT_TRUE(ran);
  // Every case that runs through must reach the printer over a single connection carrying the
  // whole job.
  const std::vector<std::string> connections = printer.Connections(1);
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_TRUE(connections[0] == job);
}

INSTANTIATE_TEST_SUITE_P(Kernels, OutputStageSendfileTest,
                         ::testing::Values(SendFault::kNone, SendFault::kFailsAtOnce, SendFault::kFailsAfterOnePiece,
                                           SendFault::kDestinationFails),
                         [](const auto& p) {
                           switch (p.param) {
                             case SendFault::kNone: return std::string("Sends");
                             case SendFault::kFailsAtOnce: return std::string("CannotSend");
                             case SendFault::kFailsAfterOnePiece: return std::string("FallsBackMidway");
                             default: return std::string("DestinationFails");
                           }
                         });

}  // namespace

namespace {

TEST(TcpPortSendfileTest, AfterALostConnectionTheRestComesFromTheFile) {
  ScratchFolder folder;
  const std::string job = WriteTwoSectionJob(folder);
  // The test expects this server's first connection to end after exactly 300000 bytes; two retries
  // leave room for the one reconnection checked below.
  kvxtest::TestPrinterServer printer(300000);
  kvxspool::PortSettings settings;
  settings.retries = 2;
  kvxspool::TcpPort port("127.0.0.1", std::to_string(printer.Port()), settings);
  ASSERT_TRUE(RunStage(folder, port, SendFault::kNone));
  EXPECT_EQ(port.Reconnections(), 1);
  const std::vector<std::string> connections = printer.Connections(2);
  ASSERT_EQ(connections.size(), 2u);
  // The first connection got the job's first bytes; the second starts again
  // from the printer's last acknowledged byte and carries the job to its end
  // (bytes that the printer acknowledged but never read are what TCP cannot
  // tell about).
  ASSERT_EQ(connections[0].size(), 300000u);
  EXPECT_TRUE(connections[0] == job.substr(0, 300000));
  ASSERT_FALSE(connections[1].empty());
  ASSERT_LE(connections[1].size(), job.size() - 300000);
  // The second connection must be a suffix of the job that ends at its last byte. Being at most
  // job.size() - 300000 long, it starts at or after byte 300000 and repeats nothing the first
  // connection carried.
  EXPECT_TRUE(connections[1] == job.substr(job.size() - connections[1].size()));
}

// UnacknowledgedBytes mixes copied buffers with ranges of a shared file and reads those ranges
// back only when TakeAll is called.
TEST(UnacknowledgedBytesTest, FileRangesAreReadBackInOrder) {
  ScratchFolder folder;
  const std::string file = Pattern(64);
  WriteFile(folder.Path("data"), file);
  const int fd = ::open(folder.Path("data").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  auto shared = std::make_shared<const kvxspool::SharedFile>(fd);
  kvxspool::UnacknowledgedBytes bytes;
  bytes.Append(reinterpret_cast<const std::uint8_t*>("ab"), 2);
  bytes.AppendFileRange(shared, 10, 5);
  bytes.AppendFileRange(shared, 15, 3);  // continues the range before
  bytes.Append(reinterpret_cast<const std::uint8_t*>("cd"), 2);
  bytes.AppendFileRange(shared, 40, 4);
  // 2 + 5 + 3 + 2 + 4 = 16 bytes.
  EXPECT_EQ(bytes.Size(), 16u);
  bytes.DropFront(3);  // "ab" and the range's first byte
  std::vector<std::uint8_t> all;
  ASSERT_TRUE(bytes.TakeAll(all));
  // After the drop, file bytes start at 11; the two joined ranges give 11 to 17 (7 bytes), then
  // "cd", then 40 to 43.
  EXPECT_EQ(std::string(all.begin(), all.end()), file.substr(11, 7) + "cd" + file.substr(40, 4));
  // TakeAll leaves the buffer empty.
  EXPECT_EQ(bytes.Size(), 0u);
}

}  // namespace
