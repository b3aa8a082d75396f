#include <kvxspooldata/pages/epson/PrPgEpsonDeviceOptions.h>

#include <cmath>

CPrPgEpsonDeviceOptions::CPrPgEpsonDeviceOptions(UINT dialogId, kvx::JournalForm form, CStringW& journal)
    : COVUIPropertyPage(dialogId, form), m_journal(journal) {}

void CPrPgEpsonDeviceOptions::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  m_settings.Exchange(pDX);
}

void CPrPgEpsonDeviceOptions::SetUpHundredthsSpin(int spinId, double minimum, double maximum) {
  SetSpinRange(spinId, static_cast<int>(std::lround(minimum * 100)), static_cast<int>(std::lround(maximum * 100)));
  SetSpinMapping(spinId, 0.01, 0);
}

void CPrPgEpsonDeviceOptions::SetUpSuctionSpin() {
  SetSpinRange(IDC_PAPER_SUCTION_SPIN, 1, 85);
  SetSpinMapping(IDC_PAPER_SUCTION_SPIN, 2, -2);
}

void CPrPgEpsonDeviceOptions::SetUpDryingTimeSpin() { SetSpinRange(IDC_DRYING_TIME_SPIN, 0, 3600); }

void CPrPgEpsonDeviceOptions::OnOK() {
  if (!UpdateData(TRUE)) return;
  kvx::ChangeJournal journal;
  m_settings.Journal(journal, *this);
  CommitJournal(journal, m_journal);
  m_settings.CopyToObject();
  COVUIPropertyPage::OnOK();
}
