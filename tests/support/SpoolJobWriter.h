// Writes spool jobs for the end-to-end tests of kvxspool, also from a child
// process, so that the tool reads a job that another process is writing.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kvxtest {

struct RawSection {
  int kind = 2;
  std::string data;
};

// Forks a process that creates path, writes the first `before` sections,
// then waits until a byte arrives on the returned pipe (see Release) and
// writes the rest, the last one with the complete flag.
class ChildJobWriter {
 public:
  ChildJobWriter(const std::string& path, const std::vector<RawSection>& sections, std::size_t before);
  ~ChildJobWriter();
  ChildJobWriter(const ChildJobWriter&) = delete;
  ChildJobWriter& operator=(const ChildJobWriter&) = delete;

  // Lets the child write the remaining sections.
  void Release();
  // Waits for the child; true when it wrote everything without error.
  bool Finish();

 private:
  pid_t pid_ = -1;
  int go_ = -1;
};

}  // namespace kvxtest
