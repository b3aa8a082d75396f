/*
 * Edits up to kHeaterCount heaters. The constructor copies the object's switches, temperatures and
 * limits into page arrays. A value equal to kAbsent marks a switch or heater the device lacks, and
 * HasCheck and HasTemperature turn it into the rule for which controls take part. DoDataExchange
 * moves values only for present controls, except while describing, and OnInitDialog shows the
 * present rows, labels them from string ids and sets the spin ranges. OnOK writes every copied
 * field back to the object.
 */
#include <kvxspooldata/pages/generic/PrPgStrObHeater.h>

#include <kvxspooldata/devices/generic/SettingLists.h>
#include <kvxspooldata/devices/generic/StrObHeater.h>
#include <kvxspooldata/pages/PageFactory.h>
#include <kvxspooldata/platform/StringTable.h>

#include <algorithm>
#include <cstddef>

namespace {

using Page = CPrPgStrObHeater;

// The dialog ids of one heater row: the on/off check, the temperature edit, its spin and its unit
// text.
struct HeaterRow {
  int checkId;
  int temperatureId;
  int spinId;
  int unitId;
};

// Row i belongs to heater i in every per-heater array of the page.
constexpr HeaterRow kRows[Page::kHeaterCount] = {
    {Page::IDC_HEATER1, Page::IDC_HEATER1_TEMP, Page::IDC_HEATER1_SPIN, Page::IDC_HEATER1_UNIT},
    {Page::IDC_HEATER2, Page::IDC_HEATER2_TEMP, Page::IDC_HEATER2_SPIN, Page::IDC_HEATER2_UNIT},
    {Page::IDC_HEATER3, Page::IDC_HEATER3_TEMP, Page::IDC_HEATER3_SPIN, Page::IDC_HEATER3_UNIT},
    {Page::IDC_HEATER4, Page::IDC_HEATER4_TEMP, Page::IDC_HEATER4_SPIN, Page::IDC_HEATER4_UNIT},
};

}  // namespace

CPrPgStrObHeater::CPrPgStrObHeater(CStrObHeater* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Replacing),
      m_strCommand(object->m_strCommand),
      m_strNameIds(object->m_strNameIds),
      m_bUseHeaters(object->m_bUseHeaters),
      m_nVariant(object->m_nVariant),
      m_pStrOb(object) {
  for (int i = 0; i < kHeaterCount; ++i) {
    m_bHeaterOn[i] = object->m_bHeaterOn[i];
    m_nTemperature[i] = object->m_nTemperature[i];
    m_nMinimum[i] = object->m_nMinimum[i];
    m_nMaximum[i] = object->m_nMaximum[i];
  }
}

// A heater has a check box unless its on state holds kAbsent.
bool CPrPgStrObHeater::HasCheck(int heater) const { return m_bHeaterOn[heater] != CStrObHeater::kAbsent; }

bool CPrPgStrObHeater::HasTemperature(int heater) const {
  // A temperature exists only for a heater that has a check and whose minimum is not kAbsent.
  return HasCheck(heater) && m_nMinimum[heater] != CStrObHeater::kAbsent;
}

void CPrPgStrObHeater::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  // Describing binds every control; values move only for shown ones.
  const bool describe = pDX->m_mode == CDataExchange::Mode::Describe;
  if (describe || m_bUseHeaters != CStrObHeater::kAbsent) DDX_Check(pDX, IDC_USE_HEATER, m_bUseHeaters);
  for (int i = 0; i < kHeaterCount; ++i) {
    if (describe || HasCheck(i)) DDX_Check(pDX, kRows[i].checkId, m_bHeaterOn[i]);
    if (describe || HasTemperature(i)) {
      DDX_Text(pDX, kRows[i].temperatureId, m_nTemperature[i]);
      // Each temperature is checked against that heater's own limits; with a minimum of 20 and a
      // maximum of 60, an entry of 65 fails.
      DDV_MinMaxInt(pDX, m_nTemperature[i], m_nMinimum[i], m_nMaximum[i]);
    }
  }
}

BOOL CPrPgStrObHeater::OnInitDialog() {
  COVUIPropertyPage::OnInitDialog();
  ShowControl(IDC_USE_HEATER, m_bUseHeaters != CStrObHeater::kAbsent);
  const std::vector<CStringA> names = kvx::generic::ListEntries(m_strNameIds);
  for (int i = 0; i < kHeaterCount; ++i) {
    const HeaterRow& row = kRows[i];
    // When there are fewer name ids than rows, the remaining rows keep their dialog text.
    if (static_cast<std::size_t>(i) < names.size()) {
      const int id = kvx::generic::SaturatingAtoi(names[static_cast<std::size_t>(i)].view());
      // An id of 0 or less, or a string that loads empty, also leaves the dialog's text.
      const CStringW name = id > 0 ? kvx::LoadString(id, GetLanguage()) : CStringW();
      if (!name.IsEmpty()) SetControlText(row.checkId, name);
    }
    ShowControl(row.checkId, HasCheck(i));
    ShowControls({row.temperatureId, row.spinId, row.unitId}, HasTemperature(i));
    // The spin range is set even for a hidden row.
    SetSpinRange(row.spinId, m_nMinimum[i], m_nMaximum[i]);
  }
  return TRUE;
}

void CPrPgStrObHeater::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObHeater& object = *m_pStrOb;
  // The command, the name ids, the limits and the variant have no controls here; they go back to
  // the object as they were copied.
  object.m_strCommand = m_strCommand;
  object.m_strNameIds = m_strNameIds;
  object.m_bUseHeaters = m_bUseHeaters;
  for (int i = 0; i < kHeaterCount; ++i) {
    object.m_bHeaterOn[i] = m_bHeaterOn[i];
    object.m_nTemperature[i] = m_nTemperature[i];
    object.m_nMinimum[i] = m_nMinimum[i];
    object.m_nMaximum[i] = m_nMaximum[i];
  }
  object.m_nVariant = m_nVariant;
  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObHeater, CStrObHeater, 0)
