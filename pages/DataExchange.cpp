/*
 * Runs dialog data exchange for settings pages over the DialogControl model. A CDataExchange pass
 * has one mode. Describe records each control's binding and range, Load writes members into
 * controls, Validate parses and range-checks edits without touching members, and Save writes
 * parsed values back. Each DDX_ call finds its control through PrepareCtrl, which remembers its
 * id; edits also keep the parsed number, so the DDV_ call that follows checks that same control. A
 * refused value throws DataExchangeRefusal with that control's id.
 */
#include <kvxspooldata/pages/DataExchange.h>

#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/PageMessages.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

using kvx::ControlBinding;
using kvx::ControlKind;
using kvx::DialogControl;

namespace {

// The text without surrounding blanks, as UTF-8 (numbers are ASCII).
std::string TrimmedAscii(const CStringW& text) {
  CStringW trimmed = text;
  trimmed.Trim();
  return kvx::WideToUtf8(trimmed.view());
}

// Accepts surrounding blanks and one leading '+', which from_chars alone rejects. "++5" and "5x"
// fail. Parsing into long long lets "3000000000" be read and then rejected by the int range test.
bool ParseInt(const CStringW& text, long long* value) {
  std::string digits = TrimmedAscii(text);
  if (!digits.empty() && digits.front() == '+') digits.erase(0, 1);
  if (digits.empty() || digits.front() == '+') return false;
  const char* end = digits.data() + digits.size();
  auto result = std::from_chars(digits.data(), end, *value);
  return result.ec == std::errc() && result.ptr == end && *value >= INT_MIN && *value <= INT_MAX;
}

// Whether the user can change the control now. A disabled or hidden edit
// keeps its member as stored: it is neither read nor range-checked, so a
// value that is switched off never blocks OK.
bool TakesInput(const DialogControl& edit) { return edit.IsEnabled() && edit.IsVisible(); }

CStringW FormatInt(int value) {
  CStringW text;
  text.Format(L"%d", value);
  return text;
}

}  // namespace

// The double counterpart of ParseInt, accepting fixed or exponent form. An out-of-range text such
// as "1e400" fails through from_chars' error code. isfinite rejects "inf" and "nan", which
// from_chars accepts.
bool kvx::ParseEditNumber(const CStringW& text, double* value) {
  std::string number = TrimmedAscii(text);
  if (!number.empty() && number.front() == '+') number.erase(0, 1);
  if (number.empty() || number.front() == '+') return false;
  const char* end = number.data() + number.size();
  auto result = std::from_chars(number.data(), end, *value, std::chars_format::general);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(*value);
}

CDataExchange::CDataExchange(COVUIPropertyPage* page, Mode mode)
    : m_mode(mode), m_bSaveAndValidate(mode == Mode::Validate || mode == Mode::Save), m_pDlgWnd(page) {}

// A missing control, or one of another kind, is an error in the page code, so it throws
// logic_error rather than a refusal shown to the user.
DialogControl& CDataExchange::PrepareCtrl(int id, ControlKind kind) {
  DialogControl* control = m_pDlgWnd->ControlForExchange(id);
  if (control == nullptr || control->kind != kind) {
    throw std::logic_error("dialog " + std::to_string(m_pDlgWnd->GetDialogId()) + " has no " +
                           kvx::ControlKindName(kind) + " control " + std::to_string(id));
  }
  // Kept so that Fail and the DDV_ checks refer to the control of the most recent DDX_ call.
  m_idLastControl = id;
  return *control;
}

void CDataExchange::Fail(const CStringW& message) { throw kvx::DataExchangeRefusal{m_idLastControl, message}; }

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
  DialogControl& combo = pDX->PrepareCtrl(id, ControlKind::ComboBox);
  switch (pDX->m_mode) {
    case CDataExchange::Mode::Describe:
      combo.binding = ControlBinding::Index;
      break;
    // An index outside the items shows no selection. A later Save then writes -1.
    case CDataExchange::Mode::Load:
      // Like a combo box asked to select an item it does not have: nothing
      // is selected.
      combo.selection = index >= 0 && index < static_cast<int>(combo.items.size()) ? index : -1;
      break;
    case CDataExchange::Mode::Validate:
      break;
    case CDataExchange::Mode::Save:
      index = combo.selection;
      break;
  }
}

void DDX_CBItemData(CDataExchange* pDX, int id, int& value) {
  DialogControl& combo = pDX->PrepareCtrl(id, ControlKind::ComboBox);
  switch (pDX->m_mode) {
    case CDataExchange::Mode::Describe:
      combo.binding = ControlBinding::ItemData;
      break;
    // Selects the item whose data equals value. If none matches, the first item is selected, or
    // nothing when the combo is empty.
    case CDataExchange::Mode::Load:
      combo.selection = kvx::ItemIndexForData(combo, value);
      break;
    case CDataExchange::Mode::Validate:
      break;
    // When nothing valid is selected, value keeps its current content.
    case CDataExchange::Mode::Save:
      value = kvx::SelectedItemData(combo, value);
      break;
  }
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
  DialogControl& group = pDX->PrepareCtrl(id, ControlKind::RadioGroup);
  switch (pDX->m_mode) {
    case CDataExchange::Mode::Describe:
      group.binding = ControlBinding::Radio;
      break;
    // Same rule as the combo index: an index beyond the buttons selects none.
    case CDataExchange::Mode::Load:
      group.selection = value >= 0 && value < static_cast<int>(group.buttons.size()) ? value : -1;
      break;
    case CDataExchange::Mode::Validate:
      break;
    case CDataExchange::Mode::Save:
      value = group.selection;
      break;
  }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  DialogControl& check = pDX->PrepareCtrl(id, ControlKind::CheckBox);
  switch (pDX->m_mode) {
    case CDataExchange::Mode::Describe:
      check.binding = ControlBinding::Check;
      break;
    case CDataExchange::Mode::Load:
      // Any nonzero member shows as checked.
      check.checked = value != 0 ? 1 : 0;
      break;
    case CDataExchange::Mode::Validate:
      break;
    case CDataExchange::Mode::Save:
      value = check.checked;
      break;
  }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
  DialogControl& edit = pDX->PrepareCtrl(id, ControlKind::Edit);
  long long parsed = 0;
  switch (pDX->m_mode) {
    case CDataExchange::Mode::Describe:
      edit.binding = ControlBinding::Int;
      break;
    case CDataExchange::Mode::Load:
      edit.text = FormatInt(value);
      break;
    case CDataExchange::Mode::Validate:
    case CDataExchange::Mode::Save:
      // A skipped edit leaves m_nLastInt from an earlier call, but the DDV_ checks skip the same
      // control, so the stale value is never tested.
      if (!TakesInput(edit)) break;
      if (!ParseInt(edit.text, &parsed)) pDX->Fail(kvx::IntegerExpectedMessage(pDX->m_pDlgWnd->GetLanguage()));
      // Kept for the DDV_MinMaxInt that follows this call.
      pDX->m_nLastInt = parsed;
      // ParseInt already limited the value to int, so this cast is exact.
      if (pDX->m_mode == CDataExchange::Mode::Save) value = static_cast<int>(parsed);
      break;
  }
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
  DialogControl& edit = pDX->PrepareCtrl(id, ControlKind::Edit);
  double parsed = 0;
  switch (pDX->m_mode) {
    case CDataExchange::Mode::Describe:
      edit.binding = ControlBinding::Double;
      break;
    case CDataExchange::Mode::Load:
      edit.text = kvx::FormatEditNumber(value);
      break;
    case CDataExchange::Mode::Validate:
    case CDataExchange::Mode::Save:
      if (!TakesInput(edit)) break;
      if (!kvx::ParseEditNumber(edit.text, &parsed)) pDX->Fail(kvx::NumberExpectedMessage(pDX->m_pDlgWnd->GetLanguage()));
      pDX->m_dLastDouble = parsed;
      if (pDX->m_mode == CDataExchange::Mode::Save) value = parsed;
      break;
  }
}

void DDX_Text(CDataExchange* pDX, int id, CStringW& value) {
  DialogControl& edit = pDX->PrepareCtrl(id, ControlKind::Edit);
  switch (pDX->m_mode) {
    case CDataExchange::Mode::Describe:
      edit.binding = ControlBinding::Text;
      break;
    case CDataExchange::Mode::Load:
      edit.text = value;
      break;
    // Any text is acceptable, so nothing is checked.
    case CDataExchange::Mode::Validate:
      break;
    case CDataExchange::Mode::Save:
      if (TakesInput(edit)) value = edit.text;
      break;
  }
}

// The value argument is ignored. The check uses m_nLastInt and the last control, so this must
// directly follow the DDX_Text of that edit. If the previous control is not an edit, PrepareCtrl
// throws. Example: range 1 to 99 and text "150" parses to 150, which is above 99, so Fail reports
// the range. Save does not repeat this check.
void DDV_MinMaxInt(CDataExchange* pDX, int /*value*/, int minVal, int maxVal) {
  DialogControl& edit = pDX->PrepareCtrl(pDX->m_idLastControl, ControlKind::Edit);
  if (pDX->m_mode == CDataExchange::Mode::Describe) {
    edit.hasRange = true;
    edit.minimum = minVal;
    edit.maximum = maxVal;
  } else if (pDX->m_mode == CDataExchange::Mode::Validate && TakesInput(edit)) {
    if (pDX->m_nLastInt < minVal || pDX->m_nLastInt > maxVal) {
      pDX->Fail(kvx::IntegerRangeMessage(pDX->m_pDlgWnd->GetLanguage(), minVal, maxVal));
    }
  }
}

// Same order rule as DDV_MinMaxInt, using m_dLastDouble from the preceding double DDX_Text.
void DDV_MinMaxDouble(CDataExchange* pDX, double const& /*value*/, double minVal, double maxVal) {
  DialogControl& edit = pDX->PrepareCtrl(pDX->m_idLastControl, ControlKind::Edit);
  if (pDX->m_mode == CDataExchange::Mode::Describe) {
    edit.hasRange = true;
    edit.minimum = minVal;
    edit.maximum = maxVal;
  } else if (pDX->m_mode == CDataExchange::Mode::Validate && TakesInput(edit)) {
    if (pDX->m_dLastDouble < minVal || pDX->m_dLastDouble > maxVal) {
      pDX->Fail(kvx::NumberRangeMessage(pDX->m_pDlgWnd->GetLanguage(), minVal, maxVal));
    }
  }
}
