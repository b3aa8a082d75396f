/*
 * Builds the option page for its device object. The constructor first binds the media settings
 * shared through BindMediaSettings, then binds each further control to a page member and the
 * object's matching field, giving the numeric edits their ranges. UpdateControlStates hands the
 * selection controls to EnableMediaSettings.
 */
#include <kvxspooldata/pages/epson/PrPgStrObEpsonF6000.h>

#include <kvxspooldata/devices/epson/StrObEpsonF6000.h>
#include <kvxspooldata/pages/PageFactory.h>

CPrPgStrObEpsonF6000::CPrPgStrObEpsonF6000(CStrObEpsonF6000* object)
    : CPrPgEpsonDeviceOptions(IDD, kvx::JournalForm::Accumulating, object->m_strJournal) {
  BindMediaSettings(*this, *object);
  kvx::SettingBindings& s = m_settings;
  s.Combo(IDC_PAPER_TENSION, m_nPaperTension, object->m_nPaperTension);
  s.Combo(IDC_PAPER_THICKNESS_MODE, m_nPaperThicknessMode, object->m_nPaperThicknessMode);
  // Paper thickness is accepted from 0.0 to 0.5; the drying time below is accepted from 0 to 3600.
  s.Edit(IDC_PAPER_THICKNESS, m_dPaperThickness, object->m_dPaperThickness, 0.0, 0.5);
  s.Combo(IDC_FEED_OFFSET_MODE, m_nPaperFeedOffsetMode, object->m_nPaperFeedOffsetMode);
  s.Edit(IDC_FEED_OFFSET, m_dPaperFeedOffset, object->m_dPaperFeedOffset, -0.7, 0.7);
  s.Edit(IDC_DRYING_TIME, m_nDryingTimePerPage, object->m_nDryingTimePerPage, 0, 3600);
  s.Combo(IDC_CUT_MODE, m_nCutMode, object->m_nCutMode);
}

void CPrPgStrObEpsonF6000::UpdateControlStates() {
  EnableMediaSettings({IDC_PLATEN_GAP, IDC_PAPER_FEED_MODE, IDC_PAPER_SUCTION_MODE, IDC_PAPER_TENSION,
                       IDC_PAPER_THICKNESS_MODE});
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObEpsonF6000, CStrObEpsonF6000, 0)
