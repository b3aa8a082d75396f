// The job a backend prints: the file CUPS names, or else standard input
// copied into a temporary file, since the output stage reads a job by its
// path. The temporary file is removed with this object.
#pragma once

#include <string>

namespace kvxcups {

class JobInput {
 public:
  // file: the path CUPS gave, empty to read input (a file descriptor) into a
  // new file in tempFolder. Throws ToolError (job error) when standard input
  // cannot be read or the temporary file cannot be written.
  JobInput(const std::string& file, int input, const std::string& tempFolder);
  ~JobInput();
  JobInput(const JobInput&) = delete;
  JobInput& operator=(const JobInput&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool temporary_ = false;
};

}  // namespace kvxcups
