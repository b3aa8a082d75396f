// A UUID source for tests: hands out the scripted UUIDs in order, a missing
// one (nullopt) as a failure, and fails once the script is used up. Installed
// for the lifetime of a ScopedUuidSource.
#pragma once

#include <kvxspooldata/platform/Host.h>

#include <deque>
#include <memory>
#include <optional>

namespace kvx::test {

class ScriptedUuidSource final : public IUuidSource {
 public:
  Uuid NextSequential() override {
    Uuid uuid{};
    TryNextSequential(uuid);
    return uuid;
  }
  bool TryNextSequential(Uuid& uuid) override {
    ++calls;
    if (script.empty()) return false;
    const std::optional<Uuid> next = script.front();
    script.pop_front();
    if (!next) return false;
    uuid = *next;
    return true;
  }

  std::deque<std::optional<Uuid>> script;
  int calls = 0;
};

class ScopedUuidSource {
 public:
  ScopedUuidSource() : source_(std::make_shared<ScriptedUuidSource>()), previous_(SetUuidSource(source_)) {}
  ~ScopedUuidSource() { SetUuidSource(previous_); }
  ScopedUuidSource(const ScopedUuidSource&) = delete;
  ScopedUuidSource& operator=(const ScopedUuidSource&) = delete;

  ScriptedUuidSource* operator->() { return source_.get(); }

 private:
  std::shared_ptr<ScriptedUuidSource> source_;
  std::shared_ptr<IUuidSource> previous_;
};

}  // namespace kvx::test
