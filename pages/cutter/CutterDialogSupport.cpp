/*
 * Exchanges a length edit with an integer member in units of 1/unitsPerMm mm. Describe marks the
 * edit as a double, Load formats value / unitsPerMm to three decimals, and Validate and Save
 * parse, round and range-check the text. Only Save assigns the member. For example, with
 * unitsPerMm 40, the text "12.5" gives 500.
 */
#include "pages/cutter/CutterDialogSupport.h"

#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/PageMessages.h>
#include <kvxspooldata/services/UnitCnv.h>

#include <climits>
#include <cmath>

namespace kvx::cutter {

void DDX_Millimetres(CDataExchange* pDX, int id, int& value, int unitsPerMm) {
  DialogControl& edit = pDX->PrepareCtrl(id, ControlKind::Edit);
  const CStringW& language = pDX->m_pDlgWnd->GetLanguage();
  switch (pDX->m_mode) {
    case CDataExchange::Mode::Describe:
      edit.binding = ControlBinding::Double;
      break;
    case CDataExchange::Mode::Load:
      edit.text.Format(L"%4.3f", static_cast<double>(value) / unitsPerMm);
      break;
    case CDataExchange::Mode::Validate:
    case CDataExchange::Mode::Save: {
      // A length in inches is the number as written, with '.' or ',' as
      // decimal point and blanks around it.
      double millimetres = 0;
      if (!CUnitCnv::TryGetInchFromUu(edit.text, L"in", 0, &millimetres)) pDX->Fail(NumberExpectedMessage(language));
      const double units = std::round(millimetres * unitsPerMm);
      // The negated test also rejects a NaN result.
      if (!(units >= INT_MIN && units <= INT_MAX)) {
        pDX->Fail(NumberRangeMessage(language, static_cast<double>(INT_MIN) / unitsPerMm,
                                     static_cast<double>(INT_MAX) / unitsPerMm));
      }
      // Validate runs the same checks without touching value.
      if (pDX->m_mode == CDataExchange::Mode::Save) value = static_cast<int>(units);
      break;
    }
  }
}

}  // namespace kvx::cutter
