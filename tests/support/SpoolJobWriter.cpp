/*
 * Forks a child process that writes a spool job section by section through CSpoolData while the
 * parent holds the write end of a pipe. The child stops before section `before` until one byte
 * arrives on that pipe, which Release sends. Finish closes the pipe and reaps the child's exit
 * status, and the destructor kills and reaps a child that was never finished. If the pipe is
 * closed without Release, the child's read returns 0, so the child writes nothing more and exits
 * with status 1.
 */
#include "support/SpoolJobWriter.h"

#include <kvxspooldata/spooldata/SpoolData.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace kvxtest {

namespace {

bool WriteSection(CSpoolData& job, const RawSection& section, bool complete) {
  if (job.BeginSection(section.kind) != 0) return false;
  job.GetWriteByteStream()->WriteBytes(section.data.data(), static_cast<unsigned int>(section.data.size()));
  // Only the section the caller marks as last is ended with the complete flag 1.
  return job.EndSection(complete ? 1 : 0, 0) == 0;
}

}  // namespace

ChildJobWriter::ChildJobWriter(const std::string& path, const std::vector<RawSection>& sections, std::size_t before) {
  int go[2];
  if (::pipe(go) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::close(go[1]);
    std::unique_ptr<CSpoolData> job(CreateSpoolData());
    CStringW widePath(path.c_str());
    bool ok = job->Create(widePath.GetString(), L"written by a child") == 0;
    for (std::size_t i = 0; ok && i < sections.size(); ++i) {
      // With before == 0 the child waits right after Create, and with before >= sections.size() it
      // never waits.
      if (i == before) {
        char byte;
        ok = ::read(go[0], &byte, 1) == 1;
        if (!ok) break;
      }
      ok = WriteSection(*job, sections[i], i + 1 == sections.size());
    }
    // Destroys the container here because _exit skips destructors.
    job.reset();
    ::_exit(ok ? 0 : 1);
  }
  ::close(go[0]);
  go_ = go[1];
}

// Runs only when Finish was not called, since Finish sets go_ and pid_ to -1.
ChildJobWriter::~ChildJobWriter() {
  if (go_ >= 0) ::close(go_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void ChildJobWriter::Release() {
  char byte = 'g';
  if (go_ >= 0 && ::write(go_, &byte, 1) != 1) throw std::runtime_error("release");
}

// Closes the pipe before waiting, so a child still blocked in read gets end of file and exits
// instead of hanging waitpid.
bool ChildJobWriter::Finish() {
  if (go_ >= 0) ::close(go_);
  go_ = -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kvxtest
