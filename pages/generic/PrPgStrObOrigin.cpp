/*
 * Edits the horizontal and vertical origin. The object stores each origin in device units at a
 * per-axis resolution; the page shows them in the user's unit. OnInitDialog converts each origin
 * to inches by dividing it by the resolution and formats the result, and ExchangeOrigin converts
 * text back only when it differs from what was shown. An untouched field therefore never shifts
 * the stored value through rounding, and OnOK writes both origins to the object.
 */
#include <kvxspooldata/pages/generic/PrPgStrObOrigin.h>

#include <kvxspooldata/devices/generic/StrObOrigin.h>
#include <kvxspooldata/pages/PageFactory.h>
#include <kvxspooldata/pages/PageMessages.h>
#include <kvxspooldata/services/UnitCnv.h>

#include <climits>
#include <cmath>

namespace {

using Page = CPrPgStrObOrigin;

// Pointers to one axis's members in the object, plus its edit and unit ids, so that both axes
// share the same code.
struct Axis {
  int CStrObOrigin::*origin;
  double CStrObOrigin::*resolution;
  int CStrObOrigin::*editable;
  int editId;
  int unitId;
};

// Index 0 is horizontal and index 1 is vertical, as in m_nOrigin.
constexpr Axis kAxes[2] = {
    {&CStrObOrigin::m_nHorizontal, &CStrObOrigin::m_dHorizontalRes, &CStrObOrigin::m_bHorizontalEditable,
     Page::IDC_HORIZONTAL, Page::IDC_HORIZONTAL_UNIT},
    {&CStrObOrigin::m_nVertical, &CStrObOrigin::m_dVerticalRes, &CStrObOrigin::m_bVerticalEditable,
     Page::IDC_VERTICAL, Page::IDC_VERTICAL_UNIT},
};

// Enough decimals to show a device unit of a few thousand per inch.
constexpr int kDecimals = 4;

}  // namespace

CPrPgStrObOrigin::CPrPgStrObOrigin(CStrObOrigin* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Replacing),
      m_nOrigin{object->m_nHorizontal, object->m_nVertical},
      m_pStrOb(object) {}

double CPrPgStrObOrigin::Resolution(int axis) const {
  const double resolution = m_pStrOb->*kAxes[axis].resolution;
  // A non-finite or non-positive resolution counts as 0; the axis then shows 0 and its edit is
  // disabled.
  return std::isfinite(resolution) && resolution > 0 ? resolution : 0.0;
}

BOOL CPrPgStrObOrigin::OnInitDialog() {
  const CStringW& unit = GetUserUnit();
  for (int axis = 0; axis < 2; ++axis) {
    const double resolution = Resolution(axis);
    // For example, an origin of 600 at a resolution of 300 is 2 inches, then formatted in the
    // user's unit with four decimals.
    const double inches = resolution > 0 ? m_nOrigin[axis] / resolution : 0.0;
    m_strOrigin[axis] = CUnitCnv::GetUuFromInch(inches, unit, kDecimals, 0);
    // The shown text is remembered so that ExchangeOrigin can tell an edited field from an
    // untouched one.
    m_strShown[axis] = m_strOrigin[axis];
  }
  COVUIPropertyPage::OnInitDialog();
  for (int axis = 0; axis < 2; ++axis) {
    // The edit is enabled only when the object marks the axis as editable and the resolution can
    // be used.
    EnableControl(kAxes[axis].editId, m_pStrOb->*kAxes[axis].editable != 0 && Resolution(axis) > 0);
    SetControlText(kAxes[axis].unitId, CUnitCnv::CanonicalUnitName(unit));
  }
  return TRUE;
}

void CPrPgStrObOrigin::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  for (int axis = 0; axis < 2; ++axis) {
    DDX_Text(pDX, kAxes[axis].editId, m_strOrigin[axis]);
    ExchangeOrigin(pDX, axis);
  }
}

void CPrPgStrObOrigin::ExchangeOrigin(CDataExchange* pDX, int axis) {
  // Loading the edit is left to DDX_Text; only a save or a validation converts the text.
  if (!pDX->m_bSaveAndValidate) return;
  const kvx::DialogControl& edit = pDX->PrepareCtrl(kAxes[axis].editId, kvx::ControlKind::Edit);
  const double resolution = Resolution(axis);
  // An unchanged or disabled field keeps the origin the object has.
  int origin = m_pStrOb->*kAxes[axis].origin;
  if (edit.enabled && resolution > 0 && edit.text != m_strShown[axis]) {
    const CStringW& unit = GetUserUnit();
    double inches = 0;
    if (!CUnitCnv::TryGetInchFromUu(edit.text, unit, 1, &inches)) {
      pDX->Fail(kvx::NumberExpectedMessage(GetLanguage()));
    }
    // Rounds half up. At 300 per inch, 1.2345 inches gives 370.35, plus 0.5 is 370.85, which
    // floors to 370.
    const double units = std::floor(resolution * inches + 0.5);
    // The negated test also catches NaN, which no comparison satisfies.
    if (!(units >= INT_MIN && units <= INT_MAX)) {
      // The lengths that still give an int, in the user's unit.
      const double perUnit = resolution * CUnitCnv::InchesPerUnit(unit);
      // The limits are shown as lengths in the user's unit: INT_MIN and INT_MAX divided by the
      // device units per user unit.
      pDX->Fail(kvx::NumberRangeMessage(GetLanguage(), INT_MIN / perUnit, INT_MAX / perUnit));
    }
    origin = static_cast<int>(units);
  }
  // Validation only checks the text; only Save stores the origin in the page.
  if (pDX->m_mode == CDataExchange::Mode::Save) m_nOrigin[axis] = origin;
}

void CPrPgStrObOrigin::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_pStrOb->m_nHorizontal = m_nOrigin[0];
  m_pStrOb->m_nVertical = m_nOrigin[1];
  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObOrigin, CStrObOrigin, 0)
