#include <kvxspooldata/pages/epson/PrPgEpsonDeviceOptions.h>

#include <cmath>

CPrPgEpsonDeviceOptions::CPrPgEpsonDeviceOptions(UINT dialogId, kvx::JournalForm form, CStringW& journal)
    : COVUIPropertyPage(dialogId, form), m_journal(journal) {}

void CPrPgEpsonDeviceOptions::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  m_settings.Exchange(pDX);
}

void CPrPgEpsonDeviceOptions::SetUpSpins(double maximumThickness) {
  struct Spin {
    int id;
    double minimum, maximum, step, offset;
  };
  const Spin spins[] = {
      {IDC_PAPER_FEED_SPIN, -1.0, 1.53, 0.01, 0},
      {IDC_PAPER_THICKNESS_SPIN, 0.0, maximumThickness, 0.01, 0},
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
