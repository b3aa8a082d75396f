#include "pages/mutoh/MutohPageSupport.h"

namespace kvx::mutoh {

CStringW ChoiceText(const COVUIPropertyPage& page, int id, int index) {
  const DialogControl* control = page.FindControl(id);
  if (control != nullptr && index >= 0) {
    const auto at = static_cast<std::size_t>(index);
    if (control->kind == ControlKind::ComboBox && at < control->items.size()) return control->items[at];
    if (control->kind == ControlKind::RadioGroup && at < control->buttons.size()) {
      return StripMnemonic(control->buttons[at].label);
    }
  }
  CStringW number;
  number.Format(L"%d", index);
  return number;
}

bool IsCheckBox(const COVUIPropertyPage& page, int id) {
  const DialogControl* control = page.FindControl(id);
  return control != nullptr && control->kind == ControlKind::CheckBox;
}

}  // namespace kvx::mutoh
