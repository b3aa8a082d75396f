/*
 * Builds the option page for its device object: shared media settings, tension, feed, reel, dryer
 * and three heaters. The constructor binds each control to a page member and the object's field
 * and keeps the object, because PrepareControls reads its stored values. In those values a
 * negative number hides the setting: PrepareControls hides the matching controls.
 * UpdateControlStates enables the listed selection controls through EnableMediaSettings and reuses
 * the BOOL it returns as the extra condition for every dependent edit and heater list. The heater
 * rows come from the kHeaters table, so both methods treat the three heaters the same way.
 */
#include <kvxspooldata/pages/epson/PrPgStrObEpsonS30600.h>

#include <kvxspooldata/devices/epson/StrObEpsonS30600.h>
#include <kvxspooldata/pages/PageFactory.h>

namespace {

// A heater's controls: its mode list and temperature field with their texts.
struct HeaterControls {
  // Dialog ids for one heater: its mode list and that list's label, its temperature edit and that
  // edit's label, and the text that shows the allowed range.
  int mode, modeLabel, temperature, temperatureLabel, range;
};

// The order is pre-heater, platen heater, after-heater. PrepareControls pairs entry i with the
// i-th element of its mode and temperature arrays, so these three must stay in the same order.
constexpr HeaterControls kHeaters[] = {
    {CPrPgStrObEpsonS30600::IDC_PRE_HEATER_MODE, CPrPgStrObEpsonS30600::IDC_PRE_HEATER_LABEL,
     CPrPgStrObEpsonS30600::IDC_PRE_HEATER_TEMP, CPrPgStrObEpsonS30600::IDC_PRE_HEATER_TEMP_LABEL,
     CPrPgStrObEpsonS30600::IDC_PRE_HEATER_RANGE},
    {CPrPgStrObEpsonS30600::IDC_PLATEN_HEATER_MODE, CPrPgStrObEpsonS30600::IDC_PLATEN_HEATER_LABEL,
     CPrPgStrObEpsonS30600::IDC_PLATEN_HEATER_TEMP, CPrPgStrObEpsonS30600::IDC_PLATEN_HEATER_TEMP_LABEL,
     CPrPgStrObEpsonS30600::IDC_PLATEN_HEATER_RANGE},
    {CPrPgStrObEpsonS30600::IDC_AFTER_HEATER_MODE, CPrPgStrObEpsonS30600::IDC_AFTER_HEATER_LABEL,
     CPrPgStrObEpsonS30600::IDC_AFTER_HEATER_TEMP, CPrPgStrObEpsonS30600::IDC_AFTER_HEATER_TEMP_LABEL,
     CPrPgStrObEpsonS30600::IDC_AFTER_HEATER_RANGE},
};

}  // namespace

CPrPgStrObEpsonS30600::CPrPgStrObEpsonS30600(CStrObEpsonS30600* object)
    : CPrPgEpsonDeviceOptions(IDD, kvx::JournalForm::Accumulating, object->m_strJournal), m_pStrOb(object) {
  BindMediaSettings(*this, *object);
  kvx::SettingBindings& s = m_settings;
  s.Combo(IDC_PAPER_TENSION_MODE, m_nPaperTensionMode, object->m_nPaperTensionMode);
  // Paper tension is accepted from 1 to 40 and reel tension from 1 to 4.
  s.Edit(IDC_PAPER_TENSION, m_nPaperTension, object->m_nPaperTension, 1, 40);
  s.Combo(IDC_PAPER_THICKNESS_MODE, m_nPaperThicknessMode, object->m_nPaperThicknessMode);
  s.Edit(IDC_PAPER_THICKNESS, m_dPaperThickness, object->m_dPaperThickness, 0.0, 1.0);
  s.Combo(IDC_TENSION_CHECK, m_nPaperTensionCheck, object->m_nPaperTensionCheck);
  s.Combo(IDC_FEED_AFTER_PRINT, m_nPaperFeedAfterPrint, object->m_nPaperFeedAfterPrint);
  s.Combo(IDC_FEED_SPEED, m_nPaperFeedSpeed, object->m_nPaperFeedSpeed);
  s.Combo(IDC_SCAN_WIDTH, m_nScanWidth, object->m_nScanWidth);
  s.Combo(IDC_REEL_TENSION_MODE, m_nReelTensionMode, object->m_nReelTensionMode);
  s.Edit(IDC_REEL_TENSION, m_nReelTension, object->m_nReelTension, 1, 4);
  s.Combo(IDC_BLANK_FEED_SPEED, m_nBlankDataFeedSpeed, object->m_nBlankDataFeedSpeed);
  s.Combo(IDC_PRE_HEATER_MODE, m_nPreHeaterMode, object->m_nPreHeaterMode);
  s.Edit(IDC_PRE_HEATER_TEMP, m_nPreHeaterTemp, object->m_nPreHeaterTemp, 30, 50);
  s.Combo(IDC_PLATEN_HEATER_MODE, m_nPlatenHeaterMode, object->m_nPlatenHeaterMode);
  s.Edit(IDC_PLATEN_HEATER_TEMP, m_nPlatenHeaterTemp, object->m_nPlatenHeaterTemp, 30, 50);
  s.Combo(IDC_AFTER_HEATER_MODE, m_nAfterHeaterMode, object->m_nAfterHeaterMode);
  // The after-heater accepts up to 55 degrees; the other two heaters stop at 50.
  s.Edit(IDC_AFTER_HEATER_TEMP, m_nAfterHeaterTemp, object->m_nAfterHeaterTemp, 30, 55);
  s.Combo(IDC_DRYER, m_nDryer, object->m_nDryer);
  s.Edit(IDC_DRYING_TIME_SCAN, m_dDryingTimePerScan, object->m_dDryingTimePerScan, 0.0, 10.0);
  s.Combo(IDC_FEED_OFFSET_MODE, m_nPaperFeedOffsetMode, object->m_nPaperFeedOffsetMode);
  s.Edit(IDC_FEED_OFFSET, m_dPaperFeedOffset, object->m_dPaperFeedOffset, -0.7, 0.7);
  s.Edit(IDC_DRYING_TIME, m_nDryingTimePerPage, object->m_nDryingTimePerPage, 0, 3600);
}

void CPrPgStrObEpsonS30600::PrepareControls() {
  const CStrObEpsonS30600& o = *m_pStrOb;
  // Both arrays follow the order of kHeaters: pre, platen, after.
  const int modes[] = {o.m_nPreHeaterMode, o.m_nPlatenHeaterMode, o.m_nAfterHeaterMode};
  const int temperatures[] = {o.m_nPreHeaterTemp, o.m_nPlatenHeaterTemp, o.m_nAfterHeaterTemp};
  for (std::size_t i = 0; i < std::size(kHeaters); ++i) {
    const HeaterControls& heater = kHeaters[i];
    // A negative stored mode hides the heater's list and label. For example, an after-heater mode
    // of -1 hides the whole after-heater row, temperature included.
    ShowControls({heater.mode, heater.modeLabel}, modes[i] >= 0);
    // The temperature edit, its label and its range text appear only when both the mode and the
    // temperature are non-negative.
    ShowControls({heater.temperature, heater.temperatureLabel, heater.range}, modes[i] >= 0 && temperatures[i] >= 0);
  }
  ShowControls({IDC_DRYER, IDC_DRYER_LABEL}, o.m_nDryer >= 0);
  ShowControls({IDC_REEL_TENSION_MODE, IDC_REEL_TENSION_LABEL}, o.m_nReelTensionMode >= 0);
  // The reel tension level follows the same rule: it is hidden when the mode or the level is
  // negative.
  ShowControls({IDC_REEL_TENSION, IDC_REEL_TENSION_LEVEL_LABEL, IDC_REEL_TENSION_RANGE},
               o.m_nReelTensionMode >= 0 && o.m_nReelTension >= 0);
  ShowControls({IDC_BLANK_FEED_SPEED, IDC_BLANK_FEED_SPEED_LABEL}, o.m_nBlankDataFeedSpeed >= 0);
}

void CPrPgStrObEpsonS30600::UpdateControlStates() {
  // The BOOL returned by EnableMediaSettings is passed on below, so the dependent edits and the
  // heater lists follow the same condition as the listed controls.
  const BOOL user = EnableMediaSettings({IDC_PLATEN_GAP, IDC_PAPER_FEED_MODE, IDC_PAPER_SUCTION_MODE,
                                         IDC_PAPER_TENSION_MODE, IDC_PAPER_THICKNESS_MODE, IDC_TENSION_CHECK,
                                         IDC_FEED_AFTER_PRINT, IDC_FEED_SPEED, IDC_SCAN_WIDTH, IDC_REEL_TENSION_MODE,
                                         IDC_BLANK_FEED_SPEED, IDC_DRYER, IDC_DRYING_TIME_SCAN});
  // Each edit also needs item 2 of its mode list, the third item, to be selected.
  EnableWhenSelected({IDC_PAPER_TENSION}, IDC_PAPER_TENSION_MODE, 2, user);
  EnableWhenSelected({IDC_REEL_TENSION}, IDC_REEL_TENSION_MODE, 2, user);
  for (const HeaterControls& heater : kHeaters) {
    // The heater mode lists are not in the list above; they are enabled straight from the returned
    // BOOL.
    EnableControl(heater.mode, user);
    EnableWhenSelected({heater.temperature}, heater.mode, 2, user);
  }
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObEpsonS30600, CStrObEpsonS30600, 0)
