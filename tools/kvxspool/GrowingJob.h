// Opening a job that another process may still be creating: waits until the
// file exists and its header is readable.
#pragma once

#include "JobFile.h"
#include "JobWait.h"

#include <functional>
#include <memory>
#include <string>

namespace kvxspool {

// Waits (with wait) for path to exist and open as a spool file. Throws
// ToolError when the file is not a spool file, or when wait gives up, or when
// stop() becomes true.
std::unique_ptr<JobFile> OpenGrowingJob(const std::string& path, JobWait& wait,
                                        const std::function<bool()>& stop = {});

}  // namespace kvxspool
