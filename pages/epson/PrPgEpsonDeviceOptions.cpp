/*
 * A base page for device options whose controls are bound through m_settings. DoDataExchange
 * delegates to the bindings. SetUpSpins gives each spin the range and step of its buddy edit's
 * binding. OnOK first journals the changed settings into the caller's journal string, then copies
 * them to the object. That order matters, because Journal finds changes by comparing values with
 * fields that CopyToObject overwrites.
 */
#include <kvxspooldata/pages/epson/PrPgEpsonDeviceOptions.h>

#include <cmath>
#include <stdexcept>
#include <string>

CPrPgEpsonDeviceOptions::CPrPgEpsonDeviceOptions(UINT dialogId, kvx::JournalForm form, CStringW& journal)
    : COVUIPropertyPage(dialogId, form), m_journal(journal) {}

BOOL CPrPgEpsonDeviceOptions::OnInitDialog() {
  SetUpSpins();
  PrepareControls();
  COVUIPropertyPage::OnInitDialog();
  UpdateControlStates();
  return TRUE;
}

void CPrPgEpsonDeviceOptions::OnControlChanged(int id) {
  const kvx::DialogControl* control = FindControl(id);
  // Changes in edits do not re-run UpdateControlStates; only other control kinds do.
  if (control != nullptr && control->kind != kvx::ControlKind::Edit) UpdateControlStates();
}

BOOL CPrPgEpsonDeviceOptions::EnableMediaSettings(std::initializer_list<int> userBlock) {
  const int media = GetSelection(IDC_MEDIA);
  // Media selection 1 is the user block, and selection 2 enables the media number.
  const BOOL user = media == 1;
  EnableControl(IDC_MEDIA_NUMBER, media == 2);
  EnableControls(userBlock, user);
  EnableWhenSelected({IDC_PAPER_FEED, IDC_PAPER_FEED_SPIN}, IDC_PAPER_FEED_MODE, 1, user);
  EnableWhenSelected({IDC_PAPER_SUCTION, IDC_PAPER_SUCTION_SPIN}, IDC_PAPER_SUCTION_MODE, 2, user);
  EnableWhenSelected({IDC_PAPER_THICKNESS, IDC_PAPER_THICKNESS_SPIN}, IDC_PAPER_THICKNESS_MODE, 1, user);
  EnableWhenSelected({IDC_FEED_OFFSET, IDC_FEED_OFFSET_SPIN}, IDC_FEED_OFFSET_MODE, 1);
  return user;
}

void CPrPgEpsonDeviceOptions::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  m_settings.Exchange(pDX);
}

void CPrPgEpsonDeviceOptions::SetUpSpins() {
  struct Spin {
    int id;
    double step, offset;
  };
  const Spin spins[] = {
      {IDC_PAPER_FEED_SPIN, 0.01, 0}, {IDC_PAPER_THICKNESS_SPIN, 0.01, 0}, {IDC_FEED_OFFSET_SPIN, 0.01, 0},
      {IDC_PAPER_SUCTION_SPIN, 2, -2}, {IDC_DRYING_TIME_SPIN, 1, 0},
  };
  for (const Spin& spin : spins) {
    const kvx::DialogControl* control = FindControl(spin.id);
    if (control == nullptr) continue;
    // A spin steps through the range its buddy edit is bound with.
    double minimum = 0;
    double maximum = 0;
    // A spin whose buddy edit has no binding throws, so the bindings must be registered before
    // OnInitDialog.
    if (!m_settings.EditRange(control->buddy, &minimum, &maximum)) {
      throw std::logic_error("spin " + std::to_string(spin.id) + ": its edit has no binding");
    }
    // The positions whose values lie in the range: (value - offset) / step.
    SetSpinRange(spin.id, static_cast<int>(std::lround((minimum - spin.offset) / spin.step)),
                 static_cast<int>(std::lround((maximum - spin.offset) / spin.step)));
    SetSpinMapping(spin.id, spin.step, spin.offset);
  }
}

void CPrPgEpsonDeviceOptions::OnOK() {
  if (!UpdateData(TRUE)) return;
  kvx::ChangeJournal journal;
  m_settings.Journal(journal, *this);
  // The journal is built before CopyToObject, while the fields still hold the values Changed
  // compares against.
  CommitJournal(journal, m_journal);
  m_settings.CopyToObject();
  COVUIPropertyPage::OnOK();
}
