#include <kvxspooldata/pages/OVUIDialog.h>

// Dialogs write no journal; the form only satisfies the page machinery.
COVUIDialog::COVUIDialog(UINT dialogId, CWnd* parent)
    : COVUIPropertyPage(dialogId, kvx::JournalForm::Replacing), m_pParentWnd(parent) {}

int COVUIDialog::DoModal() { return m_pParentWnd != nullptr ? m_pParentWnd->RunModalDialog(*this) : -1; }
