/*
 * Drives an object's property pages without windows. Open creates and initialises each page the
 * CStrOb reports; ownership stays in m_owned while m_pages lists the pages being driven. Describe
 * reports a page's controls. SetValue changes one of them, chosen either by page and id or by a
 * label or id searched across all pages, and ends in the page's own input methods. PressOK
 * validates every page and commits only when all accept, PressCancel cancels, and either one
 * closes the driver. RunModalDialog swaps a dialog in as the only page, runs the session callback
 * against it and then restores the pages.
 */
#include <kvxspooldata/pages/PageDriver.h>

#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include <algorithm>
#include <string>

namespace kvx {
namespace {

void SetError(CStringW* error, const CStringW& text) {
  if (error != nullptr) *error = text;
}

// A label or value as compared: no mnemonics, no blanks around it, no
// trailing colon, lower case in every script. The Turkish dotted and dotless
// i count as i, so that "ISITICI", "Isıtıcı" and "ısıtıcı" name the same
// label whatever the keyboard.
CStringW Normalise(const CStringW& text) {
  CStringW plain = StripMnemonic(text);
  plain.Trim();
  // Drops a single trailing colon and trims again, so "&Name :" compares as "name".
  if (!plain.IsEmpty() && plain[plain.GetLength() - 1] == L':') plain = plain.Left(plain.GetLength() - 1);
  plain.Trim();
  plain.MakeLower();
  for (wchar_t& ch : plain.str()) {
    if (ch == L'\x0130' || ch == L'\x0131') ch = L'i';
  }
  return plain;
}

// 1 for an "on" word, 0 for an "off" word, -1 for anything else.
int CheckWord(const CStringW& value) {
  // Compared after normalising, so " ON: " and "Yes" both count as on.
  const CStringW word = Normalise(value);
  for (const wchar_t* on : {L"on", L"1", L"true", L"yes", L"checked"}) {
    if (word == on) return 1;
  }
  for (const wchar_t* off : {L"off", L"0", L"false", L"no", L"unchecked"}) {
    if (word == off) return 0;
  }
  return -1;
}

// An on/off word that cannot be a number (used to pick the check box where
// a check box and a field share a label).
bool IsCheckOnlyWord(const CStringW& value) {
  const CStringW word = Normalise(value);
  // Excludes "1" and "0", because those could just as well be values for a number field.
  return CheckWord(value) >= 0 && word != L"1" && word != L"0";
}

// Accepts only decimal digits, at most nine of them, so the result always fits an int. A sign, ""
// or "12a" fails.
bool ParseIndex(const CStringW& text, int* index) {
  CStringW trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty() || trimmed.GetLength() > 9) return false;
  for (wchar_t ch : trimmed.str()) {
    if (ch < L'0' || ch > L'9') return false;
  }
  *index = static_cast<int>(std::stol(trimmed.str()));
  return true;
}

// Allows one leading sign before the digits, so "-5" gives -5, while "+" alone or "--5" fails.
bool ParseSigned(const CStringW& text, int* value) {
  CStringW trimmed = text;
  trimmed.Trim();
  bool negative = false;
  if (!trimmed.IsEmpty() && (trimmed[0] == L'-' || trimmed[0] == L'+')) {
    negative = trimmed[0] == L'-';
    trimmed = trimmed.Mid(1);
  }
  int magnitude = 0;
  if (!ParseIndex(trimmed, &magnitude)) return false;
  *value = negative ? -magnitude : magnitude;
  return true;
}

// The position of the entry whose text matches value, else value read as an
// index within count; -1 when neither.
template <class TextOf>
int ChooseEntry(const CStringW& value, int count, TextOf textOf) {
  // Text wins over position: in a list whose items are "1" and "0", the value "0" picks position 1
  // by its text, not index 0.
  const CStringW wanted = Normalise(value);
  for (int i = 0; i < count; ++i) {
    if (Normalise(textOf(i)) == wanted) return i;
  }
  int index = -1;
  // No negative index reaches here, since ParseIndex rejects signs.
  if (ParseIndex(value, &index) && index < count) return index;
  return -1;
}

// Names edits by their binding so a caller can tell what an edit expects; other kinds use
// ControlKindName.
CStringW KindNameOf(const DialogControl& control) {
  if (control.kind == ControlKind::Edit) {
    switch (control.binding) {
      case ControlBinding::Int:
        return L"int edit";
      case ControlBinding::Double:
        return L"double edit";
      case ControlBinding::Text:
        return L"text edit";
      default:
        return L"edit";
    }
  }
  return CStringW(ControlKindName(control.kind));
}

// Gives the value in the form SetValue takes back: on/off for a check box, the selected label
// without its mnemonic, the selected item, or the edit's text. It is empty when nothing is
// selected and for other kinds.
CStringW ValueOf(const DialogControl& control) {
  switch (control.kind) {
    case ControlKind::CheckBox:
      return control.checked ? L"on" : L"off";
    case ControlKind::RadioGroup:
      if (control.selection >= 0 && control.selection < static_cast<int>(control.buttons.size())) {
        return StripMnemonic(control.buttons[static_cast<std::size_t>(control.selection)].label);
      }
      return CStringW();
    case ControlKind::ComboBox:
      if (control.selection >= 0 && control.selection < static_cast<int>(control.items.size())) {
        return control.items[static_cast<std::size_t>(control.selection)];
      }
      return CStringW();
    case ControlKind::Edit:
      return control.text;
    default:
      return CStringW();
  }
}

// Kinds a label search may pick, so that a static text or a spin sharing a field's label is never
// chosen by label.
bool Settable(ControlKind kind) {
  return kind != ControlKind::Static && kind != ControlKind::GroupBox && kind != ControlKind::Spin;
}

}  // namespace

// Uses "in" as the unit when none is given.
std::unique_ptr<PageDriver> PageDriver::Open(CStrOb& object, const CStringW& language, CStringW* error) {
  return Open(object, language, L"in", error);
}

std::unique_ptr<PageDriver> PageDriver::Open(CStrOb& object, const CStringW& language, const CStringW& unit,
                                             CStringW* error) {
  std::unique_ptr<PageDriver> driver(new PageDriver);
  driver->m_strLanguage = language;
  driver->m_strUnit = unit;
  const int count = object.GetNumPropertyPage();
  for (int i = 0; i < count; ++i) {
    // Owned from the start, so an early return frees it. Any failure returns null, and pages made
    // earlier are destroyed with the driver.
    std::unique_ptr<COVUIPropertyPage> page(object.CreatePropertyPage(i));
    if (!page) {
      CStringW text;
      text.Format(L"page %d of %S cannot be created", i, object.GetRuntimeClass()->m_lpszClassName);
      SetError(error, text);
      return nullptr;
    }
    CStringW createError;
    // The unit is set before Create, so the page has it when Create first loads its data.
    page->SetUserUnit(unit);
    if (!page->Create(language, &createError)) {
      CStringW text;
      text.Format(L"page %d of %S: %s", i, object.GetRuntimeClass()->m_lpszClassName, createError.GetString());
      SetError(error, text);
      return nullptr;
    }
    // m_pages holds plain pointers because RunModalDialog swaps the list; m_owned keeps the pages
    // alive.
    driver->m_pages.push_back(page.get());
    driver->m_owned.push_back(std::move(page));
  }
  return driver;
}

PageDriver::~PageDriver() = default;

// at() throws std::out_of_range for a bad index. During a modal session index 0 is the dialog,
// because m_pages is read as it stands.
PageInfo PageDriver::Describe(int index) const {
  const COVUIPropertyPage& page = *m_pages.at(static_cast<std::size_t>(index));
  PageInfo info;
  info.index = index;
  info.dialogId = page.GetDialogId();
  info.caption = page.GetCaption();
  for (const DialogControl& control : page.Controls()) {
    PageControlInfo row;
    row.id = control.id;
    row.kind = control.kind;
    row.binding = control.binding;
    row.kindName = KindNameOf(control);
    row.label = ControlLabel(page.Controls(), control);
    row.value = ValueOf(control);
    row.enabled = control.IsEnabled();
    row.visible = control.IsVisible();
    row.buttons = control.buttons;
    // Mnemonics are stripped only in the copy handed out; the page's labels keep them.
    for (auto& button : row.buttons) button.label = StripMnemonic(button.label);
    // A group's button labels serve as its items, so row.items lists the choices of both groups
    // and lists.
    if (control.kind == ControlKind::RadioGroup) {
      for (const auto& button : row.buttons) row.items.push_back(button.label);
    } else {
      row.items = control.items;
      row.itemData = control.itemData;
    }
    row.hasRange = control.hasRange;
    row.minimum = control.minimum;
    row.maximum = control.maximum;
    row.buddy = control.buddy;
    if (control.kind == ControlKind::Spin) {
      row.spinLower = control.spinLower;
      row.spinUpper = control.spinUpper;
    }
    info.controls.push_back(std::move(row));
  }
  return info;
}

// Refuses a closed driver, a bad page index and an unknown id, then turns the text into the
// control's kind of input; visibility, enabled state and range are checked by the page's input
// methods. A radio button id finds its group, and value still picks the button.
bool PageDriver::SetValue(int pageIndex, int controlId, const CStringW& value, CStringW* error) {
  if (m_bClosed) {
    SetError(error, L"the pages are closed");
    return false;
  }
  if (pageIndex < 0 || pageIndex >= PageCount()) {
    SetError(error, L"there is no such page");
    return false;
  }
  COVUIPropertyPage& page = Page(pageIndex);
  const DialogControl* control = page.FindControl(controlId);
  if (control == nullptr) {
    CStringW text;
    text.Format(L"there is no control %d", controlId);
    SetError(error, text);
    return false;
  }
  CStringW text;
  switch (control->kind) {
    case ControlKind::CheckBox: {
      const int on = CheckWord(value);
      if (on < 0) {
        SetError(error, L"a check box takes on or off, not \"" + value + L"\"");
        return false;
      }
      return page.SetCheck(control->id, on == 1, error);
    }
    case ControlKind::RadioGroup: {
      const int button = ChooseEntry(value, static_cast<int>(control->buttons.size()),
                                     [&](int i) { return control->buttons[static_cast<std::size_t>(i)].label; });
      if (button < 0) {
        SetError(error, L"the radio group has no button \"" + value + L"\"");
        return false;
      }
      return page.SelectRadioButton(control->buttons[static_cast<std::size_t>(button)].id, error);
    }
    case ControlKind::ComboBox: {
      const int item = ChooseEntry(value, static_cast<int>(control->items.size()),
                                   [&](int i) { return control->items[static_cast<std::size_t>(i)]; });
      if (item < 0) {
        SetError(error, L"the list has no item \"" + value + L"\"");
        return false;
      }
      return page.SelectComboItem(control->id, item, error);
    }
    case ControlKind::Edit:
      return page.SetEditText(control->id, value, error);
    case ControlKind::Spin: {
      int position = 0;
      // A spin takes its position, not the buddy's number: with step 0.5, "4" shows 2 in the
      // buddy.
      if (!ParseSigned(value, &position)) {
        SetError(error, L"a spin takes a whole number, not \"" + value + L"\"");
        return false;
      }
      return page.SetSpinPosition(control->id, position, error);
    }
    case ControlKind::Static:
    case ControlKind::GroupBox:
      text.Format(L"control %d is a text and cannot be set", controlId);
      SetError(error, text);
      return false;
  }
  return false;
}

// An all-digit labelOrId is taken only as an id; a radio button id adds its group, and equal ids
// on several pages leave several candidates. Any other text is matched against the normalised
// labels of settable controls on every page. The tie-breaks below apply to labels only, and each
// filter is kept only when it leaves a candidate.
bool PageDriver::SetValue(const CStringW& labelOrId, const CStringW& value, CStringW* error) {
  struct Candidate {
    int page;
    int id;
    ControlKind kind;
  };
  std::vector<Candidate> candidates;
  int id = 0;
  const bool byId = ParseIndex(labelOrId, &id);
  const CStringW wanted = Normalise(labelOrId);
  for (int p = 0; p < PageCount(); ++p) {
    const std::vector<DialogControl>& controls = m_pages[static_cast<std::size_t>(p)]->Controls();
    for (const DialogControl& control : controls) {
      if (byId) {
        const bool isButton = std::any_of(control.buttons.begin(), control.buttons.end(),
                                          [&](const RadioButtonState& b) { return b.id == id; });
        if (control.id == id || isButton) candidates.push_back({p, control.id, control.kind});
      } else if (Settable(control.kind) && Normalise(ControlLabel(controls, control)) == wanted) {
        candidates.push_back({p, control.id, control.kind});
      }
    }
  }
  if (candidates.size() > 1 && !byId) {
    // A check box and the field it switches: on/off words go to the box.
    const bool toCheck = IsCheckOnlyWord(value);
    std::vector<Candidate> chosen;
    for (const Candidate& c : candidates) {
      if ((c.kind == ControlKind::CheckBox) == toCheck) chosen.push_back(c);
    }
    if (!chosen.empty()) candidates = std::move(chosen);
  }
  if (candidates.size() > 1 && !byId) {
    // A mode list and the field it enables: an item's text goes to the
    // list, any other value to the field.
    const auto isItem = [&](const Candidate& c) {
      // A list counts only when the value matches one of its items by text, so a value such as "2"
      // that is only an index goes to the non-list controls.
      const DialogControl* combo = m_pages[static_cast<std::size_t>(c.page)]->FindControl(c.id);
      return c.kind == ControlKind::ComboBox &&
             std::any_of(combo->items.begin(), combo->items.end(),
                         [&](const CStringW& item) { return Normalise(item) == Normalise(value); });
    };
    const bool toList = std::any_of(candidates.begin(), candidates.end(), isItem);
    std::vector<Candidate> chosen;
    for (const Candidate& c : candidates) {
      if (toList ? isItem(c) : c.kind != ControlKind::ComboBox) chosen.push_back(c);
    }
    if (!chosen.empty()) candidates = std::move(chosen);
  }
  if (candidates.empty()) {
    SetError(error, L"no control is called \"" + labelOrId + L"\"");
    return false;
  }
  if (candidates.size() > 1) {
    CStringW text = L"\"" + labelOrId + L"\" names several controls:";
    for (const Candidate& c : candidates) text.AppendFormat(L" %d", c.id);
    SetError(error, text);
    return false;
  }
  // Hands the single candidate to the id-based overload, which does the conversion and the checks.
  return SetValue(candidates.front().page, candidates.front().id, value, error);
}

// Calls OnKillActive on each page in order. The first refusal returns that page with the refusal's
// control and message, and no page gets OnOK and the driver stays open. When every page accepts,
// each gets OnOK and the driver closes with the acceptance recorded for RunModalDialog.
PressOkResult PageDriver::PressOK() {
  PressOkResult result;
  if (m_bClosed) {
    result.message = L"the pages are closed";
    return result;
  }
  for (int p = 0; p < PageCount(); ++p) {
    COVUIPropertyPage& page = Page(p);
    if (!page.OnKillActive()) {
      result.page = p;
      result.controlId = page.LastRefusal().controlId;
      result.message = page.LastRefusal().message;
      return result;
    }
  }
  for (COVUIPropertyPage* page : m_pages) page->OnOK();
  m_bClosed = true;
  m_bLastOkAccepted = true;
  result.accepted = true;
  return result;
}

// Does nothing once closed; otherwise each page gets OnCancel without validation, and the driver
// closes.
void PageDriver::PressCancel() {
  if (m_bClosed) return;
  for (COVUIPropertyPage* page : m_pages) page->OnCancel();
  m_bClosed = true;
}

// Counts every call, refused ones included, and clears the error, so m_strModalError describes
// only this call. A nested dialog is refused, and a failed Create returns -1 with its error kept.
int PageDriver::RunModalDialog(COVUIDialog& dialog) {
  ++m_nModalDialogsRun;
  m_strModalError.Empty();
  dialog.SetUserUnit(m_strUnit);
  if (m_bInModal) {
    m_strModalError = L"a modal dialog is running already";
    return -1;
  }
  if (!dialog.Create(m_strLanguage, &m_strModalError)) return -1;

  // The object's pages wait behind the dialog, and come back as they were
  // however the session ends.
  struct ModalScope {
    PageDriver& driver;
    std::vector<COVUIPropertyPage*> pages;
    bool closed;
    // Runs on every way out, a throwing session included, restoring the saved list and closed flag
    // and leaving modal mode.
    ~ModalScope() {
      driver.m_pages = std::move(pages);
      driver.m_bClosed = closed;
      driver.m_bInModal = false;
    }
  } scope{*this, m_pages, m_bClosed};
  m_pages = {&dialog};
  m_bClosed = false;
  // Reset so that only an OK pressed within this session gives IDOK.
  m_bLastOkAccepted = false;
  m_bInModal = true;

  // The session drives the dialog through this driver. Without a session, or when it leaves the
  // dialog open, the dialog is cancelled.
  if (m_modalSession) m_modalSession(*this);
  if (!m_bClosed) PressCancel();
  return m_bLastOkAccepted ? IDOK : IDCANCEL;
}

}  // namespace kvx
