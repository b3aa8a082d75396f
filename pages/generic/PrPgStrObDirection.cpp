/*
 * Shows a direction page with one list. Its items are strings loaded by the ids listed in the
 * object, in the page's language. The chosen index is exchanged through m_nSelection and written
 * to the object on OK.
 */
#include <kvxspooldata/pages/generic/PrPgStrObDirection.h>

#include <kvxspooldata/devices/generic/SettingLists.h>
#include <kvxspooldata/devices/generic/StrObDirection.h>
#include <kvxspooldata/pages/PageFactory.h>
#include <kvxspooldata/platform/StringTable.h>

CPrPgStrObDirection::CPrPgStrObDirection(CStrObDirection* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Replacing), m_nSelection(object->m_nSelection), m_pStrOb(object) {}

void CPrPgStrObDirection::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_DIRECTION, m_nSelection);
}

BOOL CPrPgStrObDirection::OnInitDialog() {
  std::vector<CStringW> names;
  for (const CStringA& id : kvx::generic::ListEntries(m_pStrOb->m_strNameIds)) {
    // Each entry is turned into a number with SaturatingAtoi and loaded as a string in the page's
    // language.
    names.push_back(kvx::LoadString(kvx::generic::SaturatingAtoi(id.view()), GetLanguage()));
  }
  // The items are set before the base OnInitDialog runs.
  SetComboItems(IDC_DIRECTION, names);
  return COVUIPropertyPage::OnInitDialog();
}

void CPrPgStrObDirection::OnOK() {
  if (!UpdateData(TRUE)) return;
  // An index of -1, meaning no item is chosen, leaves the object's stored selection as it was.
  if (m_nSelection >= 0) m_pStrOb->m_nSelection = m_nSelection;
  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObDirection, CStrObDirection, 0)
