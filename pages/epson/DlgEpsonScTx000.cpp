/*
 * A property page for a printer model's device parameters. It works on a copy, m_Data, of the
 * object's parameter block and assigns the whole copy back in OnOK. Most settings are combos whose
 * item data are enum values. The media list is rebuilt from the current media mode and black ink
 * choices, with its selection kept where possible. UpdateControlStates enables each field from the
 * current selections. Choosing both black inks for any medium shows a warning once per change into
 * that mode.
 */
#include <kvxspooldata/pages/epson/DlgEpsonScTx000.h>

#include <kvxspooldata/devices/epson/StrObEpsonScTx000.h>
#include <kvxspooldata/pages/PageFactory.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/platform/StringTable.h>

#include <vector>

namespace sc = kvx::surecolor;

CDlgEpsonScTx000::CDlgEpsonScTx000(CStrObEpsonScTx000* object)
    : COVUIPropertyPage(IDD, kvx::JournalForm::Accumulating),
      m_Data(object->m_Data.m_DevParms),
      m_pStrOb(object),
      m_nShownBlackInk(object->m_Data.m_DevParms.m_eBlackInkMode) {}

BOOL CDlgEpsonScTx000::OnInitDialog() {
  const int rolls = m_Data.m_nRollCount;
  FillOptionList(IDC_PAPER_SOURCE, sc::MediaSourceItems(rolls));
  FillOptionList(IDC_BLACK_INK, sc::BlackInkItems());
  FillOptionList(IDC_PRINT_DIRECTION, sc::DirectionItems());
  FillOptionList(IDC_MEDIA, sc::MediaModeItems());
  FillOptionList(IDC_MEDIA_TYPE, sc::MediaTypeItems(rolls));
  FillOptionList(IDC_PLATEN_GAP, sc::PlatenGapItems());
  FillOptionList(IDC_PAPER_FEED_MODE, sc::PaperFeedModeItems());
  FillOptionList(IDC_PAPER_SUCTION_MODE, sc::PaperSuctionModeItems());
  FillOptionList(IDC_PAPER_TENSION, sc::PaperTensionItems());
  FillOptionList(IDC_PAPER_THICKNESS_MODE, sc::PaperThicknessModeItems());
  FillOptionList(IDC_FEED_OFFSET_MODE, sc::FeedOffsetModeItems());
  FillOptionList(IDC_CUT_MODE, sc::CutModeItems());
  FillOptionList(IDC_BORDERLESS_CUT, sc::BorderlessCutItems());
  FillOptionList(IDC_MOVE_FULL_WIDTH, sc::MoveFullWidthItems());
  FillMediaList();
  COVUIPropertyPage::OnInitDialog();
  UpdateControlStates();
  return TRUE;
}

// Item texts load in the page language and are paired by position with the item values as combo
// item data.
void CDlgEpsonScTx000::FillOptionList(int id, std::span<const sc::EnumItem> items) {
  std::vector<CStringW> texts;
  std::vector<int> values;
  for (const sc::EnumItem& item : items) {
    texts.push_back(kvx::LoadString(item.stringId, GetLanguage()));
    values.push_back(item.value);
  }
  SetComboItems(id, texts, values);
}

void CDlgEpsonScTx000::FillMediaList() {
  // The current selection, or the stored one when nothing is selected, is reselected after the
  // list is rebuilt from the current media mode and black ink choices.
  const int chosen = GetSelectedItemData(IDC_MEDIA_LIST, m_Data.m_nMediaSelection);
  const std::vector<sc::MediaListItem> media =
      sc::MediaList(GetSelectedItemData(IDC_MEDIA, m_Data.m_eMediaMode),
                    GetSelectedItemData(IDC_BLACK_INK, m_Data.m_eBlackInkMode));
  std::vector<CStringW> texts;
  std::vector<int> values;
  for (const sc::MediaListItem& item : media) {
    texts.push_back(item.text);
    values.push_back(item.value);
  }
  SetComboItems(IDC_MEDIA_LIST, texts, values);
  SelectComboItemByData(IDC_MEDIA_LIST, chosen);
}

void CDlgEpsonScTx000::DoDataExchange(CDataExchange* pDX) {
  COVUIPropertyPage::DoDataExchange(pDX);
  DDX_CBItemData(pDX, IDC_PAPER_SOURCE, m_Data.m_ePaperSource);
  DDX_CBItemData(pDX, IDC_BLACK_INK, m_Data.m_eBlackInkMode);
  DDX_CBItemData(pDX, IDC_PRINT_DIRECTION, m_Data.m_eDirection);
  DDX_CBItemData(pDX, IDC_MEDIA, m_Data.m_eMediaMode);
  DDX_CBItemData(pDX, IDC_MEDIA_TYPE, m_Data.m_eMediaType);
  DDX_CBItemData(pDX, IDC_MEDIA_LIST, m_Data.m_nMediaSelection);
  DDX_CBItemData(pDX, IDC_PLATEN_GAP, m_Data.m_ePlatenGap);
  DDX_CBItemData(pDX, IDC_PAPER_FEED_MODE, m_Data.m_ePaperFeedMode);
  DDX_Text(pDX, IDC_PAPER_FEED, m_Data.m_dPaperFeedAdjustment);
  // Each edit is range-checked right after its exchange, in the edit's own units.
  DDV_MinMaxDouble(pDX, m_Data.m_dPaperFeedAdjustment, -1.0, 1.53);
  DDX_CBItemData(pDX, IDC_PAPER_SUCTION_MODE, m_Data.m_ePaperSuctionMode);
  DDX_Text(pDX, IDC_PAPER_SUCTION, m_Data.m_nPaperSuction);
  DDV_MinMaxInt(pDX, m_Data.m_nPaperSuction, 0, 168);
  DDX_CBItemData(pDX, IDC_PAPER_TENSION, m_Data.m_ePaperTension);
  DDX_CBItemData(pDX, IDC_PAPER_THICKNESS_MODE, m_Data.m_ePaperThicknessMode);
  DDX_Text(pDX, IDC_PAPER_THICKNESS, m_Data.m_dPaperThickness);
  DDV_MinMaxDouble(pDX, m_Data.m_dPaperThickness, 0.0, 1.5);
  DDX_CBItemData(pDX, IDC_FEED_OFFSET_MODE, m_Data.m_eFeedOffsetMode);
  DDX_Text(pDX, IDC_FEED_OFFSET, m_Data.m_dPaperFeedOffset);
  DDV_MinMaxDouble(pDX, m_Data.m_dPaperFeedOffset, -0.7, 0.7);
  DDX_Text(pDX, IDC_DRYING_TIME, m_Data.m_nDryingTimePerPage);
  DDV_MinMaxInt(pDX, m_Data.m_nDryingTimePerPage, 0, 3600);
  DDX_CBItemData(pDX, IDC_CUT_MODE, m_Data.m_eCutMode);
  DDX_CBItemData(pDX, IDC_BORDERLESS_CUT, m_Data.m_eBorderlessCutMode);
  DDX_CBItemData(pDX, IDC_MOVE_FULL_WIDTH, m_Data.m_eMoveFullWidth);
}

void CDlgEpsonScTx000::OnControlChanged(int id) {
  if (id == IDC_BLACK_INK) {
    const int blackInk = GetSelectedItemData(IDC_BLACK_INK, m_nShownBlackInk);
    if (blackInk == BIM_BOTH_ANY && m_nShownBlackInk != BIM_BOTH_ANY) {
      kvx::MessageBoxW(kvx::LoadString(kBothInksAnyMediumWarning, GetLanguage()), kvx::Identity().ApplicationName(),
                       kvx::MB_OK);
    }
    m_nShownBlackInk = blackInk;
  }
  // The media list depends on both of these combos, so a change to either rebuilds it.
  if (id == IDC_BLACK_INK || id == IDC_MEDIA) FillMediaList();
  UpdateControlStates();
}

void CDlgEpsonScTx000::UpdateControlStates() {
  const int media = GetSelectedItemData(IDC_MEDIA, m_Data.m_eMediaMode);
  const BOOL user = media == MEM_USER_DEFINED;
  EnableControls({IDC_PLATEN_GAP, IDC_PAPER_FEED_MODE, IDC_PAPER_SUCTION_MODE, IDC_PAPER_TENSION,
                  IDC_PAPER_THICKNESS_MODE},
                 user);
  // An unselected mode combo reads as -1, which matches no user mode, so its edit stays disabled.
  EnableControl(IDC_PAPER_FEED, user && GetSelectedItemData(IDC_PAPER_FEED_MODE, -1) == PFM_USER);
  EnableControl(IDC_PAPER_SUCTION, user && GetSelectedItemData(IDC_PAPER_SUCTION_MODE, -1) == PSM_USER);
  EnableControl(IDC_PAPER_THICKNESS, user && GetSelectedItemData(IDC_PAPER_THICKNESS_MODE, -1) == PTM_USER);
  EnableControl(IDC_MEDIA_LIST, media == MEM_PREDEFINED || media == MEM_PRINTER_DEFINED);
  EnableControl(IDC_MEDIA_TYPE, media == MEM_PRINTER_DEFINED);
  EnableControl(IDC_FEED_OFFSET, GetSelectedItemData(IDC_FEED_OFFSET_MODE, -1) == POM_USER);
}

void CDlgEpsonScTx000::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The parameter block is replaced as a whole, including members the page does not bind.
  m_pStrOb->m_Data.m_DevParms = m_Data;
  COVUIPropertyPage::OnOK();
}

IMPLEMENT_PAGE_FACTORY(CDlgEpsonScTx000, CStrObEpsonScTx000, 0)
