/*
 * Binds dialog controls to pairs of integers or doubles: a working value the dialog edits and the
 * object field it came from. Each registering call copies the field into the value and keeps
 * pointers to both, so both must outlive the bindings. Exchange moves working values to and from
 * visible controls. Journal then writes a line for each binding whose value differs from its
 * field. CopyToObject writes back only those, so Journal must run before CopyToObject, while the
 * fields still hold their old values.
 */
#include <kvxspooldata/pages/SettingBindings.h>

#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/PageMessages.h>

#include <algorithm>
#include <cmath>

namespace kvx {
namespace {

const DialogControl* Find(const std::vector<DialogControl>& controls, int id) {
  for (const DialogControl& control : controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// A binding whose control is absent or hidden is skipped by Exchange, so its working value stays
// as it was.
bool Visible(CDataExchange* pDX, int id) {
  const DialogControl* control = pDX->m_pDlgWnd->FindControl(id);
  return control != nullptr && control->IsVisible();
}

// Treats two NaNs as equal, so a NaN field left untouched does not count as changed.
bool SameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

CStringW Number(int value) {
  CStringW text;
  text.Format(L"%d", value);
  return text;
}

int IndexOf(const std::vector<int>& itemData, int value) {
  const auto it = std::find(itemData.begin(), itemData.end(), value);
  return it == itemData.end() ? -1 : static_cast<int>(it - itemData.begin());
}

}  // namespace

void SettingBindings::Combo(int id, int& value, int& field) {
  value = field;
  m_bindings.push_back({.kind = Kind::Combo, .id = id, .intValue = &value, .intField = &field});
}

// itemData lists each item's stored value by position, so the combo index and the stored value can
// differ: with itemData {10, 20, 30} a stored 20 selects index 1.
void SettingBindings::Combo(int id, int& value, int& field, std::vector<int> itemData) {
  value = field;
  m_bindings.push_back(
      {.kind = Kind::Combo, .id = id, .intValue = &value, .intField = &field, .itemData = std::move(itemData)});
}

void SettingBindings::Radio(int id, int& value, int& field) {
  value = field;
  m_bindings.push_back({.kind = Kind::Radio, .id = id, .intValue = &value, .intField = &field});
}

void SettingBindings::Check(int id, int& value, int& field) {
  // Any nonzero field shows as checked. Changed compares only zero against nonzero, so a stored 2
  // with the box left checked stays 2.
  value = field != 0 ? 1 : 0;
  m_bindings.push_back({.kind = Kind::Check, .id = id, .intValue = &value, .intField = &field});
}

void SettingBindings::Edit(int id, int& value, int& field, int minimum, int maximum) {
  value = field;
  m_bindings.push_back({.kind = Kind::IntEdit,
                        .id = id,
                        .intValue = &value,
                        .intField = &field,
                        .minimum = static_cast<double>(minimum),
                        .maximum = static_cast<double>(maximum)});
}

void SettingBindings::Edit(int id, double& value, double& field, double minimum, double maximum) {
  ScaledEdit(id, value, field, 1, minimum, maximum);
}

// The edit shows field / scale and saves value * scale. With scale 1000, a field of 2500 shows
// 2.5.
void SettingBindings::ScaledEdit(int id, double& value, double& field, double scale, double minimum, double maximum) {
  value = field / scale;
  m_bindings.push_back({.kind = Kind::DoubleEdit,
                        .id = id,
                        .doubleValue = &value,
                        .doubleField = &field,
                        .scale = scale,
                        .minimum = minimum,
                        .maximum = maximum});
}

// A negative field means off. Field -1 gives on 0 and value 0; checking the box and typing 5 makes
// IntResult return 5.
void SettingBindings::OptionalEdit(int checkId, int& on, int editId, int& value, int& field, int minimum,
                                   int maximum) {
  on = field >= 0 ? 1 : 0;
  value = field >= 0 ? field : 0;
  m_bindings.push_back({.kind = Kind::Optional,
                        .id = checkId,
                        .intValue = &value,
                        .intField = &field,
                        .minimum = static_cast<double>(minimum),
                        .maximum = static_cast<double>(maximum),
                        .editId = editId,
                        .onValue = &on});
}

void SettingBindings::Exchange(CDataExchange* pDX) const {
  for (const Binding& b : m_bindings) {
    if (!Visible(pDX, b.id)) continue;
    switch (b.kind) {
      case Kind::Combo: {
        // A list with nothing selected (a stored value it has no item for)
        // keeps the value.
        int index = b.itemData.empty() ? *b.intValue : IndexOf(b.itemData, *b.intValue);
        DDX_CBIndex(pDX, b.id, index);
        if (pDX->m_mode == CDataExchange::Mode::Save && index >= 0) {
          if (b.itemData.empty()) {
            *b.intValue = index;
          } else if (index < static_cast<int>(b.itemData.size())) {
            *b.intValue = b.itemData[static_cast<std::size_t>(index)];
          }
        }
        break;
      }
      case Kind::Radio: {
        int index = *b.intValue;
        DDX_Radio(pDX, b.id, index);
        // A negative index, meaning no button selected, keeps the stored value.
        if (pDX->m_mode == CDataExchange::Mode::Save && index >= 0) *b.intValue = index;
        break;
      }
      case Kind::Check:
        DDX_Check(pDX, b.id, *b.intValue);
        break;
      case Kind::IntEdit:
        DDX_Text(pDX, b.id, *b.intValue);
        DDV_MinMaxInt(pDX, *b.intValue, static_cast<int>(b.minimum), static_cast<int>(b.maximum));
        break;
      case Kind::DoubleEdit: {
        // The edit shows a number to 15 digits; a text the user left as it
        // was shown keeps the value's exact bits.
        const double shown = *b.doubleValue;
        DDX_Text(pDX, b.id, *b.doubleValue);
        DDV_MinMaxDouble(pDX, *b.doubleValue, b.minimum, b.maximum);
        if (pDX->m_mode == CDataExchange::Mode::Save) {
          // FindControl cannot return null here, because Visible found the same control at the top
          // of the loop.
          CStringW text = pDX->m_pDlgWnd->FindControl(b.id)->text;
          text.Trim();
          if (text == FormatEditNumber(shown)) *b.doubleValue = shown;
        }
        break;
      }
      case Kind::Optional:
        DDX_Check(pDX, b.id, *b.onValue);
        // The check box and the edit are tested for visibility separately, so a hidden edit keeps
        // its value while the box is still exchanged.
        if (Visible(pDX, b.editId)) {
          DDX_Text(pDX, b.editId, *b.intValue);
          DDV_MinMaxInt(pDX, *b.intValue, static_cast<int>(b.minimum), static_cast<int>(b.maximum));
        }
        break;
    }
  }
}

int SettingBindings::IntResult(const Binding& b) {
  // An unchecked optional binding yields -1, the stored meaning of off.
  if (b.kind == Kind::Optional) return *b.onValue ? *b.intValue : -1;
  if (b.kind == Kind::Check) return *b.intValue != 0 ? 1 : 0;
  return *b.intValue;
}

bool SettingBindings::Changed(const Binding& b) {
  switch (b.kind) {
    case Kind::DoubleEdit:
      // The field is divided by scale so it is compared in the units the edit showed.
      return !SameNumber(*b.doubleValue, *b.doubleField / b.scale);
    case Kind::Check:
      return (*b.intValue != 0) != (*b.intField != 0);
    default:
      return IntResult(b) != *b.intField;
  }
}

CStringW SettingBindings::ItemText(const std::vector<DialogControl>& texts, const std::vector<DialogControl>& live,
                                   int id, int index) {
  // Tries the fallback-language controls first, then the live ones. If neither has a text for
  // index, the number itself is used.
  for (const std::vector<DialogControl>* controls : {&texts, &live}) {
    const DialogControl* control = Find(*controls, id);
    CStringW text;
    if (control != nullptr && ChoiceText(*control, index, &text)) return text;
  }
  return Number(index);
}

void SettingBindings::AddLine(ChangeJournal& lines, const std::vector<DialogControl>& texts,
                              const std::vector<DialogControl>& live, int id, const CStringW& value) {
  const DialogControl* control = Find(texts, id);
  // The label is taken from the fallback-language controls when the control is found there,
  // otherwise from the live controls. If neither has it, the control id is used as the label.
  const std::vector<DialogControl>& source = control != nullptr ? texts : live;
  if (control == nullptr) control = Find(live, id);
  CStringW label = control != nullptr ? ControlLabel(source, *control) : Number(id);
  label.Trim();
  lines.Append(label + L" " + value + L"\n");
}

void SettingBindings::Journal(ChangeJournal& lines, const COVUIPropertyPage& page) const {
  const std::vector<DialogControl>& live = page.Controls();
  std::vector<DialogControl> english;
  DialogResource resource;
  CStringW error;
  // If the fallback-language resource cannot be loaded, or yields no controls, texts falls back to
  // the live controls.
  if (LoadDialogResource(static_cast<int>(page.GetDialogId()), kFallbackLanguage, &resource, &error)) {
    english = MakeControls(resource);
  }
  const std::vector<DialogControl>& texts = english.empty() ? live : english;

  for (const Binding& b : m_bindings) {
    if (!Changed(b)) continue;
    switch (b.kind) {
      case Kind::Combo:
        if (b.itemData.empty()) {
          AddLine(lines, texts, live, b.id, ItemText(texts, live, b.id, *b.intValue));
        } else {
          const int index = IndexOf(b.itemData, *b.intValue);
          // A stored value missing from itemData is journaled as the raw number.
          AddLine(lines, texts, live, b.id, index >= 0 ? ItemText(texts, live, b.id, index) : Number(*b.intValue));
        }
        break;
      case Kind::Radio:
        AddLine(lines, texts, live, b.id, ItemText(texts, live, b.id, *b.intValue));
        break;
      case Kind::Check:
        AddLine(lines, texts, live, b.id, OnOff(*b.intValue));
        break;
      case Kind::IntEdit:
        AddLine(lines, texts, live, b.id, Number(*b.intValue));
        break;
      case Kind::DoubleEdit:
        AddLine(lines, texts, live, b.id, FormatEditNumber(*b.doubleValue));
        break;
      case Kind::Optional:
        // The on/off line appears only when the on state differs from the field's. The value line
        // appears whenever the option is on. For example, field 5 changed to 7 with the box kept
        // checked gives only the value line.
        if ((*b.onValue != 0) != (*b.intField >= 0)) AddLine(lines, texts, live, b.id, OnOff(*b.onValue));
        if (*b.onValue) AddLine(lines, texts, live, b.editId, Number(*b.intValue));
        break;
    }
  }
}

bool SettingBindings::EditRange(int editId, double* minimum, double* maximum) const {
  for (const Binding& b : m_bindings) {
    const bool isEdit = b.kind == Kind::IntEdit || b.kind == Kind::DoubleEdit;
    // An optional binding is matched by its edit id, not by its check box id. The first matching
    // binding wins.
    if ((isEdit && b.id == editId) || (b.kind == Kind::Optional && b.editId == editId)) {
      *minimum = b.minimum;
      *maximum = b.maximum;
      return true;
    }
  }
  return false;
}

void SettingBindings::CopyToObject() const {
  for (const Binding& b : m_bindings) {
    // Unchanged bindings are not written, so their fields keep their exact stored values. A double
    // field is not round-tripped through the scale.
    if (!Changed(b)) continue;
    if (b.kind == Kind::DoubleEdit) {
      *b.doubleField = *b.doubleValue * b.scale;
    } else {
      *b.intField = IntResult(b);
    }
  }
}

}  // namespace kvx
