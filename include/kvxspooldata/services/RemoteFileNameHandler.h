// Turns the name of a file on another machine of the RIP into the path under
// which this machine reaches it ("//rip-host/spool/job.kvl" may be
// "/srv/spool/job.kvl" here).
//
// The handler holds prefix mappings. A path that begins with a mapping's
// remote prefix gets that prefix replaced by the mapping's local prefix; when
// several prefixes match, the longest wins. Matching is exact (letter case
// counts) and purely textual. Without a matching mapping a path is left as it
// is, which is all a single-machine installation needs. All calls are
// thread-safe.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <mutex>
#include <utility>
#include <vector>

class CRemoteFileNameHandler {
 public:
  // The process-wide handler.
  static CRemoteFileNameHandler* GetInstance();

  // Rewrites path in place to its local form.
  void ToLocalName(CStringW& path) const;

  // Adds a mapping, or replaces the local prefix of a mapping with the same
  // remote prefix. An empty remote prefix is refused (returns false).
  bool AddMapping(const CStringW& remotePrefix, const CStringW& localPrefix);
  // Removes the mapping of this remote prefix; false when there is none.
  bool RemoveMapping(const CStringW& remotePrefix);
  void ClearMappings();

 private:
  CRemoteFileNameHandler() = default;
  mutable std::mutex mutex_;
  std::vector<std::pair<CStringW, CStringW>> mappings_;  // remote prefix, local prefix
};
