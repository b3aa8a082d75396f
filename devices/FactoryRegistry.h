// Factories of the user interface that stream objects open (settings pages,
// modal dialogs), found by the object's class name and a number (a page's
// index, a dialog's id). Filled by static initialisers before main and read
// afterwards; the mutex only guards against hosts that use them from several
// threads.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/services/LogReporter.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace kvx {

template <class Function>
class FactoryRegistry {
 public:
  // what names the kind of factory in the log ("page", "dialog"), function
  // the registering function.
  FactoryRegistry(const wchar_t* what, const wchar_t* function) : what_(what), function_(function) {}

  // Adds a factory. The same entry again does nothing; a different factory
  // for a (class, number) that already has one is refused and logged.
  // Returns whether the entry is registered afterwards.
  bool Register(const char* className, int number, Function function) {
    if (className == nullptr || function == nullptr || number < 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, inserted] = factories_.emplace(Key(className, number), function);
    if (!inserted && it->second != function) {
      const CStringW name(className);
      KvxLog(DebugLevels::Error, L"FactoryRegistry", __LINE__, L"***%s: a second %s %d for class %s was not registered",
             function_, what_, number, name.GetString());
      return false;
    }
    return true;
  }

  // The registered factory, or null.
  Function Find(const char* className, int number) {
    if (className == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = factories_.find(Key(className, number));
    return it == factories_.end() ? nullptr : it->second;
  }

 private:
  using Key = std::pair<std::string, int>;

  const wchar_t* what_;
  const wchar_t* function_;
  std::mutex mutex_;
  std::map<Key, Function> factories_;
};

}  // namespace kvx
