/*
 * Gives the pages driven by Q-commands a shared base. Any control change reruns
 * UpdateControlStates, which uses rule tables to enable a control from a check box (with an
 * optional parent check) or from a list selection. FillQualityList keeps a value for each quality
 * item so that ExchangeQuality can map between stored values and list positions. The namespace
 * functions supply exchanges that keep a value when nothing is chosen, names of list values,
 * quality items built from a pass list, and journal lines written only when a value changed.
 */
#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

#include <kvxspooldata/platform/StringTable.h>

#include "pages/mimaki/MimakiQPageParts.h"

#include <algorithm>

CMimakiQPage::CMimakiQPage(UINT dialogId) : COVUIPropertyPage(dialogId, kvx::JournalForm::Replacing) {}

// Every change, whatever the control, re-evaluates all enabling rules.
void CMimakiQPage::OnControlChanged(int /*id*/) { UpdateControlStates(); }

void CMimakiQPage::ApplyRules(std::span<const kvx::mimaki::CheckRule> rules) {
  for (const kvx::mimaki::CheckRule& rule : rules) {
    // A parent of 0 means the rule has none. Otherwise both checks must be on: a heater's
    // temperature edit needs both the global heater check and that heater's own check.
    const bool parentOn = rule.parent == 0 || IsDlgButtonChecked(rule.parent);
    EnableControl(rule.control, parentOn && IsDlgButtonChecked(rule.check));
  }
}

void CMimakiQPage::ApplyRules(std::initializer_list<std::span<const kvx::mimaki::CheckRule>> groups) {
  for (std::span<const kvx::mimaki::CheckRule> rules : groups) ApplyRules(rules);
}

void CMimakiQPage::ApplyRules(std::span<const kvx::mimaki::ModeRule> rules) {
  for (const kvx::mimaki::ModeRule& rule : rules) EnableControl(rule.control, ComboSelection(rule.combo) == rule.item);
}

int CMimakiQPage::ComboSelection(int id) const {
  const kvx::DialogControl* combo = FindControl(id);
  // A missing control, or one that is not a combo box, gives -1.
  return combo != nullptr && combo->kind == kvx::ControlKind::ComboBox ? combo->selection : -1;
}

void CMimakiQPage::FillQualityList(const kvx::mimaki::QualityList& quality) {
  SetComboItems(IDC_QUALITY, quality.items);
  // The values stay parallel to the items, so item i stands for m_qualityValues[i] in
  // ExchangeQuality.
  m_qualityValues = quality.values;
}

void CMimakiQPage::ExchangeQuality(CDataExchange* pDX, int& quality) {
  kvx::mimaki::DDX_CBValue(pDX, IDC_QUALITY, quality, m_qualityValues);
}

void CMimakiQPage::ShowDotSizes(int dotSize) {
  // A dot size of 0 is the variable one; any other value shows the fixed-size controls instead.
  const BOOL variable = dotSize == 0;
  ShowControl(IDC_DOTSIZE_VARIABLE, variable);
  ShowControls({IDC_DOTSIZE_SMALL, IDC_DOTSIZE_MEDIUM, IDC_DOTSIZE_LARGE}, !variable);
}

void CMimakiQPage::ShowControls(std::initializer_list<int> ids, BOOL show) {
  for (int id : ids) ShowControl(id, show);
}

namespace kvx::mimaki {

void DDX_RadioKeep(CDataExchange* pDX, int id, int& value) {
  int chosen = value;
  DDX_Radio(pDX, id, chosen);
  // DDX_Radio gives -1 when no button is chosen; the member then keeps its stored value.
  if (pDX->m_mode == CDataExchange::Mode::Save && chosen >= 0) value = chosen;
}

void DDX_CBIndexKeep(CDataExchange* pDX, int id, int& index) {
  int chosen = index;
  DDX_CBIndex(pDX, id, chosen);
  if (pDX->m_mode == CDataExchange::Mode::Save && chosen >= 0) index = chosen;
}

void DDX_CBValue(CDataExchange* pDX, int id, int& value, std::span<const int> values) {
  DialogControl& combo = pDX->PrepareCtrl(id, ControlKind::ComboBox);
  switch (pDX->m_mode) {
    case CDataExchange::Mode::Describe:
      // Describe only records that the combo is bound by item index.
      combo.binding = ControlBinding::Index;
      break;
    case CDataExchange::Mode::Load: {
      const auto it = std::find(values.begin(), values.end(), value);
      // The first matching value wins. With values {1, 2, 4}, a value of 4 selects item 2, and a
      // value of 3 selects no item.
      combo.selection = it == values.end() ? -1 : static_cast<int>(it - values.begin());
      break;
    }
    case CDataExchange::Mode::Validate:
      break;
    case CDataExchange::Mode::Save:
      // No selection, or one past the end of values, leaves the member unchanged.
      if (combo.selection >= 0 && static_cast<std::size_t>(combo.selection) < values.size()) {
        value = values[static_cast<std::size_t>(combo.selection)];
      }
      break;
  }
}

CStringW NameOf(std::span<const wchar_t* const> names, int value) {
  // A value outside the list is written as its number: fan level 7 becomes "7".
  if (value >= 0 && static_cast<std::size_t>(value) < names.size()) return names[static_cast<std::size_t>(value)];
  CStringW number;
  number.Format(L"%d", value);
  return number;
}

const wchar_t* DirectionName(int direction) { return direction == 1 ? L"Unidirectional" : L"Bidirectional"; }

QualityList MakeQualityList(const CStringW& list, std::optional<HighSpeedRule> rule, QualityValue stored,
                            const CStringW& language) {
  // A pass count that cannot be sent shows as the byte that is sent instead.
  constexpr int kNoEntry = -1;
  // String 20747 in the page's language is the item format; it gets the pass count as sent.
  const CStringW passFormat = LoadString(20747, language);
  QualityList quality;
  const std::vector<CStringW> entries = ListEntries(list);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // An entry without a number becomes -1 and goes through the rule like any other count.
    const int number = EntryNumber(entries[i]).value_or(kNoEntry);
    const PassSetting passes = rule ? ApplyHighSpeedRule(number, *rule) : PassSetting{number, 0};
    CStringW item;
    item.Format(passFormat.GetString(), static_cast<int>(passes.Byte()));
    if (passes.flag) item += L" HiSpeed";
    quality.items.push_back(item);
    // With Index the page stores the item's position; otherwise it stores the entry's number.
    quality.values.push_back(stored == QualityValue::Index ? static_cast<int>(i) : number);
  }
  return quality;
}

void JournalPasses(ChangeJournal& j, int before, int after, HighSpeedRule rule, const wchar_t* format,
                   const wchar_t* highSpeedFormat) {
  // An unchanged value writes no line.
  if (before == after) return;
  const PassSetting passes = ApplyHighSpeedRule(after, rule);
  CStringW line;
  // The high-speed format is used only when it is given and the rule sets the flag for the new
  // value.
  line.Format(passes.flag && highSpeedFormat != nullptr ? highSpeedFormat : format, static_cast<int>(passes.Byte()));
  j.Append(line);
}

void JournalPassListEntry(ChangeJournal& j, const CStringW& passList, int before, int after) {
  if (before == after) return;
  const std::vector<CStringW> passes = ListEntries(passList);
  // Only a list of exactly three entries, with a new value from 0 to 2, gives a line; for example,
  // 2 picks the third entry.
  if (passes.size() != 3 || after < 0 || after >= 3) return;
  CStringW line;
  // An entry without a number is written as 0.
  line.Format(L"%d Pass\n", EntryNumber(passes[static_cast<std::size_t>(after)]).value_or(0));
  j.Append(line);
}

}  // namespace kvx::mimaki
