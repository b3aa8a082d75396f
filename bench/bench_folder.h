// Where the benchmarks put their files: $KVX_BENCH_DIR, else the build folder.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <string>

namespace kvxbench {

std::string Folder();
std::string FilePath(const std::string& name);
CStringW WideFilePath(const std::string& name);
// Removes a spool job's main file and its part files.
void RemoveJob(const std::string& name);

}  // namespace kvxbench
