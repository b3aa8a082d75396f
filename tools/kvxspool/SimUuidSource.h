// The virtual printer's UUIDs ("uuids" in the sim config): the UUIDs that
// the stream objects make during the job, from a script of UUID texts, null
// meaning that the UUID service fails. Installed for the job's output while
// the config has the key.
#pragma once

#include "SimScript.h"

#include <kvxspooldata/platform/Host.h>

#include <memory>
#include <string>

namespace kvxspool {

class SimUuidSource : public kvx::IUuidSource {
 public:
  // Throws ToolError (bad usage) naming where for an answer that is neither
  // a UUID text ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx") nor null.
  SimUuidSource(const Json& script, const std::string& where, const VirtualClock* clock);

  kvx::Uuid NextSequential() override;
  bool TryNextSequential(kvx::Uuid& uuid) override;

 private:
  SimScript script_;
};

// Installs a UUID source for the lifetime of the object (none: nothing
// changes) and puts the previous one back afterwards.
class ScopedUuidSource {
 public:
  explicit ScopedUuidSource(std::shared_ptr<kvx::IUuidSource> source);
  ~ScopedUuidSource();
  ScopedUuidSource(const ScopedUuidSource&) = delete;
  ScopedUuidSource& operator=(const ScopedUuidSource&) = delete;

 private:
  bool installed_ = false;
  std::shared_ptr<kvx::IUuidSource> previous_;
};

}  // namespace kvxspool
