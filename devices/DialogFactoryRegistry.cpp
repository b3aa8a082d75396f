/*
 * Runs modal dialogs through run functions registered per runtime class name and dialog id. Lookup
 * uses the object's exact class name, so a derived class needs its own entry.
 */
#include <kvxspooldata/devices/DialogFactoryRegistry.h>

#include <kvxspooldata/spooldata/StrOb.h>

#include <new>

#include "devices/FactoryRegistry.h"

namespace kvx {
namespace {

FactoryRegistry<DialogRunFunction>& TheRegistry() {
  // Built on first call, so registrations made by static initialisers in other files never meet an
  // unconstructed registry.
  static FactoryRegistry<DialogRunFunction> registry(L"dialog", L"RegisterDialogFactory");
  return registry;
}

}  // namespace

bool RegisterDialogFactory(const DialogFactoryEntry& entry) {
  return TheRegistry().Register(entry.className, entry.dialogId, entry.run);
}

int RunRegisteredDialog(CStrOb& object, int dialogId, CWnd* parent) {
  if (parent == nullptr) return -1;
  EnsureDialogFactoriesLinked();
  DialogRunFunction run = TheRegistry().Find(object.GetRuntimeClass()->m_lpszClassName, dialogId);
  if (run == nullptr) return -1;
  // Returns -1 when there is no parent, no entry for the class and id, or memory runs out; any
  // other exception passes on to the caller.
  try {
    return run(object, parent);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

}  // namespace kvx
