// A finished spool job read back as a job description, so that it can be
// written again with WriteJob: job name, comment, property block, page
// previews, part size, complete flag, and every section with its kind,
// counter and data. Each record of a sequence section is kept as its class
// name and record body exactly as stored, so a copy changes nothing unless
// the caller replaces an object.
#pragma once

#include "JobDescription.h"
#include "JobFile.h"

namespace kvxspool {

// Reads every section of job in forward order. Throws ToolError (job error)
// for a job that is still being written or a section or record that cannot
// be read whole.
JobDescription ReadJobForCopy(JobFile& job);

}  // namespace kvxspool
