// CFile: open modes, reading and writing at the object's position, error
// causes, byte-range locks between opens and between processes, and faults
// injected through the system-call table.
#include <gtest/gtest.h>
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/FileSysCalls.h>
#include <kvxspooldata/platform/StringException.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// A fresh directory per test, removed with its files afterwards.
class FileTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's with a unique name and creates the directory, so runs don't share
  // files.
  void SetUp() override {
    char pattern[] = "/tmp/kvx_file_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Deletes the directory with all it holds. A non-zero exit from the shell fails the test.
    const std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // Builds the full path of a file inside this test's directory.
  CStringW Path(const char* name) const { return CStringW((dir_ + "/" + name).c_str()); }

  // Expects op to throw a CFileException and returns it.
  template <class Op>
  CFileException Failure(Op op) {
    try {
      op();
    } catch (const CFileException& error) {
      return error;
    }
    // If op returns normally, the test is marked failed. A default exception is returned so the
    // caller's checks still run.
    ADD_FAILURE() << "no CFileException";
    return CFileException();
  }

  std::string dir_;
};

TEST_F(FileTest, WritesReadsAndSeeksAtItsOwnPosition) {
  const CStringW path = Path("data.bin");
  CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetPosition(), 10u);
  EXPECT_EQ(file.GetLength(), 10u);
  // Seek returns the new position: 10 - 4 = 6.
  EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);  // fewer bytes only at end of file
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(file.Read(buffer, 1), 0u);
  file.Seek(2, CFile::begin);
  file.Write("ab", 2);
  // The write at 2 left the position at 4, so one more step gives 5.
  EXPECT_EQ(file.Seek(1, CFile::current), 5u);
  // Truncating below the position pulls the position back to the new end, 3.
  file.SetLength(3);
  EXPECT_EQ(file.GetPosition(), 3u);
  EXPECT_EQ(file.GetLength(), 3u);
  file.SeekToBegin();
  EXPECT_EQ(file.Read(buffer, 3), 3u);
  // Bytes 0 and 1 are kept, and "a" overwrote byte 2 before the cut.
  EXPECT_EQ(std::string(buffer, 3), "01a");
  // A seek before the start throws badSeek instead of clamping.
  EXPECT_EQ(Failure([&] { file.Seek(-1, CFile::begin); }).m_cause, CFileException::badSeek);
  // GetFileName gives the name without its directory.
  EXPECT_EQ(file.GetFileName(), L"data.bin");
  file.Close();
  EXPECT_FALSE(file.IsOpen());

  // modeCreate truncates unless modeNoTruncate is given.
  CFile keep(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
  EXPECT_EQ(keep.GetLength(), 3u);
  keep.Close();
  CFile truncate(path, CFile::modeCreate | CFile::modeWrite);
  EXPECT_EQ(truncate.GetLength(), 0u);
}

struct OpenRecorder {
  // The members are static because calls.open holds a plain function pointer, which can't capture
  // state.
  static inline int flags = 0;
  static inline mode_t mode = 0;
  static int Open(const char* path, int openFlags, mode_t openMode) {
    flags = openFlags;
    mode = openMode;
    // Forwards to the real call, so each open still succeeds and can be closed.
    return kvx::RealSysCalls().open(path, openFlags, openMode);
  }
};

TEST_F(FileTest, OpenModesMapToOpenFlags) {
  struct Case {
    UINT mode;
    int flags;
  };
  const Case cases[] = {
      {CFile::modeRead, O_RDONLY | O_CLOEXEC},
      {CFile::modeWrite, O_WRONLY | O_CLOEXEC},
      {CFile::modeReadWrite | CFile::shareDenyNone, O_RDWR | O_CLOEXEC},
      {CFile::modeCreate | CFile::modeWrite, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC},
      {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, O_RDWR | O_CREAT | O_CLOEXEC},
  };
  kvx::FileSysCalls calls = kvx::RealSysCalls();
  calls.open = OpenRecorder::Open;
  kvx::ScopedSysCalls scoped(calls);
  { CFile create(Path("modes"), CFile::modeCreate | CFile::modeWrite); }
  for (const Case& c : cases) {
    CFile file(Path("modes"), c.mode);
    // Across these cases O_CLOEXEC is set each time, shareDenyNone adds nothing, and O_TRUNC comes
    // only with modeCreate without modeNoTruncate.
    EXPECT_EQ(OpenRecorder::flags, c.flags) << std::hex << c.mode;
  }
}

TEST_F(FileTest, OpenFailuresCarryCauseAndOsError) {
  {
    CFile regular(Path("regular"), CFile::modeCreate | CFile::modeWrite);
  }
  // Mode 0 makes the file unreadable for a non-root user. The same file serves as the
  // non-directory parent in the ENOTDIR case.
  ASSERT_EQ(::chmod((dir_ + "/regular").c_str(), 0), 0);
  struct Case {
    const char* name;
    CStringW path;
    UINT flags;
    int cause;
    int osError;
  };
  // Each case gives the cause and errno that must come back, with the file name exactly as passed.
  const Case cases[] = {
      {"missing file", Path("missing"), CFile::modeRead, CFileException::fileNotFound, ENOENT},
      {"parent is a regular file", Path("regular/child"), CFile::modeRead, CFileException::badPath, ENOTDIR},
      {"name too long", Path(std::string(300, 'n').c_str()), CFile::modeRead, CFileException::badPath,
       ENAMETOOLONG},
      {"empty path", CStringW(), CFile::modeRead, CFileException::badPath, ENOENT},
      {"directory for writing", CStringW(dir_.c_str()), CFile::modeWrite, CFileException::accessDenied, EISDIR},
  };
  for (const Case& c : cases) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.path, c.flags, &error)) << c.name;
    EXPECT_EQ(error.m_cause, c.cause) << c.name;
    EXPECT_EQ(error.m_lOsError, c.osError) << c.name;
    EXPECT_EQ(error.m_strFileName, c.path) << c.name;
    EXPECT_FALSE(file.IsOpen()) << c.name;
  }
  if (::geteuid() != 0) {  // root reads anything
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Path("regular"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
  }
  // The constructor that opens throws the same cause that Open reports through its pointer.
  const CFileException thrown = Failure([&] { CFile file(Path("missing"), CFile::modeRead); });
  EXPECT_EQ(thrown.m_cause, CFileException::fileNotFound);
}

TEST_F(FileTest, ErrorMessageNamesFileCauseAndSystemText) {
  const CFileException error(CFileException::lockViolation, EAGAIN, L"/spool/job.kvl");
  const CStringW message = error.GetErrorMessage();
  EXPECT_NE(message.Find(L"/spool/job.kvl"), -1) << message.GetString();
  EXPECT_NE(message.Find(L"lock"), -1) << message.GetString();
  EXPECT_NE(message.Find(CStringW(::strerror(EAGAIN))), -1) << message.GetString();
  // The message is a single line, and what() holds the same text in UTF-8.
  EXPECT_EQ(message.Find(L'\n'), -1);
  EXPECT_EQ(std::string(error.what()), kvx::WideToUtf8(message.view()));
  // A different cause and file give a different message.
  EXPECT_NE(CFileException(CFileException::fileNotFound, ENOENT, L"x").GetErrorMessage(), message);
}

TEST_F(FileTest, RemoveAndExists) {
  const CStringW path = Path("gone");
  { CFile file(path, CFile::modeCreate | CFile::modeWrite); }
  EXPECT_TRUE(CFile::Exists(path));
  CFile::Remove(path);
  EXPECT_FALSE(CFile::Exists(path));
  // Removing a missing file throws fileNotFound naming the path.
  const CFileException error = Failure([&] { CFile::Remove(path); });
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(error.m_strFileName, path);
  EXPECT_FALSE(CFile::Exists(nullptr));
}

TEST_F(FileTest, OperationsOnAClosedFileThrow) {
  CFile file;
  char byte = 0;
  EXPECT_EQ(Failure([&] { file.Read(&byte, 1); }).m_cause, CFileException::invalidFile);
  EXPECT_EQ(Failure([&] { file.Write(&byte, 1); }).m_cause, CFileException::invalidFile);
  EXPECT_EQ(Failure([&] { file.LockRange(0, 1); }).m_cause, CFileException::invalidFile);
  file.Close();  // closing a closed file does nothing
  // Abort on a closed file doesn't throw either.
  file.Abort();
}

// Two opens of one file in this process exclude each other.
TEST_F(FileTest, LocksExcludeOtherOpensInTheSameProcess) {
  const CStringW path = Path("locked");
  CFile writer(path, CFile::modeCreate | CFile::modeReadWrite);
  CFile other(path, CFile::modeReadWrite);
  CFile reader(path, CFile::modeRead);
  writer.LockRange(0, 144);
  // With per-process record locks, one process never conflicts with itself. These failures show
  // that a lock belongs to each open.
  const CFileException error = Failure([&] { other.LockRange(100, 10); });
  EXPECT_EQ(error.m_cause, CFileException::lockViolation);
  EXPECT_EQ(error.m_cause, 12);
  // The errno from the failed lock call is kept.
  EXPECT_NE(error.m_lOsError, 0);
  EXPECT_EQ(Failure([&] { reader.LockRange(0, 96); }).m_cause, CFileException::lockViolation);
  // The writer's lock covers bytes 0..143, so from 144 on is free.
  other.LockRange(144, 10);  // a range next to it is free

  writer.UnlockRange(0, 144);
  reader.LockRange(0, 96);
  // A read-only open takes a shared lock: it still keeps writers out ...
  EXPECT_EQ(Failure([&] { writer.LockRange(0, 144); }).m_cause, CFileException::lockViolation);
  // ... but not other readers.
  CFile secondReader(path, CFile::modeRead);
  secondReader.LockRange(0, 96);
  secondReader.UnlockRange(0, 96);
  reader.UnlockRange(0, 96);
  // With every reader unlocked, the writer gets its exclusive range back.
  writer.LockRange(0, 144);
}

// Closing another descriptor of the file must not drop this open's lock (the
// trap of per-process record locks).
TEST_F(FileTest, ClosingAnotherOpenKeepsTheLock) {
  const CStringW path = Path("locked");
  CFile holder(path, CFile::modeCreate | CFile::modeReadWrite);
  holder.LockRange(0, 144);
  {
    CFile passerBy(path, CFile::modeRead);
  }
  CFile contender(path, CFile::modeReadWrite);
  // The passer-by's close didn't release the holder's lock.
  EXPECT_EQ(Failure([&] { contender.LockRange(0, 1); }).m_cause, CFileException::lockViolation);
  holder.Close();  // closing the holder releases its locks
  contender.LockRange(0, 144);
}

// Writes one byte to fd and waits for one byte from another.
void Signal(int fd) { ASSERT_EQ(::write(fd, "x", 1), 1); }
// Blocks until the other side writes, which orders the two processes' steps.
void Await(int fd) {
  char byte;
  ASSERT_EQ(::read(fd, &byte, 1), 1);
}

TEST_F(FileTest, LocksExcludeAnotherProcess) {
  const CStringW path = Path("shared");
  { CFile create(path, CFile::modeCreate | CFile::modeWrite); }
  // Two pipes, one per direction: toParent carries the child's reports, toChild the parent's
  // go-aheads.
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Child: lock the header, report, wait, unlock, report, wait, lock again
    // and exit while holding it.
    int status = 0;
    // _exit leaves the child without returning into the test. The child therefore never runs the
    // parent's remaining steps or TearDown, which would remove the directory.
    try {
      CFile file(path, CFile::modeReadWrite);
      file.LockRange(0, 144);
      char byte;
      // A failed handshake sets status 2 but the sequence goes on, so the parent sees a non-zero
      // exit.
      if (::write(toParent[1], "L", 1) != 1 || ::read(toChild[0], &byte, 1) != 1) status = 2;
      file.UnlockRange(0, 144);
      if (::write(toParent[1], "U", 1) != 1 || ::read(toChild[0], &byte, 1) != 1) status = 2;
      file.LockRange(0, 144);
      if (::write(toParent[1], "L", 1) != 1 || ::read(toChild[0], &byte, 1) != 1) status = 2;
      ::_exit(status);  // still holding the lock: process exit must release it
    } catch (...) {
      // An exception, such as a lock the child couldn't take, exits with status 1.
      status = 1;
    }
    ::_exit(status);
  }
  CFile file(path, CFile::modeReadWrite);
  Await(toParent[0]);
  // The child holds bytes 0..143, so the parent's 0..95 overlaps and fails.
  const CFileException error = Failure([&] { file.LockRange(0, 96); });
  EXPECT_EQ(error.m_cause, CFileException::lockViolation);
  Signal(toChild[1]);
  Await(toParent[0]);  // the child unlocked
  // After the child's "U", the range is free.
  file.LockRange(0, 96);
  file.UnlockRange(0, 96);
  Signal(toChild[1]);
  Await(toParent[0]);  // the child holds the lock again
  EXPECT_EQ(Failure([&] { file.LockRange(0, 96); }).m_cause, CFileException::lockViolation);
  Signal(toChild[1]);  // the child exits, which releases its lock
  int status = -1;
  // Reaps the child. Status 0 means each handshake in the child succeeded.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // This succeeds because the child's exit released its lock.
  file.LockRange(0, 96);
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

// Fault injection: each replacement fails the way a real system can.
struct Faults {
  // Static state read by the replacements. error is set before each call, and calls counts
  // invocations.
  static inline int error = 0;
  static inline int calls = 0;
  static ssize_t FailingPwrite(int, const void*, size_t, off_t) {
    errno = error;
    return -1;
  }
  static ssize_t ZeroPwrite(int, const void*, size_t, off_t) { return 0; }
  // Writes one byte of whatever is asked, so Write must loop once per byte.
  static ssize_t OneBytePwrite(int fd, const void* data, size_t, off_t offset) {
    ++calls;
    return kvx::RealSysCalls().pwrite(fd, data, 1, offset);
  }
  // Every even-numbered call fails with EINTR and the others read at most two bytes. Read must
  // therefore retry after interruption and keep going until end of file.
  static ssize_t InterruptedPread(int fd, void* buffer, size_t count, off_t offset) {
    if (calls++ % 2 == 0) {
      errno = EINTR;
      return -1;
    }
    return kvx::RealSysCalls().pread(fd, buffer, count < 2 ? count : 2, offset);
  }
  static ssize_t FailingPread(int, void*, size_t, off_t) {
    errno = error;
    return -1;
  }
  static int FailingLock(int, int, struct flock*) {
    errno = error;
    return -1;
  }
  static off_t FailingSize(int) {
    errno = error;
    return -1;
  }
  static int FailingOpen(const char*, int, mode_t) {
    errno = error;
    return -1;
  }
};

TEST_F(FileTest, InjectedWriteErrorsBecomeTheirCause) {
  CFile file(Path("faults"), CFile::modeCreate | CFile::modeReadWrite);
  struct Case {
    int osError;
    int cause;
  };
  const Case cases[] = {
      {ENOSPC, CFileException::diskFull}, {EDQUOT, CFileException::diskFull}, {EIO, CFileException::hardIO},
      {EACCES, CFileException::accessDenied}, {EBADF, CFileException::genericException},
  };
  kvx::FileSysCalls calls = kvx::RealSysCalls();
  calls.pwrite = Faults::FailingPwrite;
  kvx::ScopedSysCalls scoped(calls);
  for (const Case& c : cases) {
    Faults::error = c.osError;
    const CFileException error = Failure([&] { file.Write("abc", 3); });
    EXPECT_EQ(error.m_cause, c.cause) << c.osError;
    EXPECT_EQ(error.m_lOsError, c.osError);
    EXPECT_EQ(error.m_strFileName, Path("faults"));
  }
  // Failed writes don't advance the position.
  EXPECT_EQ(file.GetPosition(), 0u);
}

TEST_F(FileTest, ShortWritesAndInterruptedReadsAreCompleted) {
  CFile file(Path("short"), CFile::modeCreate | CFile::modeReadWrite);
  kvx::FileSysCalls calls = kvx::RealSysCalls();
  calls.pwrite = Faults::OneBytePwrite;
  calls.pread = Faults::InterruptedPread;
  {
    kvx::ScopedSysCalls scoped(calls);
    Faults::calls = 0;
    file.Write("hello", 5);
    // One call per byte of "hello".
    EXPECT_EQ(Faults::calls, 5);
    file.SeekToBegin();
    Faults::calls = 0;
    char buffer[8] = {};
    // 8 bytes are asked for but the file holds 5, so Read returns 5.
    EXPECT_EQ(file.Read(buffer, 8), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
  }
  // The table is restored when its guard leaves scope.
  EXPECT_EQ(kvx::SysCalls().pwrite, kvx::RealSysCalls().pwrite);  // restored

  calls = kvx::RealSysCalls();
  calls.pwrite = Faults::ZeroPwrite;
  kvx::ScopedSysCalls scoped(calls);
  // A write that returns 0 makes no progress. It is reported as diskFull instead of looping.
  EXPECT_EQ(Failure([&] { file.Write("x", 1); }).m_cause, CFileException::diskFull);
}

TEST_F(FileTest, OtherInjectedFaults) {
  // The file is opened before faults are injected, so only the later calls fail.
  CFile file(Path("faults"), CFile::modeCreate | CFile::modeReadWrite);
  kvx::FileSysCalls calls = kvx::RealSysCalls();
  calls.pread = Faults::FailingPread;
  calls.fcntl_lock = Faults::FailingLock;
  calls.file_size = Faults::FailingSize;
  calls.open = Faults::FailingOpen;
  kvx::ScopedSysCalls scoped(calls);
  char byte;
  Faults::error = EIO;
  EXPECT_EQ(Failure([&] { file.Read(&byte, 1); }).m_cause, CFileException::hardIO);
  EXPECT_EQ(Failure([&] { file.GetLength(); }).m_cause, CFileException::hardIO);
  // SeekToEnd reads the size too, so it also reports hardIO.
  EXPECT_EQ(Failure([&] { file.SeekToEnd(); }).m_cause, CFileException::hardIO);
  Faults::error = EAGAIN;
  EXPECT_EQ(Failure([&] { file.LockRange(0, 1); }).m_cause, CFileException::lockViolation);
  Faults::error = EACCES;
  // EACCES from the lock call counts as a conflict, like EAGAIN, while ENOLCK is generic.
  EXPECT_EQ(Failure([&] { file.LockRange(0, 1); }).m_cause, CFileException::lockViolation);
  Faults::error = ENOLCK;
  EXPECT_EQ(Failure([&] { file.LockRange(0, 1); }).m_cause, CFileException::genericException);
  Faults::error = EMFILE;
  CFile other;
  CFileException error;
  // Open reports EMFILE as tooManyOpenFiles through the pointer instead of throwing.
  EXPECT_FALSE(other.Open(Path("faults"), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::tooManyOpenFiles);
}

TEST_F(FileTest, StringExceptionCarriesFileMessageAndLocation) {
  const CFileException fileError(CFileException::diskFull, ENOSPC, Path("full"));
  try {
    ThrowStringException(&fileError, 42, L"SpoolDataImp");
    FAIL() << "nothing thrown";
  } catch (const CStringException& error) {
    // The string exception appends " in <name>(<line>)" to the file's message.
    EXPECT_EQ(error.GetMessage(), fileError.GetErrorMessage() + L" in SpoolDataImp(42)");
    EXPECT_EQ(std::string(error.what()), kvx::WideToUtf8(error.GetMessage().view()));
  }
  // CodeLineInfo formats a location as name(line).
  EXPECT_EQ(CodeLineInfo(7, L"SpoolDataBuffer"), L"SpoolDataBuffer(7)");
  EXPECT_THROW(ThrowStringException(CStringW(L"Unknown Exception")), CStringException);
  EXPECT_EQ(GetFileExceptionMessageString(&fileError), fileError.GetErrorMessage());
}

}  // namespace
