// Registration of a modal settings dialog with the dialog registry: in the
// dialog's source file, after the dialog class,
//
//   IMPLEMENT_DIALOG_FACTORY(CDlgStrObCut, CStrObCut)
//
// and a line KVX_DIALOG_FACTORY(CDlgStrObCut) in pages/DialogFactories.inc.
// The dialog class needs an IDD and a constructor that takes a pointer to
// the object class and the parent window.
#pragma once

#include <kvxspooldata/devices/DialogFactoryRegistry.h>

#define IMPLEMENT_DIALOG_FACTORY(dialog_class, object_class)                                          \
  namespace {                                                                                          \
  int KvxRunDialog_##dialog_class(CStrOb& object, CWnd* parent) {                                      \
    auto* typed = dynamic_cast<object_class*>(&object);                                                \
    if (typed == nullptr) return -1;                                                                   \
    dialog_class dialog(typed, parent);                                                                \
    return dialog.DoModal();                                                                           \
  }                                                                                                    \
  }                                                                                                    \
  const kvx::DialogFactoryEntry* KvxDialogFactory_##dialog_class() {                                   \
    static const kvx::DialogFactoryEntry entry = {#object_class, dialog_class::IDD,                    \
                                                  &KvxRunDialog_##dialog_class};                       \
    return &entry;                                                                                     \
  }                                                                                                    \
  namespace {                                                                                          \
  [[maybe_unused]] const bool kvxDialogRegistered##dialog_class =                                      \
      kvx::RegisterDialogFactory(*KvxDialogFactory_##dialog_class());                                  \
  }
