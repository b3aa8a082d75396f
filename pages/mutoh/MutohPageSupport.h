// What the Mutoh settings pages share: which controls are switches, and
// keeping a stored choice that the page cannot show.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/platform/CString.h>

namespace kvx::mutoh {

// True when id is a check box of the page (the Mutoh pages re-apply their
// enabling after any switch).
bool IsCheckBox(const COVUIPropertyPage& page, int id);

// What a list choice writes back: the chosen index, or the stored value when
// nothing is chosen (the stored value lies outside the list the page shows,
// and the user did not pick another).
inline int ChosenOr(int chosen, int stored) { return chosen < 0 ? stored : chosen; }

}  // namespace kvx::mutoh
