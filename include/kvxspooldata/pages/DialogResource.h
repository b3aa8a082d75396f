// Dialog resources: the controls of a settings page as data, one file per
// dialog and language, resources/dialogs/<language>/<dialog id>.json below
// the resource folder (kvx::ResourceFolder):
//
//   {"id": 20753, "caption": "Device Options", "controls": [
//     {"id": 1000, "kind": "group", "label": "Print Direction"},
//     {"kind": "radio", "labelledBy": 1000,
//      "buttons": [{"id": 1001, "label": "bidirectional"}, {"id": 1002, "label": "unidirectional"}]},
//     {"id": 1012, "kind": "check", "label": "Ink &Layers"},
//     {"id": 1013, "kind": "edit", "labelledBy": 1012},
//     {"id": 1014, "kind": "spin", "buddy": 1013},
//     {"id": 1046, "kind": "combo", "labelledBy": 1045, "items": ["OFF", "25 %"]},
//     {"id": 1015, "kind": "static", "label": "1 .. 9"}]}
//
// Kinds: "static" and "group" (texts), "check", "radio" (a group of buttons;
// the group is known by its first button's id), "combo" (with its fixed
// items; an item's position is the stored value), "edit" (the page's data
// exchange decides whether it holds an int, a double or text, and its
// range), "spin" (steps its buddy edit). "labelledBy" names the control
// whose text labels an edit, combo or radio group. "&" marks a mnemonic.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <string_view>
#include <vector>

namespace kvx {

enum class ControlKind { Static, GroupBox, CheckBox, RadioGroup, ComboBox, Edit, Spin };

// "static", "group", "check", "radio", "combo", "edit", "spin".
const char* ControlKindName(ControlKind kind);

struct RadioButtonResource {
  int id = 0;
  CStringW label;
};

struct ControlResource {
  int id = 0;  // a radio group's id is its first button's id
  ControlKind kind = ControlKind::Static;
  CStringW label;                            // static, group box, check box
  int labelledBy = 0;                        // the control whose text labels this one, or 0
  int buddy = 0;                             // spin: the edit it steps
  std::vector<CStringW> items;               // combo: fixed items in list order
  std::vector<RadioButtonResource> buttons;  // radio group: its buttons in order
};

struct DialogResource {
  int id = 0;
  CStringW caption;
  std::vector<ControlResource> controls;
};

// The language that every dialog exists in and that others fall back to.
inline constexpr wchar_t kFallbackLanguage[] = L"en-US";

// Parses a dialog resource. Refuses (false, reason in *error) malformed JSON,
// unknown keys or kinds, ids that are not positive or not unique (buttons
// included), a labelledBy or buddy that names no control, a buddy that is
// not an edit, a radio group without buttons, items outside a combo.
bool ParseDialogResource(std::string_view json, DialogResource* out, CStringW* error);

// The file of dialog id in language below the resource folder.
CStringW DialogResourcePath(int id, const CStringW& language);

// Loads dialog id in language, or in English when that language has no file
// for it. language must be one of the twelve resource languages. The file's
// own id must be id.
bool LoadDialogResource(int id, const CStringW& language, DialogResource* out, CStringW* error);

// A label as the user reads it: "&" mnemonic markers removed ("&&" stays a
// literal "&").
CStringW StripMnemonic(const CStringW& label);

}  // namespace kvx
