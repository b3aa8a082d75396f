/*
 * Creates a folder in the temp directory named by pid and instance counter, and installs it as the
 * library's resource folder. The destructor restores the previous resource folder first and then
 * deletes the folder with its contents.
 */
#include "support/TempResourceFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace kvx::test {

TempResourceFolder::TempResourceFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("kvx-resources-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A leftover folder from an earlier process with the same pid is cleared, so every test starts
  // with an empty folder.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  // The previous folder is read before it is replaced, so the destructor can put it back.
  previous_ = ResourceFolder();
  SetResourceFolder(CStringW(Utf8ToWide(path_.string())));
}

TempResourceFolder::~TempResourceFolder() {
  SetResourceFolder(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Creates missing parent folders and overwrites any existing file.
void TempResourceFolder::Write(const std::string& relativePath, const std::string& content) {
  const std::filesystem::path file = path_ / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

}  // namespace kvx::test
