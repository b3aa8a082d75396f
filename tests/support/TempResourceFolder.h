// A resource folder of its own for a test: made empty, installed as the
// library's resource folder, and removed with the previous folder restored at
// the end of the scope.
#pragma once

#include <kvxspooldata/platform/StringTable.h>

#include <filesystem>
#include <string>

namespace kvx::test {

class TempResourceFolder {
 public:
  TempResourceFolder();
  ~TempResourceFolder();
  TempResourceFolder(const TempResourceFolder&) = delete;
  TempResourceFolder& operator=(const TempResourceFolder&) = delete;

  // Writes a file below the folder (folders are made as needed).
  void Write(const std::string& relativePath, const std::string& content);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  CStringW previous_;
};

}  // namespace kvx::test
