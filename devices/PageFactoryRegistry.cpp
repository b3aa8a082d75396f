/*
 * Finds and calls property-page factories registered per runtime class name and page index.
 * CreateRegisteredPage goes through FindPageFactory, which calls EnsurePageFactoriesLinked before
 * asking the registry. A missing entry, or a creation that runs out of memory, gives null.
 */
#include <kvxspooldata/devices/PageFactoryRegistry.h>

#include <kvxspooldata/spooldata/StrOb.h>

#include <new>

#include "devices/FactoryRegistry.h"

namespace kvx {
namespace {

FactoryRegistry<PageFactoryFunction>& TheRegistry() {
  // A function-local static is constructed on first use, so registrations from static initialisers
  // in other files do not depend on initialisation order.
  static FactoryRegistry<PageFactoryFunction> registry(L"page", L"RegisterPageFactory");
  return registry;
}

}  // namespace

bool RegisterPageFactory(const PageFactoryEntry& entry) {
  return TheRegistry().Register(entry.className, entry.index, entry.create);
}

PageFactoryFunction FindPageFactory(const char* className, int index) {
  if (className == nullptr) return nullptr;
  EnsurePageFactoriesLinked();
  return TheRegistry().Find(className, index);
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
