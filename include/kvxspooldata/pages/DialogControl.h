// The live state of one control of a settings page: what a window would hold
// (text, selection, check state, enabled, visible) plus what the page's data
// exchange binds to it. A page's controls are made from its dialog resource
// when the page is created.
#pragma once

#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/platform/CString.h>

#include <vector>

namespace kvx {

// How the page's data exchange binds a control to a member.
enum class ControlBinding {
  None,    // not bound (texts, spins, or a control the page handles itself)
  Index,   // combo box by item index
  ItemData,  // combo box by the data of its items (the item whose data is the value)
  Radio,   // radio group by button index
  Check,   // check box, 0 or 1
  Int,     // edit holding a whole number
  Double,  // edit holding a number
  Text,    // edit holding text
};

struct RadioButtonState {
  int id = 0;
  CStringW label;
  bool enabled = true;
  bool visible = true;
};

struct DialogControl {
  int id = 0;
  ControlKind kind = ControlKind::Static;
  CStringW label;
  int labelledBy = 0;
  int buddy = 0;
  std::vector<CStringW> items;
  // Combo: the value each item stands for, one per item; empty when the
  // items carry no data.
  std::vector<int> itemData;
  std::vector<RadioButtonState> buttons;

  bool enabled = true;
  bool visible = true;
  CStringW text;       // edit
  int selection = -1;  // combo: item index; radio group: checked button; -1: none
  int checked = 0;     // check box: 0 or 1

  // From the page's data exchange.
  ControlBinding binding = ControlBinding::None;
  bool hasRange = false;
  double minimum = 0;
  double maximum = 0;

  // Spin: the positions it steps through, where it stands, and what a
  // position shows in the buddy edit: offset + position x step.
  int spinLower = 0;
  int spinUpper = 100;
  int spinPosition = 0;
  double spinStep = 1;
  double spinOffset = 0;

  // For a radio group: enabled or visible when any of its buttons is.
  bool IsEnabled() const;
  bool IsVisible() const;
};

// The label a user reads for a control: the text of the control that
// labels it, or a static's, group box's or check box's own text; without
// mnemonics. Empty when there is none.
CStringW ControlLabel(const std::vector<DialogControl>& controls, const DialogControl& control);

// The item of a combo box whose data is value; the first item when none is;
// -1 for an empty list.
int ItemIndexForData(const DialogControl& combo, int value);

// The data of the selected item of a combo box; fallback when nothing is
// selected or the items carry no data.
int SelectedItemData(const DialogControl& combo, int fallback);

// The text of item index of a combo box, or of button index of a radio
// group without its mnemonic, into *text; false when there is no such item.
bool ChoiceText(const DialogControl& control, int index, CStringW* text);

// The controls of a dialog resource in their initial state: enabled,
// visible, empty, nothing selected.
std::vector<DialogControl> MakeControls(const DialogResource& resource);

}  // namespace kvx
