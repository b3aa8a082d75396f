/*
 * Resolves benchmark file paths from $KVX_BENCH_DIR, or from the compiled-in default when it is
 * unset or empty, and deletes a job's files.
 */
#include "bench_folder.h"

#include <cstdlib>
#include <filesystem>

namespace kvxbench {

std::string Folder() {
  const char* folder = std::getenv("KVX_BENCH_DIR");
  return folder && *folder ? folder : KVX_BENCH_DEFAULT_DIR;
}

std::string FilePath(const std::string& name) { return (std::filesystem::path(Folder()) / name).string(); }

CStringW WideFilePath(const std::string& name) { return CStringW(FilePath(name).c_str()); }

void RemoveJob(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(FilePath(name), ignored);
  // Tries name#1 through name#63; a missing file only sets the ignored error code.
  for (int part = 1; part < 64; ++part) std::filesystem::remove(FilePath(name + "#" + std::to_string(part)), ignored);
}

}  // namespace kvxbench
