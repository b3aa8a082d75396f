// Registration of a settings page with the page registry: in the page's
// source file, after the page class,
//
//   IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiJV33, CStrObMimakiJV33, 0)
//
// and a line KVX_PAGE_FACTORY(CPrPgStrObMimakiJV33) in
// pages/PageFactories.inc. The page class needs a constructor that takes a
// pointer to the object class.
#pragma once

#include <kvxspooldata/devices/PageFactoryRegistry.h>

#define IMPLEMENT_PAGE_FACTORY(page_class, object_class, page_index)                                 \
  namespace {                                                                                          \
  COVUIPropertyPage* KvxCreatePage_##page_class(CStrOb& object) {                                      \
    auto* typed = dynamic_cast<object_class*>(&object);                                                \
    return typed != nullptr ? new page_class(typed) : nullptr;                                         \
  }                                                                                                    \
  }                                                                                                    \
  const kvx::PageFactoryEntry* KvxPageFactory_##page_class() {                                         \
    static const kvx::PageFactoryEntry entry = {#object_class, page_index, &KvxCreatePage_##page_class}; \
    return &entry;                                                                                     \
  }                                                                                                    \
  namespace {                                                                                          \
  [[maybe_unused]] const bool kvxPageRegistered##page_class =                                          \
      kvx::RegisterPageFactory(*KvxPageFactory_##page_class());                                        \
  }
