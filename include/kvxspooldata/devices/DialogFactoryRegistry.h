// The modal settings dialogs of stream objects, found by the object's class
// name and the dialog's id. Like the pages (PageFactoryRegistry.h), dialogs
// sit a layer above the stream objects: an object's ModalDialog chooses the
// dialog's id and asks this registry to run it.
//
// Each dialog file registers its runner before main runs
// (IMPLEMENT_DIALOG_FACTORY in <kvxspooldata/pages/DialogFactory.h>) and is
// listed in pages/DialogFactories.inc, which EnsureDialogFactoriesLinked
// refers to.
#pragma once

#include <vector>

class CStrOb;
class CWnd;

namespace kvx {

// Makes the dialog bound to object and runs it modally through parent (the
// host that shows it); returns IDOK, IDCANCEL, or -1 when object is not of
// the class the dialog edits or the dialog cannot be shown.
using DialogRunFunction = int (*)(CStrOb& object, CWnd* parent);

struct DialogFactoryEntry {
  const char* className;  // the stream-object class, as its run-time class names it
  int dialogId;
  DialogRunFunction run;
};

// Adds a dialog. A second registration of the same entry does nothing; a
// different runner for a (class, dialog) that already has one is refused
// and logged. Returns whether the entry is registered afterwards.
bool RegisterDialogFactory(const DialogFactoryEntry& entry);

// Runs dialog dialogId for object through parent and returns its result: -1
// when no such dialog is registered for the object's class, parent is null,
// the dialog cannot be shown, or memory runs out.
int RunRegisteredDialog(CStrOb& object, int dialogId, CWnd* parent);

// Registers every listed dialog. Called before a dialog is looked up.
void EnsureDialogFactoriesLinked();

// The listed dialogs, in list order.
const std::vector<const DialogFactoryEntry*>& DialogFactories();

}  // namespace kvx
