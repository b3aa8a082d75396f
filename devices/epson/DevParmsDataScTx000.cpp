/*
 * Supplies the choice lists of the device parameter pages, and reads and writes the parameter
 * record as XML. Each list pairs a stored value with a string-table id. The media source and media
 * type lists come in a one-roll and a two-roll form. MediaList builds the media choices either
 * from the predefined-media table, filtered by black ink mode, or from numbered printer slots.
 * OnXmlSave and OnXmlText walk the same VisitFields order and match each child element to the
 * field of the same name.
 */
#include <kvxspooldata/devices/epson/DevParmsDataScTx000.h>

#include <array>

#include "devices/epson/XmlFieldText.h"

namespace kvx::surecolor {

namespace {

// String-table ids of the item texts.
enum : int {
  IDS_PANEL_SETTINGS = 20749,
  IDS_UNIDIRECTIONAL = 20750,
  IDS_BIDIRECTIONAL = 20751,
  IDS_ON = 20752,
  IDS_OFF = 20753,
  IDS_MANUAL = 20767,
  IDS_ROLL = 20768,
  IDS_USER_DEFINED = 20769,
  IDS_MANUAL_FRONT = 20770,
  IDS_STANDARD = 20771,
  IDS_PREDEFINED = 20772,
  IDS_NORMAL_CUT = 20773,
  IDS_SINGLE_CUT = 20774,
  IDS_DOUBLE_CUT = 20775,
  IDS_PRINT_LINE = 20776,
  IDS_HIGH = 20777,
  IDS_HIGHER = 20778,
  IDS_LARGE = 20779,
  IDS_MEDIUM = 20780,
  IDS_SMALL = 20781,
  IDS_MINIMUM = 20782,
  IDS_PHOTO = 20783,
  IDS_MATTE = 20784,
  IDS_PRINTER_DEFINED = 20786,
  IDS_ROLL1 = 20801,
  IDS_ROLL2 = 20802,
  IDS_AUTO_ROLL = 20803,
  IDS_SHEET = 20804,
  IDS_BOARD = 20805,
  IDS_BOTH_RECOMMENDED = 20841,
  IDS_BOTH_ANY = 20842,
};

// The two-roll lists offer both rolls and, for the media source, auto roll. The one-roll lists
// drop those and label roll 1 with the plain roll text.
constexpr EnumItem kMediaSourceTwoRolls[] = {{MSP_MANUAL, IDS_MANUAL},
                                             {MSP_MANUAL_FRONT, IDS_MANUAL_FRONT},
                                             {MSP_ROLL1, IDS_ROLL1},
                                             {MSP_ROLL2, IDS_ROLL2},
                                             {MSP_AUTO_ROLL, IDS_AUTO_ROLL}};
constexpr EnumItem kMediaSourceOneRoll[] = {
    {MSP_MANUAL, IDS_MANUAL}, {MSP_MANUAL_FRONT, IDS_MANUAL_FRONT}, {MSP_ROLL1, IDS_ROLL}};
constexpr EnumItem kMediaTypeTwoRolls[] = {
    {MET_SHEET, IDS_SHEET}, {MET_BOARD, IDS_BOARD}, {MET_ROLL1, IDS_ROLL1}, {MET_ROLL2, IDS_ROLL2}};
constexpr EnumItem kMediaTypeOneRoll[] = {{MET_SHEET, IDS_SHEET}, {MET_BOARD, IDS_BOARD}, {MET_ROLL1, IDS_ROLL}};
constexpr EnumItem kBlackInk[] = {{BIM_PHOTO, IDS_PHOTO},
                                  {BIM_MATTE, IDS_MATTE},
                                  {BIM_BOTH_RECOMMENDED, IDS_BOTH_RECOMMENDED},
                                  {BIM_BOTH_ANY, IDS_BOTH_ANY}};
constexpr EnumItem kDirection[] = {{DIR_UNIDIRECTIONAL, IDS_UNIDIRECTIONAL}, {DIR_BIDIRECTIONAL, IDS_BIDIRECTIONAL}};
constexpr EnumItem kMediaMode[] = {{MEM_PANEL_SETTINGS, IDS_PANEL_SETTINGS},
                                   {MEM_USER_DEFINED, IDS_USER_DEFINED},
                                   {MEM_PREDEFINED, IDS_PREDEFINED},
                                   {MEM_PRINTER_DEFINED, IDS_PRINTER_DEFINED}};
constexpr EnumItem kPlatenGap[] = {{PGA_PANEL, IDS_PANEL_SETTINGS},
                                   {PGA_LARGE, IDS_LARGE},
                                   {PGA_MEDIUM, IDS_MEDIUM},
                                   {PGA_SMALL, IDS_SMALL},
                                   {PGA_MINIMUM, IDS_MINIMUM}};
// Feed, thickness and feed offset modes share their items.
constexpr EnumItem kPanelOrUser[] = {{0, IDS_PANEL_SETTINGS}, {1, IDS_USER_DEFINED}};
constexpr EnumItem kPaperSuctionMode[] = {
    {PSM_PANEL, IDS_PANEL_SETTINGS}, {PSM_OFF, IDS_OFF}, {PSM_USER, IDS_USER_DEFINED}};
constexpr EnumItem kPaperTension[] = {
    {PTE_PANEL, IDS_PANEL_SETTINGS}, {PTE_STANDARD, IDS_STANDARD}, {PTE_HIGH, IDS_HIGH}, {PTE_HIGHER, IDS_HIGHER}};
constexpr EnumItem kCutMode[] = {{CUM_OFF, IDS_OFF}, {CUM_ON, IDS_ON}, {CUM_PRINT_LINE, IDS_PRINT_LINE}};
constexpr EnumItem kBorderlessCut[] = {
    {BCM_NORMAL, IDS_NORMAL_CUT}, {BCM_SINGLE, IDS_SINGLE_CUT}, {BCM_DOUBLE, IDS_DOUBLE_CUT}};
constexpr EnumItem kMoveFullWidth[] = {{MFW_OFF, IDS_OFF}, {MFW_ON, IDS_ON}};

// Ink classes are bit flags, so a medium usable with both black inks has class 3 and passes the
// test for either.
constexpr int kPhotoInk = 1;
constexpr int kMatteInk = 2;
constexpr int kBothInks = kPhotoInk | kMatteInk;

// Each entry gives the name shown, the number MediaList returns as the item's value, and the ink
// class tested by FitsBlackInk.
constexpr PredefinedMedium kPredefinedMedia[] = {
    {L"Plain Paper", 0, kMatteInk},
    {L"Premium Glossy Photo Paper", 11, kPhotoInk},
    {L"Premium Semigloss Photo Paper", 12, kPhotoInk},
    {L"Premium Luster Photo Paper", 13, kPhotoInk},
    {L"Enhanced/Archival Matte Paper", 15, kMatteInk},
    {L"Photo Quality Ink Jet Paper", 29, kMatteInk},
    {L"Singleweight Matte Paper", 128, kBothInks},
    {L"Doubleweight Matte Paper", 130, kMatteInk},
    {L"Enhanced Matte Poster Board", 133, kMatteInk},
    {L"Heavyweight Polyester Banner", 134, kMatteInk},
    {L"Enhanced Synthetic Paper", 135, kMatteInk},
    {L"Enhanced Adhesive Synthetic Paper", 136, kMatteInk},
    {L"Premium Glossy Photo Paper (250)", 137, kPhotoInk},
    {L"Premium Semigloss Photo Paper (250)", 138, kPhotoInk},
    {L"Premium Luster Photo Paper (260)", 139, kPhotoInk},
    {L"Premium Glossy Photo Paper (170)", 140, kPhotoInk},
    {L"Premium Semigloss Photo Paper (170)", 141, kPhotoInk},
    {L"Premium Semimatte Photo Paper (260)", 144, kPhotoInk},
    {L"Photo Paper Gloss 250", 145, kPhotoInk},
    {L"Singleweight Matte Paper (line drawing)", 146, kBothInks},
    {L"Plain Paper (line drawing)", 147, kMatteInk},
    {L"Tracing Paper", 151, kMatteInk},
    {L"Tracing Paper (Low Duty)", 167, kMatteInk},
};

// Whether a medium of this ink class is offered with the black ink mode.
bool FitsBlackInk(int inkClass, int blackInkMode) {
  // Example: class 3 fits all four modes. Class 2 fits matte and both-any, but not photo or
  // both-recommended, which asks for class 3. An unknown mode fits nothing.
  switch (blackInkMode) {
    case BIM_PHOTO: return (inkClass & kPhotoInk) != 0;
    case BIM_MATTE: return (inkClass & kMatteInk) != 0;
    case BIM_BOTH_RECOMMENDED: return inkClass == kBothInks;
    case BIM_BOTH_ANY: return true;
    default: return false;
  }
}

}  // namespace

// A count of 1 gives the one-roll list; any other count, 0 included, gives the two-roll list.
std::span<const EnumItem> MediaSourceItems(int rollCount) {
  return rollCount == 1 ? std::span<const EnumItem>(kMediaSourceOneRoll) : std::span<const EnumItem>(kMediaSourceTwoRolls);
}
std::span<const EnumItem> MediaTypeItems(int rollCount) {
  return rollCount == 1 ? std::span<const EnumItem>(kMediaTypeOneRoll) : std::span<const EnumItem>(kMediaTypeTwoRolls);
}
// The spans view static arrays, so they stay valid for the whole run.
std::span<const EnumItem> BlackInkItems() { return kBlackInk; }
std::span<const EnumItem> DirectionItems() { return kDirection; }
std::span<const EnumItem> MediaModeItems() { return kMediaMode; }
std::span<const EnumItem> PlatenGapItems() { return kPlatenGap; }
// Feed, thickness and feed offset modes return the same two items, values 0 and 1.
std::span<const EnumItem> PaperFeedModeItems() { return kPanelOrUser; }
std::span<const EnumItem> PaperSuctionModeItems() { return kPaperSuctionMode; }
std::span<const EnumItem> PaperTensionItems() { return kPaperTension; }
std::span<const EnumItem> PaperThicknessModeItems() { return kPanelOrUser; }
std::span<const EnumItem> FeedOffsetModeItems() { return kPanelOrUser; }
std::span<const EnumItem> CutModeItems() { return kCutMode; }
std::span<const EnumItem> BorderlessCutItems() { return kBorderlessCut; }
std::span<const EnumItem> MoveFullWidthItems() { return kMoveFullWidth; }

std::span<const PredefinedMedium> PredefinedMedia() { return kPredefinedMedia; }

// Returns the items in table order. Any media mode other than predefined or printer-defined gives
// an empty list.
std::vector<MediaListItem> MediaList(int mediaMode, int blackInkMode) {
  std::vector<MediaListItem> items;
  if (mediaMode == MEM_PREDEFINED) {
    for (const PredefinedMedium& medium : kPredefinedMedia) {
      // Example: with matte black ink, a class 2 medium such as plain paper is listed and a class
      // 1 medium is not.
      if (FitsBlackInk(medium.inkClass, blackInkMode)) items.push_back({CStringW(medium.name), medium.code});
    }
  } else if (mediaMode == MEM_PRINTER_DEFINED) {
    // Slots run from 1 to kPrinterMediaSlots inclusive. The text is the number right-aligned in
    // two places, so slot 3 reads " 3" and its value is 3.
    for (int slot = 1; slot <= kPrinterMediaSlots; ++slot) {
      CStringW text;
      text.Format(L"%2d", slot);
      items.push_back({text, slot});
    }
  }
  return items;
}

}  // namespace kvx::surecolor

namespace {
// Name of the element that wraps this record's fields; OnXmlText checks it as the parent tag.
constexpr const wchar_t* kElement = L"DevParmsEpsonScTx000";
}  // namespace

void CDevParmsDataScTx000::OnXmlSave() {
  XmlBeginElement(kElement);
  // Writes one child element per field, named by its tag and holding FieldText's text, in
  // VisitFields order.
  VisitFields([this](const wchar_t* tag, auto& field) {
    XmlBeginElement(tag);
    XmlSetText(kvx::epson::FieldText(field));
    XmlEndElement();
  });
  XmlEndElement();
}

void CDevParmsDataScTx000::OnXmlText(const wchar_t* text) {
  // Text is taken only from direct children of this record's element; text anywhere else is
  // ignored.
  if (XmlGetTag(1) != kElement) return;
  const CStringW& tag = XmlGetTag(0);
  VisitFields([&](const wchar_t* name, auto& field) {
    // A tag that names no field is skipped; a matching tag hands the text to ReadFieldText for
    // that field's type.
    if (tag == name) kvx::epson::ReadFieldText(text, field);
  });
}
