/*
 * Edits the media, thickness, feeding and four-heater settings of a CStrObMutoh01 object on a
 * second page, registered with index 1 while CPrPgStrObMutoh01 uses 0. Each heater is handled
 * through a kHeaters row of member pointers and control ids, so the constructor, the exchange, the
 * enabling, the journal and the copy-back all loop over the rows by one index. The Media Settings
 * switch gates every other switch, and each switch gates its own value controls.
 */
#include <kvxspooldata/pages/mutoh/PrPgStrObMutohMedia.h>

#include <kvxspooldata/devices/mutoh/StrObMutoh01.h>
#include <kvxspooldata/pages/PageFactory.h>

#include "pages/mutoh/MutohPageSupport.h"

#include <climits>
#include <initializer_list>

using kvx::mutoh::ChosenOr;

namespace {

using Page = CPrPgStrObMutohMedia;

// One heater row: the object's fields, the page's controls and the journal
// lines.
struct HeaterRow {
  // Pointers to int members of CStrObMutoh01, so one loop can read or write any heater's switch
  // and temperature on the object.
  int CStrObMutoh01::*use;
  int CStrObMutoh01::*temperature;
  // The check box and edit field ids of this row's controls on the page.
  int checkId;
  int temperatureId;
  // The journal formats: the switch line takes a %s value and the temperature line takes a %d
  // value.
  const wchar_t* useLine;
  const wchar_t* temperatureLine;
};

// Row i serves m_bUseHeater[i] and m_nHeaterTemp[i]; the constructor, DoDataExchange,
// UpdateControlStates and OnOK all index by the same position.
constexpr HeaterRow kHeaters[Page::kHeaterCount] = {
    {&CStrObMutoh01::m_bUseHeaterA, &CStrObMutoh01::m_nHeaterATemp, Page::IDC_HEATER_A, Page::IDC_HEATER_A_TEMP,
     L"Use Heater A %s\n", L"Heater A temp %d\n"},
    {&CStrObMutoh01::m_bUseHeaterB, &CStrObMutoh01::m_nHeaterBTemp, Page::IDC_HEATER_B, Page::IDC_HEATER_B_TEMP,
     L"Use Heater B %s\n", L"Heater B temp %d\n"},
    {&CStrObMutoh01::m_bUseHeaterC, &CStrObMutoh01::m_nHeaterCTemp, Page::IDC_HEATER_C, Page::IDC_HEATER_C_TEMP,
     L"Use Heater C %s\n", L"Heater C temp %d\n"},
    {&CStrObMutoh01::m_bUseHeaterD, &CStrObMutoh01::m_nHeaterDTemp, Page::IDC_HEATER_D, Page::IDC_HEATER_D_TEMP,
     L"Use Heater D %s\n", L"Heater D temp %d\n"},
};

}  // namespace

CPrPgStrObMutohMedia::CPrPgStrObMutohMedia(CStrObMutoh01* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Accumulating),
      m_bMediaSettings(object->m_bMediaSettings),
      m_bUseMedia(object->m_bUseMedia),
      m_nMediaNumber(object->m_nMediaNumber),
      m_bUseThickness(object->m_bUseThickness),
      m_nHeadHeight(object->m_nHeadHeight),
      m_nThickness(object->m_nThickness),
      m_nStiffness(object->m_nStiffness),
      m_bUseFeeding(object->m_bUseFeeding),
      m_dFeeding(object->m_dFeeding),
      m_pStrOb(object) {
  for (int i = 0; i < kHeaterCount; ++i) {
    // Each heater's stored switch and temperature is read into the page arrays through the row's
    // member pointers.
    m_bUseHeater[i] = object->*kHeaters[i].use;
    m_nHeaterTemp[i] = object->*kHeaters[i].temperature;
  }
}

void CPrPgStrObMutohMedia::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_MEDIA_SETTINGS, m_bMediaSettings);
  DDX_Check(pDX, IDC_USE_MEDIA, m_bUseMedia);
  DDX_Text(pDX, IDC_MEDIA_NUMBER, m_nMediaNumber);
  // The media number, head height, thickness and heater temperatures must be non-negative, while
  // the feeding value has no range check.
  DDV_MinMaxInt(pDX, m_nMediaNumber, 0, INT_MAX);
  DDX_Check(pDX, IDC_USE_THICKNESS, m_bUseThickness);
  DDX_Text(pDX, IDC_HEAD_HEIGHT, m_nHeadHeight);
  DDV_MinMaxInt(pDX, m_nHeadHeight, 0, INT_MAX);
  DDX_Text(pDX, IDC_THICKNESS, m_nThickness);
  DDV_MinMaxInt(pDX, m_nThickness, 0, INT_MAX);
  DDX_CBIndex(pDX, IDC_STIFFNESS, m_nStiffness);
  DDX_Check(pDX, IDC_USE_FEEDING, m_bUseFeeding);
  DDX_Text(pDX, IDC_FEEDING, m_dFeeding);
  for (int i = 0; i < kHeaterCount; ++i) {
    DDX_Check(pDX, kHeaters[i].checkId, m_bUseHeater[i]);
    DDX_Text(pDX, kHeaters[i].temperatureId, m_nHeaterTemp[i]);
    DDV_MinMaxInt(pDX, m_nHeaterTemp[i], 0, INT_MAX);
  }
}

BOOL CPrPgStrObMutohMedia::OnInitDialog() {
  COVUIPropertyPage::OnInitDialog();
  UpdateControlStates();
  return TRUE;
}

void CPrPgStrObMutohMedia::OnControlChanged(int id) {
  // Every check box on the page can change the enabling, so any of them triggers a full recompute.
  if (kvx::mutoh::IsCheckBox(*this, id)) UpdateControlStates();
}

// Each switch is enabled only while Media Settings is checked, and its values only while both
// boxes are checked. For example, with Media Settings off, every switch and value is disabled
// whatever its own box shows.
void CPrPgStrObMutohMedia::UpdateControlStates() {
  const BOOL media = IsDlgButtonChecked(IDC_MEDIA_SETTINGS);
  const auto enableSwitched = [&](int check, std::initializer_list<int> values) {
    EnableControl(check, media);
    const BOOL on = media && IsDlgButtonChecked(check);
    for (int id : values) EnableControl(id, on);
  };
  enableSwitched(IDC_USE_MEDIA, {IDC_MEDIA_NUMBER});
  enableSwitched(IDC_USE_THICKNESS, {IDC_HEAD_HEIGHT, IDC_THICKNESS, IDC_STIFFNESS});
  enableSwitched(IDC_USE_FEEDING, {IDC_FEEDING});
  for (const HeaterRow& heater : kHeaters) enableSwitched(heater.checkId, {heater.temperatureId});
}

void CPrPgStrObMutohMedia::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMutoh01& object = *m_pStrOb;
  // A stiffness list with no selection keeps the stored stiffness, and this happens before the
  // journal compares the values.
  m_nStiffness = ChosenOr(m_nStiffness, object.m_nStiffness);

  kvx::ChangeJournal journal;
  journal.Flag(L"Media Settings %s\n", object.m_bMediaSettings, m_bMediaSettings);
  journal.Flag(L"Use Media %s\n", object.m_bUseMedia, m_bUseMedia);
  journal.Number(L"Media %d\n", object.m_nMediaNumber, m_nMediaNumber);
  journal.Flag(L"Use Thickness %s\n", object.m_bUseThickness, m_bUseThickness);
  journal.Flag(L"Use Feeding %s\n", object.m_bUseFeeding, m_bUseFeeding);
  // The head height is formatted to text and logged through Choice only when it differs; the
  // thickness is logged through Number instead.
  CStringW headHeight;
  headHeight.Format(L"%d", m_nHeadHeight);
  journal.Choice(L"Head Height %s\n", m_nHeadHeight != object.m_nHeadHeight, headHeight);
  journal.Number(L"Thickness %d\n", object.m_nThickness, m_nThickness);
  journal.Choice(L"Stiffness %s\n", m_nStiffness != object.m_nStiffness, ChoiceText(IDC_STIFFNESS, m_nStiffness));
  journal.Real(L"Feeding %f\n", object.m_dFeeding, m_dFeeding);
  // All four switch lines are written first and all four temperature lines after, in kHeaters
  // order.
  for (int i = 0; i < kHeaterCount; ++i) journal.Flag(kHeaters[i].useLine, object.*kHeaters[i].use, m_bUseHeater[i]);
  for (int i = 0; i < kHeaterCount; ++i) {
    journal.Number(kHeaters[i].temperatureLine, object.*kHeaters[i].temperature, m_nHeaterTemp[i]);
  }
  // The commit runs before the copy-back, so the comparisons above used the old values.
  CommitJournal(journal, object.m_strJournal);

  object.m_bMediaSettings = m_bMediaSettings;
  object.m_bUseMedia = m_bUseMedia;
  object.m_nMediaNumber = m_nMediaNumber;
  object.m_bUseThickness = m_bUseThickness;
  object.m_nHeadHeight = m_nHeadHeight;
  object.m_nThickness = m_nThickness;
  object.m_nStiffness = m_nStiffness;
  object.m_bUseFeeding = m_bUseFeeding;
  object.m_dFeeding = m_dFeeding;
  for (int i = 0; i < kHeaterCount; ++i) {
    // The edited values go back through the same member pointers that loaded them.
    object.*kHeaters[i].use = m_bUseHeater[i];
    object.*kHeaters[i].temperature = m_nHeaterTemp[i];
  }

  COVUIPropertyPage::OnOK();
}

// The page is registered for CStrObMutoh01 with 1, beside CPrPgStrObMutoh01 with 0 for the same
// object type.
IMPLEMENT_PAGE_FACTORY(CPrPgStrObMutohMedia, CStrObMutoh01, 1)
