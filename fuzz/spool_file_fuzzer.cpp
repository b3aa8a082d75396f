// Fuzz target: an arbitrary file opened as a spool file and read the way the
// output stage reads a job, forward and in reverse with every start and stop
// mode, every section's bytes and every object (see
// tests/support/SpoolFileExercise.h). A crash, a sanitizer report, an exception
// that no operation is specified to throw, a huge allocation or an input that
// takes seconds is a finding.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzEnvironment.h"
#include "support/SpoolFileExercise.h"

#include <kvxspooldata/platform/CString.h>

namespace {

std::string g_folder;
std::string g_path;
std::wstring g_widePath;

void RemoveInput() {
  ::unlink(g_path.c_str());
  ::rmdir(g_folder.c_str());
}

void WriteInput(const uint8_t* data, size_t size) {
  const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < size) {
    const ssize_t written = ::write(fd, data + done, size - done);
    if (written <= 0) std::abort();
    done += static_cast<size_t>(written);
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvx::fuzz::SetUpFuzzEnvironment();
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/kvx-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  g_folder = pattern;
  g_path = pattern + "/input.kvl";
  g_widePath = kvx::Utf8ToWide(g_path);
  std::atexit(RemoveInput);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput(data, size);
  const std::string problem = kvx::hardening::ExerciseSpoolFile(g_widePath);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
