/*
 * Lets the user pick a filter and a print direction for a CStrObMS object. The object's filter
 * table text is parsed into name and parameter pairs. The names fill the combo box. On OK the
 * chosen name is stored, and the XP mode and flag are read from that filter's comma-separated
 * parameters when there are enough fields.
 */
#include <kvxspooldata/pages/msjpk/PrPgStrObMsJpk.h>

#include <kvxspooldata/devices/msjpk/StrObMS.h>
#include <kvxspooldata/pages/PageFactory.h>
#include <kvxspooldata/services/StringServices.h>

#include <algorithm>

namespace {

// Fields 6 and 7 of a filter's parameters (counting from one) are the XP
// mode and flag; they are taken only from a parameter text of more than
// eight fields.
constexpr int kXpModeField = 5;
constexpr int kXpFlagField = 6;
constexpr int kFewestFieldsWithXp = 9;

// A parameter field as a whole number; false (value unchanged) otherwise.
bool ReadField(const CStringList& fields, int index, int& value) {
  // FindIndex is zero-based, so the index must be below the field count; OnOK checks for at least
  // nine fields before asking for index 5 or 6. Spaces are trimmed before the number is parsed.
  CStringW text = fields.GetAt(fields.FindIndex(index));
  text.Trim();
  return FromString(text.GetString(), value);
}

}  // namespace

// The table is split on ";", and each entry is split at its first "::". For example, "Photo::1,2"
// gives the name "Photo" with the parameters "1,2", while "Draft" gives the name "Draft" with
// empty parameters.
std::vector<CPrPgStrObMsJpk::FilterEntry> CPrPgStrObMsJpk::ParseFilterTable(const CStringW& table) {
  CStringList entries;
  Split(table, L";", &entries, 0);
  std::vector<FilterEntry> filters;
  for (const CStringW& entry : entries) {
    const int separator = entry.Find(L"::");
    if (separator < 0) {
      filters.push_back({entry, CStringW()});
    } else {
      filters.push_back({entry.Left(separator), entry.Mid(separator + 2)});
    }
  }
  return filters;
}

// m_nFilter starts at -1, meaning no selection, and stays there when the stored filter name is not
// in the table.
CPrPgStrObMsJpk::CPrPgStrObMsJpk(CStrObMS* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Replacing),
      m_nFilter(-1),
      m_nDirection(object->m_nDirection),
      m_pStrOb(object),
      m_filters(ParseFilterTable(object->m_strFilterTable)) {
  // Names are compared exactly, and the first match wins if a name occurs twice.
  const auto chosen = std::find_if(m_filters.begin(), m_filters.end(),
                                   [&](const FilterEntry& entry) { return entry.name == object->m_strFilter; });
  if (chosen != m_filters.end()) m_nFilter = static_cast<int>(chosen - m_filters.begin());
}

void CPrPgStrObMsJpk::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  // An index of -1 leaves the combo with no selection; reading back gives -1 again if the user
  // picks nothing.
  DDX_CBIndex(pDX, IDC_FILTER, m_nFilter);
  DDX_Radio(pDX, IDC_UNIDIRECTION, m_nDirection);
}

BOOL CPrPgStrObMsJpk::OnInitDialog() {
  std::vector<CStringW> names;
  for (const FilterEntry& entry : m_filters) names.push_back(entry.name);
  SetComboItems(IDC_FILTER, names);
  return COVUIPropertyPage::OnInitDialog();
}

void CPrPgStrObMsJpk::OnOK() {
  if (!UpdateData(TRUE)) return;
  CStrObMS& object = *m_pStrOb;
  // With no valid selection, the stored filter name, XP mode and XP flag all stay as they were.
  if (m_nFilter >= 0 && m_nFilter < static_cast<int>(m_filters.size())) {
    const FilterEntry& filter = m_filters[static_cast<std::size_t>(m_nFilter)];
    object.m_strFilter = filter.name;
    CStringList fields;
    Split(filter.parameters, L",", &fields, 1);
    // For example, "a,b,c,d,e,f,7,3,i" has nine fields, so the XP mode is read from the sixth
    // field ("f", which fails to parse and leaves the mode unchanged) and the XP flag from the
    // seventh ("7"). A text with eight fields changes neither value.
    if (fields.GetCount() >= kFewestFieldsWithXp) {
      ReadField(fields, kXpModeField, object.m_nXpMode);
      ReadField(fields, kXpFlagField, object.m_nXpFlag);
    }
  }
  // DDX_Radio gives -1 when no button of the group is checked; in that case the stored direction
  // is kept.
  if (m_nDirection >= 0) object.m_nDirection = m_nDirection;
  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMsJpk, CStrObMS, 0)
