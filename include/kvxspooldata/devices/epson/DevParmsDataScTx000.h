// The device options of the Epson SureColor T-series, as the user edits them
// on the settings page, and the lists the page offers for them.
//
// The options persist as the XML element "DevParmsEpsonScTx000" with one
// child element per option, in the order of VisitFields, each holding the
// value as text: ints and enumerations in decimal, doubles in the shortest
// form that reads back exactly. Reading takes any order, ignores unknown
// elements and attributes, and keeps the current value of an option whose
// element is missing. A text that is not a number leaves an enumeration as
// it was and makes an int or double 0; blanks around a number do not count.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/services/XmlCtxt.h>

#include <span>
#include <vector>

// The option enumerations; each value is what the document stores.
enum enmMediaSourcePath : int {
  MSP_MANUAL = 1,
  MSP_ROLL1 = 2,  // "Roll" when the printer has one roll
  MSP_MANUAL_FRONT = 3,
  MSP_ROLL2 = 4,
  MSP_AUTO_ROLL = 5,
};
enum enmBlackInkMode : int {
  BIM_PHOTO = 0,
  BIM_MATTE = 1,
  BIM_BOTH_RECOMMENDED = 2,  // only the media that take both inks
  BIM_BOTH_ANY = 3,          // every medium, quality not guaranteed
};
enum enmDirectionMode : int { DIR_UNIDIRECTIONAL = 0, DIR_BIDIRECTIONAL = 1 };
enum enmMediaMode : int {
  MEM_PANEL_SETTINGS = 0,
  MEM_USER_DEFINED = 1,
  MEM_PREDEFINED = 2,
  MEM_PRINTER_DEFINED = 3,
};
enum enmMediaType : int { MET_SHEET = 0, MET_BOARD = 1, MET_ROLL1 = 2, MET_ROLL2 = 3 };
enum enmPlatenGap : int { PGA_PANEL = 0, PGA_LARGE = 1, PGA_MEDIUM = 2, PGA_SMALL = 3, PGA_MINIMUM = 4 };
enum enmPaperFeedMode : int { PFM_PANEL = 0, PFM_USER = 1 };
enum enmPaperSuctionMode : int { PSM_PANEL = 0, PSM_OFF = 1, PSM_USER = 2 };
enum enmPaperTension : int { PTE_PANEL = 0, PTE_STANDARD = 1, PTE_HIGH = 2, PTE_HIGHER = 3 };
enum enmPaperThicknessMode : int { PTM_PANEL = 0, PTM_USER = 1 };
enum enmPaperFeedOffset : int { POM_PANEL = 0, POM_USER = 1 };
enum enmCutMode : int { CUM_OFF = 0, CUM_ON = 1, CUM_PRINT_LINE = 2 };
enum enmBorderlessCutMode : int { BCM_NORMAL = 0, BCM_SINGLE = 1, BCM_DOUBLE = 2 };
enum enmMoveFullWidth : int { MFW_OFF = 0, MFW_ON = 1 };

namespace kvx::surecolor {

// One item of an option list: the value it stands for and the string-table
// id of its text.
struct EnumItem {
  int value;
  int stringId;
};

// The items of each option list, in list order. The source and media type
// lists depend on the number of rolls (the NRL option): 1 gives "Roll"
// alone, any other count both rolls (and automatic roll selection).
std::span<const EnumItem> MediaSourceItems(int rollCount);
std::span<const EnumItem> MediaTypeItems(int rollCount);
std::span<const EnumItem> BlackInkItems();
std::span<const EnumItem> DirectionItems();
std::span<const EnumItem> MediaModeItems();
std::span<const EnumItem> PlatenGapItems();
std::span<const EnumItem> PaperFeedModeItems();
std::span<const EnumItem> PaperSuctionModeItems();
std::span<const EnumItem> PaperTensionItems();
std::span<const EnumItem> PaperThicknessModeItems();
std::span<const EnumItem> FeedOffsetModeItems();
std::span<const EnumItem> CutModeItems();
std::span<const EnumItem> BorderlessCutItems();
std::span<const EnumItem> MoveFullWidthItems();

// The printer's predefined media: the name the list shows, the code sent
// to the printer, and which black ink it takes (bit 1 photo, bit 2 matte).
struct PredefinedMedium {
  const wchar_t* name;
  int code;
  int inkClass;
};
std::span<const PredefinedMedium> PredefinedMedia();

// An item of the media list: its text and the value stored as the media
// selection (a media code or a printer slot).
struct MediaListItem {
  CStringW text;
  int value;
};

// The printer's own media slots: " 1" .. " 9", "10" standing for 1..10.
constexpr int kPrinterMediaSlots = 10;

// The media list for a media mode and black ink mode: with "Predefined" the
// media whose ink class fits the black ink (photo: bit 1, matte: bit 2,
// both recommended: class 3 only, both any: all), with "Printer defined"
// the printer's slots, else none.
std::vector<MediaListItem> MediaList(int mediaMode, int blackInkMode);

}  // namespace kvx::surecolor

class CDevParmsDataScTx000 : public CXmlCtxt {
 public:
  CDevParmsDataScTx000() = default;
  CDevParmsDataScTx000(const CDevParmsDataScTx000&) = default;
  CDevParmsDataScTx000& operator=(const CDevParmsDataScTx000&) = default;
  ~CDevParmsDataScTx000() override = default;

  enmMediaSourcePath m_ePaperSource = MSP_ROLL1;            // PSO
  enmBlackInkMode m_eBlackInkMode = BIM_MATTE;              // BIM
  enmDirectionMode m_eDirection = DIR_BIDIRECTIONAL;        // DIR
  enmMediaMode m_eMediaMode = MEM_USER_DEFINED;             // MEM
  enmMediaType m_eMediaType = MET_SHEET;                    // MET
  int m_nMediaSelection = 0;                                // MIN: media code or printer slot
  enmPlatenGap m_ePlatenGap = PGA_PANEL;                    // PGA
  enmPaperFeedMode m_ePaperFeedMode = PFM_PANEL;            // PFM
  enmPaperSuctionMode m_ePaperSuctionMode = PSM_PANEL;      // PSM
  enmPaperTension m_ePaperTension = PTE_PANEL;              // PTE
  enmPaperThicknessMode m_ePaperThicknessMode = PTM_PANEL;  // PTM
  enmPaperFeedOffset m_eFeedOffsetMode = POM_PANEL;         // POM
  enmCutMode m_eCutMode = CUM_OFF;                          // CUM
  enmBorderlessCutMode m_eBorderlessCutMode = BCM_NORMAL;   // BCM
  double m_dPaperFeedAdjustment = 0.0;                      // PAF, percent, -1.0 .. 1.53
  int m_nPaperSuction = 0;                                  // PAS, percent, 0 .. 168
  double m_dPaperThickness = 0.0;                           // PAT, mm, 0.0 .. 1.5
  double m_dPaperFeedOffset = 0.0;                          // PFO, percent, -0.7 .. 0.7
  int m_nDryingTimePerPage = 0;                             // DTP, seconds, 0 .. 3600
  enmMoveFullWidth m_eMoveFullWidth = MFW_OFF;              // MFW
  int m_nILV = 1;                                           // ILV: kept, never sent
  int m_nWeave = 0;                                         // MIW: ESC ( i
  int m_nDotSize = 0;                                       // DSM: ESC ( e
  int m_nRollCount = 1;                                     // NRL: shapes the page's lists only

  // Calls visit(tag, field) for every option in document order; field is an
  // enumeration, int or double lvalue.
  template <class Visit>
  void VisitFields(Visit&& visit);

 protected:
  void OnXmlSave() override;
  void OnXmlText(const wchar_t* text) override;
};

template <class Visit>
void CDevParmsDataScTx000::VisitFields(Visit&& visit) {
  visit(L"PSO", m_ePaperSource);
  visit(L"BIM", m_eBlackInkMode);
  visit(L"DIR", m_eDirection);
  visit(L"MEM", m_eMediaMode);
  visit(L"MET", m_eMediaType);
  visit(L"MIN", m_nMediaSelection);
  visit(L"PGA", m_ePlatenGap);
  visit(L"PFM", m_ePaperFeedMode);
  visit(L"PSM", m_ePaperSuctionMode);
  visit(L"PTE", m_ePaperTension);
  visit(L"PTM", m_ePaperThicknessMode);
  visit(L"POM", m_eFeedOffsetMode);
  visit(L"CUM", m_eCutMode);
  visit(L"BCM", m_eBorderlessCutMode);
  visit(L"PAF", m_dPaperFeedAdjustment);
  visit(L"PAS", m_nPaperSuction);
  visit(L"PAT", m_dPaperThickness);
  visit(L"PFO", m_dPaperFeedOffset);
  visit(L"DTP", m_nDryingTimePerPage);
  visit(L"MFW", m_eMoveFullWidth);
  visit(L"ILV", m_nILV);
  visit(L"MIW", m_nWeave);
  visit(L"DSM", m_nDotSize);
  visit(L"NRL", m_nRollCount);
}
