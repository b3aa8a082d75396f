// What the cutter dialogs share: lengths shown in millimetres and stored in
// the cutter's own units, and check boxes that switch a field.
#pragma once

#include <kvxspooldata/pages/DataExchange.h>

#include <initializer_list>

namespace kvx::cutter {

// Exchanges an edit holding a length in millimetres with a member in units
// of 1/unitsPerMm mm. The edit shows "%4.3f" of the length (with a decimal
// point whatever the locale); a typed number may use '.' or ',' as decimal
// point and is stored as mm x unitsPerMm, rounded to nearest, halves away
// from zero. A text that is not a number, or a length beyond the int range,
// is refused with the platform's message.
void DDX_Millimetres(CDataExchange* pDX, int id, int& value, int unitsPerMm);

// Units per millimetre of the cutter's lengths: 0.025 mm (FlexCut,
// perforation and half-cut lengths) and micrometres (blade offset).
inline constexpr int kQuarterTenthsPerMm = 40;
inline constexpr int kMicrometresPerMm = 1000;

}  // namespace kvx::cutter
