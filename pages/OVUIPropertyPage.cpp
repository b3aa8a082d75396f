/*
 * Keeps a page's controls as DialogControl records built from a dialog resource, and holds their
 * values there rather than in windows. Create takes or loads the resource, runs DoDataExchange
 * once in Describe mode, marks the page created and calls OnInitDialog, which loads member data
 * into the controls. UpdateData(FALSE) then loads data, and UpdateData(TRUE) runs a Validate pass
 * followed by a Save pass. Radio buttons live inside their RadioGroup record, so Locate returns
 * the group together with the button's index, and every lookup here builds on it. Setup helpers
 * throw std::logic_error for unknown or wrongly kinded ids. The scripted input methods return
 * false with an error text for such controls and for hidden or disabled ones, and report each
 * accepted change to OnControlChanged.
 */
#include <kvxspooldata/pages/OVUIPropertyPage.h>

#include <kvxspooldata/pages/PageMessages.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

using kvx::ControlKind;
using kvx::DialogControl;

namespace {

// Writes the text only when the caller asked for one, so every function here accepts a null error
// pointer.
void SetError(CStringW* error, const CStringW& text) {
  if (error != nullptr) *error = text;
}

// Formats a text that takes a single integer conversion, such as L"control %d is hidden".
CStringW ControlText(const wchar_t* format, int id) {
  CStringW text;
  text.Format(format, id);
  return text;
}

}  // namespace

COVUIPropertyPage::COVUIPropertyPage(UINT dialogId, kvx::JournalForm journalForm)
    : m_nDialogId(dialogId), m_journalForm(journalForm) {}

// A failed load returns false with the loader's own error text; otherwise the overload that takes
// a resource does all the work.
bool COVUIPropertyPage::Create(const CStringW& language, CStringW* error) {
  kvx::DialogResource resource;
  if (!kvx::LoadDialogResource(static_cast<int>(m_nDialogId), language, &resource, error)) return false;
  return Create(resource, language, error);
}

bool COVUIPropertyPage::Create(const kvx::DialogResource& resource, const CStringW& language, CStringW* error) {
  // Create runs once per page; a second run would rebuild m_controls and lose the values the page
  // holds.
  if (m_bCreated) {
    SetError(error, L"the page has been created already");
    return false;
  }
  // Refuses a resource for another dialog, because DoDataExchange and the setup helpers address
  // controls by this dialog's ids.
  if (resource.id != static_cast<int>(m_nDialogId)) {
    CStringW text;
    text.Format(L"dialog %d cannot serve page %u", resource.id, m_nDialogId);
    SetError(error, text);
    return false;
  }
  m_controls = kvx::MakeControls(resource);
  m_strCaption = resource.caption;
  m_strLanguage = language;
  // A std::logic_error from the Describe pass or from OnInitDialog means the code asked for a
  // control the resource lacks, for instance through LocateOrThrow; either one undoes the whole
  // creation.
  try {
    CDataExchange describe(this, CDataExchange::Mode::Describe);
    DoDataExchange(&describe);
    // Set before OnInitDialog because UpdateData returns FALSE on an uncreated page, and the first
    // load would then be skipped.
    m_bCreated = true;
    OnInitDialog();
  } catch (const std::logic_error& mismatch) {
    // Leaves the page uncreated and empty, so that nothing else works on a half-built page and
    // Create may be called again.
    m_bCreated = false;
    m_controls.clear();
    SetError(error, CStringW(kvx::Utf8ToWide(mismatch.what())));
    return false;
  }
  return true;
}

BOOL COVUIPropertyPage::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

BOOL COVUIPropertyPage::OnSetActive() { return TRUE; }

// Leaving the page validates and saves. On FALSE the refusal stays in m_lastRefusal, which PressOK
// reads to report the control and message.
BOOL COVUIPropertyPage::OnKillActive() { return UpdateData(TRUE); }

void COVUIPropertyPage::OnOK() {}

void COVUIPropertyPage::OnCancel() {}

void COVUIPropertyPage::DoDataExchange(CDataExchange* /*pDX*/) {}

void COVUIPropertyPage::OnControlChanged(int /*id*/) {}

// Before Create nothing is exchanged and FALSE is returned. A load re-derives every spin position
// from its buddy's text (editId 0 means all spins). A save validates everything before saving
// anything, so a refusal leaves every member as it was.
BOOL COVUIPropertyPage::UpdateData(BOOL bSaveAndValidate) {
  if (!m_bCreated) return FALSE;
  if (!bSaveAndValidate) {
    CDataExchange load(this, CDataExchange::Mode::Load);
    DoDataExchange(&load);
    SyncSpinsToBuddy(0);
    return TRUE;
  }
  try {
    CDataExchange validate(this, CDataExchange::Mode::Validate);
    DoDataExchange(&validate);
    CDataExchange save(this, CDataExchange::Mode::Save);
    DoDataExchange(&save);
  } catch (const kvx::DataExchangeRefusal& refusal) {
    m_lastRefusal = refusal;
    return FALSE;
  }
  // Cleared on success so that the last refusal describes only the latest failed attempt.
  m_lastRefusal = {};
  return TRUE;
}

// Searches in resource order and returns the first match. A radio button id matches inside its
// group and sets *button to its index there; a group is never matched by its own id. For example,
// with buttons 1001 and 1002, Locate(1002) returns the group with *button 1. Other matches leave
// *button at -1, and button must not be null.
DialogControl* COVUIPropertyPage::Locate(int id, int* button) {
  *button = -1;
  for (DialogControl& control : m_controls) {
    if (control.kind == ControlKind::RadioGroup) {
      for (std::size_t i = 0; i < control.buttons.size(); ++i) {
        if (control.buttons[i].id == id) {
          *button = static_cast<int>(i);
          return &control;
        }
      }
    } else if (control.id == id) {
      return &control;
    }
  }
  return nullptr;
}

// Shares the search with the non-const overload, which writes only to *button.
const DialogControl* COVUIPropertyPage::Locate(int id, int* button) const {
  return const_cast<COVUIPropertyPage*>(this)->Locate(id, button);
}

// Used by the setup helpers, so a page that names an absent control fails Create with a text
// naming the dialog and the id.
DialogControl& COVUIPropertyPage::LocateOrThrow(int id, int* button) {
  DialogControl* control = Locate(id, button);
  if (control == nullptr) {
    throw std::logic_error("dialog " + std::to_string(m_nDialogId) + " has no control " + std::to_string(id));
  }
  return *control;
}

// Second and later buttons give null so that a group is exchanged once, through its first button
// id.
DialogControl* COVUIPropertyPage::ControlForExchange(int id) {
  int button = -1;
  DialogControl* control = Locate(id, &button);
  // Data exchange addresses a radio group by its first button only.
  if (control != nullptr && control->kind == ControlKind::RadioGroup && button != 0) return nullptr;
  return control;
}

const DialogControl* COVUIPropertyPage::FindControl(int id) const {
  int button = -1;
  return Locate(id, &button);
}

// Falls back to the index written in decimal, for example "3", when the control is absent or
// kvx::ChoiceText gives no text.
CStringW COVUIPropertyPage::ChoiceText(int id, int index) const {
  const DialogControl* control = FindControl(id);
  CStringW text;
  if (control != nullptr && kvx::ChoiceText(*control, index, &text)) return text;
  return ControlText(L"%d", index);
}

// A radio button id switches only that button; any other id switches the whole control.
void COVUIPropertyPage::EnableControl(int id, BOOL enable) {
  int button = -1;
  DialogControl& control = LocateOrThrow(id, &button);
  if (button >= 0) {
    control.buttons[static_cast<std::size_t>(button)].enabled = enable != FALSE;
  } else {
    control.enabled = enable != FALSE;
  }
}

void COVUIPropertyPage::ShowControl(int id, BOOL show) {
  int button = -1;
  DialogControl& control = LocateOrThrow(id, &button);
  if (button >= 0) {
    control.buttons[static_cast<std::size_t>(button)].visible = show != FALSE;
  } else {
    control.visible = show != FALSE;
  }
}

void COVUIPropertyPage::EnableControls(std::initializer_list<int> ids, BOOL enable) {
  for (int id : ids) EnableControl(id, enable);
}

void COVUIPropertyPage::ShowControls(std::initializer_list<int> ids, BOOL show) {
  for (int id : ids) ShowControl(id, show);
}

// Any button id of a group gives the group's selection. SetComboItems sets a list's selection to
// -1, and it stays there until an item is selected.
int COVUIPropertyPage::GetSelection(int id) const {
  int button = -1;
  const DialogControl* control = Locate(id, &button);
  if (control == nullptr || (control->kind != ControlKind::ComboBox && control->kind != ControlKind::RadioGroup)) {
    throw std::logic_error("dialog " + std::to_string(m_nDialogId) + " has no list or radio group " +
                           std::to_string(id));
  }
  return control->selection;
}

// Disables the controls whenever condition is false. For example, with condition TRUE and
// selection 2, item 2 enables them, while a selection of 1 disables them.
void COVUIPropertyPage::EnableWhenSelected(std::initializer_list<int> ids, int listId, int item, BOOL condition) {
  EnableControls(ids, condition && GetSelection(listId) == item);
}

// For a radio button id, "checked" means its group has that button's index selected; any other id
// must be a check box.
BOOL COVUIPropertyPage::IsDlgButtonChecked(int id) const {
  int button = -1;
  const DialogControl* control = Locate(id, &button);
  if (control == nullptr) {
    throw std::logic_error("dialog " + std::to_string(m_nDialogId) + " has no control " + std::to_string(id));
  }
  if (button >= 0) return control->selection == button ? TRUE : FALSE;
  if (control->kind != ControlKind::CheckBox) {
    throw std::logic_error("control " + std::to_string(id) + " is not a button");
  }
  return control->checked ? TRUE : FALSE;
}

// The bounds are stored in order, so SetSpinRange(id, 10, 0) keeps 0..10.
void COVUIPropertyPage::SetSpinRange(int id, int lower, int upper) {
  int button = -1;
  DialogControl& spin = LocateOrThrow(id, &button);
  if (spin.kind != ControlKind::Spin) throw std::logic_error("control " + std::to_string(id) + " is not a spin");
  spin.spinLower = std::min(lower, upper);
  spin.spinUpper = std::max(lower, upper);
}

// A zero step is refused because SyncSpinsToBuddy divides by it. Position p stands for the number
// offset + p * step.
void COVUIPropertyPage::SetSpinMapping(int id, double step, double offset) {
  int button = -1;
  DialogControl& spin = LocateOrThrow(id, &button);
  if (spin.kind != ControlKind::Spin || step == 0) {
    throw std::logic_error("control " + std::to_string(id) + " is not a spin or gets no step");
  }
  spin.spinStep = step;
  spin.spinOffset = offset;
}

void COVUIPropertyPage::SyncSpinsToBuddy(int editId) {
  for (DialogControl& spin : m_controls) {
    if (spin.kind != ControlKind::Spin || (editId != 0 && spin.buddy != editId)) continue;
    int button = -1;
    const DialogControl* buddy = Locate(spin.buddy, &button);
    if (buddy == nullptr) continue;
    double value = 0;
    if (!kvx::ParseEditNumber(buddy->text, &value)) continue;
    const double position = std::floor((value - spin.spinOffset) / spin.spinStep + 1e-6);
    // A NaN or infinite quotient is skipped rather than clamped and cast to int.
    if (!std::isfinite(position)) continue;
    spin.spinPosition = static_cast<int>(std::clamp(position, static_cast<double>(spin.spinLower),
                                                    static_cast<double>(spin.spinUpper)));
  }
}

// A button id sets that button's label, an edit gets its text, and a static, group box or check
// box gets its label. Other kinds throw. Neither spins nor OnControlChanged are told of the
// change.
void COVUIPropertyPage::SetControlText(int id, const CStringW& text) {
  int button = -1;
  DialogControl& control = LocateOrThrow(id, &button);
  if (button >= 0) {
    control.buttons[static_cast<std::size_t>(button)].label = text;
  } else if (control.kind == ControlKind::Edit) {
    control.text = text;
  } else if (control.kind == ControlKind::Static || control.kind == ControlKind::GroupBox ||
             control.kind == ControlKind::CheckBox) {
    control.label = text;
  } else {
    throw std::logic_error("control " + std::to_string(id) + " has no text of its own");
  }
}

// Gives the text a buddy shows for a position: offset 0, step 0.5 and position 3 give "1.5". An
// unknown spin gives the plain position.
CStringW COVUIPropertyPage::SpinText(int spinId, int position) const {
  int button = -1;
  const DialogControl* spin = Locate(spinId, &button);
  if (spin == nullptr) return ControlText(L"%d", position);
  return kvx::FormatEditNumber(spin->spinOffset + position * spin->spinStep);
}

// Replacing the items drops the item data and the selection, so the caller must select again.
void COVUIPropertyPage::SetComboItems(int id, const std::vector<CStringW>& items) {
  int button = -1;
  DialogControl& combo = LocateOrThrow(id, &button);
  if (combo.kind != ControlKind::ComboBox) throw std::logic_error("control " + std::to_string(id) + " is not a combo box");
  combo.items = items;
  combo.itemData.clear();
  combo.selection = -1;
}

// Sizes are checked first; the data is stored after the one-argument overload, because that
// overload clears it.
void COVUIPropertyPage::SetComboItems(int id, const std::vector<CStringW>& items, const std::vector<int>& itemData) {
  if (items.size() != itemData.size()) throw std::logic_error("combo box " + std::to_string(id) + ": one data per item");
  SetComboItems(id, items);
  int button = -1;
  LocateOrThrow(id, &button).itemData = itemData;
}

void COVUIPropertyPage::SelectComboItemByData(int id, int value) {
  int button = -1;
  DialogControl& combo = LocateOrThrow(id, &button);
  if (combo.kind != ControlKind::ComboBox) throw std::logic_error("control " + std::to_string(id) + " is not a combo box");
  combo.selection = kvx::ItemIndexForData(combo, value);
}

int COVUIPropertyPage::GetSelectedItemData(int id, int fallback) const {
  const DialogControl* combo = FindControl(id);
  if (combo == nullptr || combo->kind != ControlKind::ComboBox) {
    throw std::logic_error("dialog " + std::to_string(m_nDialogId) + " has no combo box " + std::to_string(id));
  }
  return kvx::SelectedItemData(*combo, fallback);
}

// The page's journal form, fixed at construction, decides how the lines are applied to journal.
void COVUIPropertyPage::CommitJournal(const kvx::ChangeJournal& lines, CStringW& journal) const {
  kvx::ApplyJournal(m_journalForm, lines, journal);
}

// Checks, in this order, that the page is created and the control exists, has the kind asked for,
// and is visible and enabled; only the first failure is reported. For a radio button id these
// tests apply to the group, and SelectRadioButton then checks the button itself.
bool COVUIPropertyPage::AcceptsInput(int id, ControlKind kind, DialogControl** found, CStringW* error) {
  if (!m_bCreated) {
    SetError(error, L"the page has no controls yet");
    return false;
  }
  int button = -1;
  DialogControl* control = Locate(id, &button);
  if (control == nullptr) {
    SetError(error, ControlText(L"there is no control %d", id));
    return false;
  }
  if (control->kind != kind) {
    CStringW text;
    text.Format(L"control %d is a %S control, not a %S control", id, kvx::ControlKindName(control->kind),
                kvx::ControlKindName(kind));
    SetError(error, text);
    return false;
  }
  if (!control->IsVisible()) {
    SetError(error, ControlText(L"control %d is hidden", id));
    return false;
  }
  if (!control->IsEnabled()) {
    SetError(error, ControlText(L"control %d is disabled", id));
    return false;
  }
  *found = control;
  return true;
}

bool COVUIPropertyPage::SetCheck(int id, bool checked, CStringW* error) {
  DialogControl* check = nullptr;
  if (!AcceptsInput(id, ControlKind::CheckBox, &check, error)) return false;
  check->checked = checked ? 1 : 0;
  OnControlChanged(id);
  return true;
}

bool COVUIPropertyPage::SelectComboItem(int id, int index, CStringW* error) {
  DialogControl* combo = nullptr;
  if (!AcceptsInput(id, ControlKind::ComboBox, &combo, error)) return false;
  // The index must lie within the items already set, so an empty list refuses every index.
  if (index < 0 || index >= static_cast<int>(combo->items.size())) {
    CStringW text;
    text.Format(L"combo box %d has no item %d", id, index);
    SetError(error, text);
    return false;
  }
  combo->selection = index;
  OnControlChanged(id);
  return true;
}

bool COVUIPropertyPage::SelectRadioButton(int buttonId, CStringW* error) {
  DialogControl* group = nullptr;
  if (!AcceptsInput(buttonId, ControlKind::RadioGroup, &group, error)) return false;
  int button = -1;
  // Finds the button's index again, since AcceptsInput returns only the group.
  Locate(buttonId, &button);
  const kvx::RadioButtonState& state = group->buttons[static_cast<std::size_t>(button)];
  // A hidden button is reported as hidden even when it is also disabled.
  if (!state.visible || !state.enabled) {
    SetError(error, ControlText(state.visible ? L"radio button %d is disabled" : L"radio button %d is hidden", buttonId));
    return false;
  }
  group->selection = button;
  OnControlChanged(buttonId);
  return true;
}

bool COVUIPropertyPage::SetEditText(int id, const CStringW& text, CStringW* error) {
  DialogControl* edit = nullptr;
  if (!AcceptsInput(id, ControlKind::Edit, &edit, error)) return false;
  edit->text = text;
  // The spin follows the typed text before the notification, so OnControlChanged already sees the
  // matching position.
  SyncSpinsToBuddy(id);
  OnControlChanged(id);
  return true;
}

// The position is clamped without an error, so 15 in a 0..10 range becomes 10. A missing buddy
// fails before the spin moves. The buddy's text is rewritten and the change is reported under the
// buddy's id, as if the user had typed the text.
bool COVUIPropertyPage::SetSpinPosition(int id, int position, CStringW* error) {
  DialogControl* spin = nullptr;
  if (!AcceptsInput(id, ControlKind::Spin, &spin, error)) return false;
  const int clamped = std::clamp(position, spin->spinLower, spin->spinUpper);
  int button = -1;
  DialogControl* buddy = Locate(spin->buddy, &button);
  if (buddy == nullptr) {
    SetError(error, ControlText(L"spin %d has no buddy", id));
    return false;
  }
  spin->spinPosition = clamped;
  buddy->text = SpinText(id, clamped);
  OnControlChanged(buddy->id);
  return true;
}
