#include <kvxspooldata/devices/PageFactoryRegistry.h>

#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>

namespace kvx {
namespace {

const wchar_t kSourceFile[] = L"PageFactoryRegistry";

using Key = std::pair<std::string, int>;

// Filled by static initialisers before main and read afterwards; the mutex
// only guards against hosts that create pages from several threads.
struct Registry {
  std::mutex mutex;
  std::map<Key, PageFactoryFunction> factories;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

bool RegisterPageFactory(const PageFactoryEntry& entry) {
  if (entry.className == nullptr || entry.create == nullptr || entry.index < 0) return false;
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto [it, inserted] = registry.factories.emplace(Key(entry.className, entry.index), entry.create);
  if (!inserted && it->second != entry.create) {
    const CStringW className(entry.className);
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: a second page %d for class %s was not registered",
           L"RegisterPageFactory", entry.index, className.GetString());
    return false;
  }
  return true;
}

PageFactoryFunction FindPageFactory(const char* className, int index) {
  if (className == nullptr) return nullptr;
  EnsurePageFactoriesLinked();
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto it = registry.factories.find(Key(className, index));
  return it == registry.factories.end() ? nullptr : it->second;
}

COVUIPropertyPage* CreateRegisteredPage(CStrOb& object, int index) {
  PageFactoryFunction create = FindPageFactory(object.GetRuntimeClass()->m_lpszClassName, index);
  if (create == nullptr) return nullptr;
  try {
    return create(object);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace kvx
