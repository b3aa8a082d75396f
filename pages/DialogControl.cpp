/*
 * Answers questions about the control model built from a parsed dialog resource. A radio group
 * counts as enabled or visible when any of its buttons is. Combo item data maps to positions and
 * back, with fallbacks when nothing matches. Label and choice texts are returned without mnemonic
 * ampersands.
 */
#include <kvxspooldata/pages/DialogControl.h>

#include <algorithm>

namespace kvx {

bool DialogControl::IsEnabled() const {
  // A radio group has no state of its own, so its buttons decide.
  if (kind != ControlKind::RadioGroup) return enabled;
  return std::any_of(buttons.begin(), buttons.end(), [](const RadioButtonState& b) { return b.enabled; });
}

bool DialogControl::IsVisible() const {
  if (kind != ControlKind::RadioGroup) return visible;
  return std::any_of(buttons.begin(), buttons.end(), [](const RadioButtonState& b) { return b.visible; });
}

int ItemIndexForData(const DialogControl& combo, int value) {
  const auto it = std::find(combo.itemData.begin(), combo.itemData.end(), value);
  if (it != combo.itemData.end()) return static_cast<int>(it - combo.itemData.begin());
  // Unmatched data falls back to the first item. For example, itemData {10, 20} and value 30 give
  // 0. The result is -1 only when there are no items.
  return combo.items.empty() ? -1 : 0;
}

int SelectedItemData(const DialogControl& combo, int fallback) {
  // Also covers a selection past itemData, which may be shorter than items.
  if (combo.selection < 0 || combo.selection >= static_cast<int>(combo.itemData.size())) return fallback;
  return combo.itemData[static_cast<std::size_t>(combo.selection)];
}

CStringW ControlLabel(const std::vector<DialogControl>& controls, const DialogControl& control) {
  // Without labelledBy, only static, group and check controls carry their own label. An edit or
  // combo then has none.
  if (control.labelledBy == 0) {
    switch (control.kind) {
      case ControlKind::Static:
      case ControlKind::GroupBox:
      case ControlKind::CheckBox:
        return StripMnemonic(control.label);
      default:
        return CStringW();
    }
  }
  for (const DialogControl& other : controls) {
    if (other.id == control.labelledBy) return StripMnemonic(other.label);
  }
  // An id that matches no control gives an empty label.
  return CStringW();
}

// On false, *text is left unchanged. For a radio group, index counts buttons; otherwise it counts
// combo items.
bool ChoiceText(const DialogControl& control, int index, CStringW* text) {
  if (index < 0) return false;
  const auto at = static_cast<std::size_t>(index);
  if (control.kind == ControlKind::RadioGroup) {
    if (at >= control.buttons.size()) return false;
    *text = StripMnemonic(control.buttons[at].label);
    return true;
  }
  if (at >= control.items.size()) return false;
  *text = control.items[at];
  return true;
}

// Only the layout fields are copied. Selection, text, enabled state and itemData keep
// DialogControl's defaults.
std::vector<DialogControl> MakeControls(const DialogResource& resource) {
  std::vector<DialogControl> controls;
  controls.reserve(resource.controls.size());
  for (const ControlResource& source : resource.controls) {
    DialogControl control;
    control.id = source.id;
    control.kind = source.kind;
    control.label = source.label;
    control.labelledBy = source.labelledBy;
    control.buddy = source.buddy;
    control.items = source.items;
    for (const RadioButtonResource& button : source.buttons) control.buttons.push_back({button.id, button.label});
    controls.push_back(std::move(control));
  }
  return controls;
}

}  // namespace kvx
