/*
 * Builds the option page for its device object, with the Replacing journal form and without the
 * shared media settings. The constructor binds each control to a page member and the object's
 * matching field, with a range for every numeric edit. UpdateControlStates then ties each heater's
 * temperature edit to the selection in that heater's mode list.
 */
#include <kvxspooldata/pages/epson/PrPgStrObEpsonGS6000.h>

#include <kvxspooldata/devices/epson/StrObEpsonGS6000.h>
#include <kvxspooldata/pages/PageFactory.h>

namespace {

// The object keeps the drying time per scan in hundredths of a second.
constexpr double kDryingTimeScale = 100.0;

}  // namespace

CPrPgStrObEpsonGS6000::CPrPgStrObEpsonGS6000(CStrObEpsonGS6000* object)
    : CPrPgEpsonDeviceOptions(IDD, kvx::JournalForm::Replacing, object->m_strJournal) {
  kvx::SettingBindings& s = m_settings;
  // The print direction is a radio group bound through its first button, IDC_UNIDIRECTIONAL.
  s.Radio(IDC_UNIDIRECTIONAL, m_nPrintDirection, object->m_nPrintDirection);
  s.Combo(IDC_MICRO_WEAVE, m_nMicroWeave, object->m_nMicroWeave);
  s.Edit(IDC_PAPER_FEED, m_dPaperFeed, object->m_dPaperFeed, -1.0, 1.53);
  s.Edit(IDC_FEED_OFFSET, m_dPaperFeedOffset, object->m_dPaperFeedOffset, -0.7, 0.7);
  s.Combo(IDC_PRE_HEATER_MODE, m_nPreHeaterMode, object->m_nPreHeaterMode);
  s.Edit(IDC_PRE_HEATER_TEMP, m_nPreHeaterTemp, object->m_nPreHeaterTemp, 20, 50);
  s.Combo(IDC_PLATEN_HEATER_MODE, m_nPrintHeaterMode, object->m_nPrintHeaterMode);
  s.Edit(IDC_PLATEN_HEATER_TEMP, m_nPrintHeaterTemp, object->m_nPrintHeaterTemp, 20, 50);
  s.Combo(IDC_AFTER_HEATER_MODE, m_nDryHeaterMode, object->m_nDryHeaterMode);
  s.Edit(IDC_AFTER_HEATER_TEMP, m_nDryHeaterTemp, object->m_nDryHeaterTemp, 20, 50);
  s.Check(IDC_MOVE_HEAD_FULL_WIDTH, m_bMoveHeadFullWidth, object->m_bMoveHeadFullWidth);
  s.Combo(IDC_PAPER_SUCTION_LEVEL, m_nPaperSuction, object->m_nPaperSuction);
  // The object holds this value in hundredths of a second, so ScaledEdit gets kDryingTimeScale to
  // convert between the stored number and the edit's number.
  s.ScaledEdit(IDC_DRYING_TIME_SCAN, m_dDryingTimePerScan, object->m_dDryingTimePerScan, kDryingTimeScale, 0.0, 10.0);
  s.Edit(IDC_DRYING_TIME, m_nDryingTimePerPage, object->m_nDryingTimePerPage, 0, 3600);
}

void CPrPgStrObEpsonGS6000::UpdateControlStates() {
  // Each temperature edit is enabled only while its mode list has item 2, the third item,
  // selected; any other choice disables it.
  EnableWhenSelected({IDC_PRE_HEATER_TEMP}, IDC_PRE_HEATER_MODE, 2);
  EnableWhenSelected({IDC_PLATEN_HEATER_TEMP}, IDC_PLATEN_HEATER_MODE, 2);
  EnableWhenSelected({IDC_AFTER_HEATER_TEMP}, IDC_AFTER_HEATER_MODE, 2);
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObEpsonGS6000, CStrObEpsonGS6000, 0)
