#include <kvxspooldata/pages/epson/PrPgEpsonDeviceOptions.h>

#include <cmath>

CPrPgEpsonDeviceOptions::CPrPgEpsonDeviceOptions(UINT dialogId, kvx::JournalForm form, CStringW& journal,
                                                 double maximumThickness)
    : COVUIPropertyPage(dialogId, form), m_journal(journal), m_dMaximumThickness(maximumThickness) {}

BOOL CPrPgEpsonDeviceOptions::OnInitDialog() {
  SetUpSpins();
  PrepareControls();
  COVUIPropertyPage::OnInitDialog();
  UpdateControlStates();
  return TRUE;
}

void CPrPgEpsonDeviceOptions::OnControlChanged(int id) {
  const kvx::DialogControl* control = FindControl(id);
  if (control != nullptr && control->kind != kvx::ControlKind::Edit) UpdateControlStates();
}

BOOL CPrPgEpsonDeviceOptions::EnableMediaSettings(std::initializer_list<int> userBlock) {
  const int media = GetSelection(IDC_MEDIA);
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
    double minimum, maximum, step, offset;
  };
  const Spin spins[] = {
      {IDC_PAPER_FEED_SPIN, -1.0, 1.53, 0.01, 0},
      {IDC_PAPER_THICKNESS_SPIN, 0.0, m_dMaximumThickness, 0.01, 0},
      {IDC_FEED_OFFSET_SPIN, -0.7, 0.7, 0.01, 0},
      {IDC_PAPER_SUCTION_SPIN, 0, 168, 2, -2},
      {IDC_DRYING_TIME_SPIN, 0, 3600, 1, 0},
  };
  for (const Spin& spin : spins) {
    if (FindControl(spin.id) == nullptr) continue;
    // The positions whose values lie in the range: (value - offset) / step.
    SetSpinRange(spin.id, static_cast<int>(std::lround((spin.minimum - spin.offset) / spin.step)),
                 static_cast<int>(std::lround((spin.maximum - spin.offset) / spin.step)));
    SetSpinMapping(spin.id, spin.step, spin.offset);
  }
}

void CPrPgEpsonDeviceOptions::OnOK() {
  if (!UpdateData(TRUE)) return;
  kvx::ChangeJournal journal;
  m_settings.Journal(journal, *this);
  CommitJournal(journal, m_journal);
  m_settings.CopyToObject();
  COVUIPropertyPage::OnOK();
}
