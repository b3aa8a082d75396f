/*
 * Looks up a control by id on the page and reports whether it is a check box; an id with no
 * control gives false.
 */
#include "pages/mutoh/MutohPageSupport.h"

namespace kvx::mutoh {

bool IsCheckBox(const COVUIPropertyPage& page, int id) {
  const DialogControl* control = page.FindControl(id);
  return control != nullptr && control->kind == ControlKind::CheckBox;
}

}  // namespace kvx::mutoh
