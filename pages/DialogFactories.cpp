// Refers to every dialog factory so that none is lost in a static link.
#include <kvxspooldata/devices/DialogFactoryRegistry.h>

#define KVX_DIALOG_FACTORY(dialog_class) const kvx::DialogFactoryEntry* KvxDialogFactory_##dialog_class();
#include "pages/DialogFactories.inc"
#undef KVX_DIALOG_FACTORY

namespace kvx {

const std::vector<const DialogFactoryEntry*>& DialogFactories() {
  static const std::vector<const DialogFactoryEntry*> entries = {
#define KVX_DIALOG_FACTORY(dialog_class) KvxDialogFactory_##dialog_class(),
#include "pages/DialogFactories.inc"
#undef KVX_DIALOG_FACTORY
  };
  return entries;
}

void EnsureDialogFactoriesLinked() {
  static const bool registered = [] {
    for (const DialogFactoryEntry* entry : DialogFactories()) RegisterDialogFactory(*entry);
    return true;
  }();
  (void)registered;
}

}  // namespace kvx
