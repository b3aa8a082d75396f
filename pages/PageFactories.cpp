// Refers to every page factory so that none is lost in a static link.
#include <kvxspooldata/devices/PageFactoryRegistry.h>

#define KVX_PAGE_FACTORY(page_class) const kvx::PageFactoryEntry* KvxPageFactory_##page_class();
#include "pages/PageFactories.inc"
#undef KVX_PAGE_FACTORY

namespace kvx {

const std::vector<const PageFactoryEntry*>& PageFactories() {
  static const std::vector<const PageFactoryEntry*> entries = {
#define KVX_PAGE_FACTORY(page_class) KvxPageFactory_##page_class(),
#include "pages/PageFactories.inc"
#undef KVX_PAGE_FACTORY
  };
  return entries;
}

void EnsurePageFactoriesLinked() {
  static const bool registered = [] {
    for (const PageFactoryEntry* entry : PageFactories()) RegisterPageFactory(*entry);
    return true;
  }();
  (void)registered;
}

}  // namespace kvx
