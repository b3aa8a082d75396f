// Modal settings dialogs and the window they are opened from.
//
// A dialog is modelled on the page machinery (OVUIPropertyPage.h): the same
// controls from its dialog resource, the same data exchange and the same
// input calls; it differs in how it is shown. A page is one tab of the
// host's property sheet; a dialog is shown on its own, over its parent
// window, until the user presses OK or Cancel:
//
//   CDlgStrObCut dialog(object, parent);
//   if (dialog.DoModal() == IDOK) ...   // OnOK has written the object
//
// The parent window stands for the host that shows dialogs (CWnd below).
// Dialogs keep no change journal.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class COVUIDialog;

// The window a modal dialog is opened from. A host with a screen shows the
// dialog over it; kvx::PageDriver runs it without one.
class CWnd {
 public:
  virtual ~CWnd() = default;

  // Creates dialog (COVUIPropertyPage::Create, in the host's language and
  // unit), lets the user work on it until OK (OnKillActive accepted, then
  // OnOK) or Cancel (OnCancel), and returns IDOK or IDCANCEL; -1 when the
  // dialog cannot be created.
  virtual int RunModalDialog(COVUIDialog& dialog) = 0;
};

class COVUIDialog : public COVUIPropertyPage {
 public:
  // Shows the dialog through its parent: IDOK, IDCANCEL, or -1 without a
  // parent or when it cannot be shown.
  int DoModal();
  CWnd* GetParent() const { return m_pParentWnd; }

 protected:
  COVUIDialog(UINT dialogId, CWnd* parent);

 private:
  CWnd* m_pParentWnd;
};
