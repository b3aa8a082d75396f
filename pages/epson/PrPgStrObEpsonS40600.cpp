/*
 * Builds the option page for its device object: print direction, media mode and slot, feed offset
 * and an optional drying time. PrepareControls fills the slot list from the presets stored in the
 * object, naming each slot whose preset decodes. UpdateControlStates enables the slot list only
 * for the predefined mode, the offset edit only for its mode, and the drying time only while its
 * send check is on.
 */
#include <kvxspooldata/pages/epson/PrPgStrObEpsonS40600.h>

#include <kvxspooldata/devices/epson/StrObEpsonS40600.h>
#include <kvxspooldata/pages/PageFactory.h>
#include <kvxspooldata/services/MediaPreset.h>

#include <vector>

namespace {

// The media modes the list's items stand for.
constexpr int kPanelSettings = 0;
// The media list has two items standing for the values 0 and 2, so a stored 2 appears as the
// second item, index 1.
constexpr int kPredefined = 2;

}  // namespace

CPrPgStrObEpsonS40600::CPrPgStrObEpsonS40600(CStrObEpsonS40600* object)
    : CPrPgEpsonDeviceOptions(IDD, kvx::JournalForm::Accumulating, object->m_strJournal), m_pStrOb(object) {
  kvx::SettingBindings& s = m_settings;
  s.Combo(IDC_PRINT_DIRECTION, m_nPrintDirection, object->m_nPrintDirection);
  // The value list maps item 0 to kPanelSettings and item 1 to kPredefined.
  s.Combo(IDC_MEDIA, m_nMediaMode, object->m_nMediaMode, {kPanelSettings, kPredefined});
  s.Combo(IDC_MEDIA_NUMBER, m_nMediaSlot, object->m_nMediaSlot);
  s.Combo(IDC_FEED_OFFSET_MODE, m_nPaperFeedOffsetMode, object->m_nPaperFeedOffsetMode);
  s.Edit(IDC_FEED_OFFSET, m_dPaperFeedOffset, object->m_dPaperFeedOffset, -0.7, 0.7);
  s.OptionalEdit(IDC_SEND_DRYING_TIME, m_bSendDryingTime, IDC_DRYING_TIME, m_nDryingTimePerPage,
                 object->m_nDryingTimePerPage, 0, 3600);
}

void CPrPgStrObEpsonS40600::PrepareControls() {
  std::vector<CStringW> items;
  // One item for each slot, numbered from 1.
  for (int slot = 0; slot < CStrObEpsonS40600::kMediaSlots; ++slot) {
    int value = 0;
    sMediaPresetContentsTag contents;
    CStringW name;
    CStringW item;
    // When the slot's preset decodes for this printer model, the item carries its name: slot index
    // 2 becomes "3 (name)". When it does not, the item is just "3".
    if (decodeMediaPreset(m_pStrOb->m_strMediaPresets[static_cast<std::size_t>(slot)], slot, value, contents, name,
                          static_cast<E_SCMODEL>(m_pStrOb->m_nPrinterModel))) {
      item.Format(L"%d (%s)", slot + 1, name.GetString());
    } else {
      item.Format(L"%d", slot + 1);
    }
    items.push_back(item);
  }
  SetComboItems(IDC_MEDIA_NUMBER, std::move(items));
}

void CPrPgStrObEpsonS40600::UpdateControlStates() {
  // The media list's second item is "Predefined".
  EnableWhenSelected({IDC_MEDIA_NUMBER}, IDC_MEDIA, 1);
  EnableWhenSelected({IDC_FEED_OFFSET, IDC_FEED_OFFSET_SPIN}, IDC_FEED_OFFSET_MODE, 1);
  // The drying time edit and its spin follow the send check, matching the OptionalEdit binding in
  // the constructor.
  EnableControls({IDC_DRYING_TIME, IDC_DRYING_TIME_SPIN}, IsDlgButtonChecked(IDC_SEND_DRYING_TIME));
}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObEpsonS40600, CStrObEpsonS40600, 0)
