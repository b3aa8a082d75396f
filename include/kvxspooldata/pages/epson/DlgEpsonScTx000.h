// The "Device Options" page of the Epson SureColor T-series (dialog 20766).
// It edits a copy of the object's device options; OK assigns the copy to
// the object, Cancel leaves the object as it was. The page does not touch
// the object's journal text (the job writer's).
//
// Rules of the page:
// - Every option list is filled from the string table in the page's
//   language, each item carrying its option value; the item of the stored
//   value is selected, the first item when no item has it. With one roll
//   (NRL 1) the paper source and media type lists offer "Roll" alone.
// - The media list holds the predefined media that fit the black ink mode
//   (media mode "Predefined") or the printer's ten media slots ("Printer
//   defined"), else nothing; it is filled anew whenever the media mode or
//   the black ink mode changes. An empty list leaves the media selection as
//   it was.
// - Choosing "Both (any medium)" for the black ink, from another mode,
//   shows a warning (string 20843, OK only) before the list is refilled.
// - Media "User defined" enables platen gap, paper feed, suction, tension
//   and thickness, each value while its own mode is "User defined"; the
//   media list is enabled while the media is "Predefined" or "Printer
//   defined", the media type while it is "Printer defined"; the feed offset
//   value while its mode is "User defined". The rest is always enabled.
#pragma once

#include <kvxspooldata/devices/epson/DevParmsDataScTx000.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>

#include <span>

class CStrObEpsonScTx000;

class CDlgEpsonScTx000 : public COVUIPropertyPage {
 public:
  enum { IDD = 20766 };

  enum ControlId : int {
    IDC_PRINT_DIRECTION = 1070,
    IDC_MEDIA = 1148,
    IDC_MEDIA_LIST = 1150,
    IDC_PLATEN_GAP = 1193,
    IDC_PAPER_FEED_MODE = 1239,
    IDC_PAPER_FEED = 1130,
    IDC_PAPER_SUCTION_MODE = 1240,
    IDC_PAPER_SUCTION = 1139,
    IDC_PAPER_TENSION = 1208,
    IDC_PAPER_THICKNESS_MODE = 1249,
    IDC_PAPER_THICKNESS = 1133,
    IDC_FEED_OFFSET_MODE = 1241,
    IDC_FEED_OFFSET = 1132,
    IDC_DRYING_TIME = 1122,
    IDC_CUT_MODE = 1322,
    IDC_PAPER_SOURCE = 1410,
    IDC_BLACK_INK = 1411,
    IDC_MEDIA_TYPE = 1412,
    IDC_BORDERLESS_CUT = 1413,
    IDC_MOVE_FULL_WIDTH = 1414,
  };

  // The string-table id of the warning about both black inks on any medium.
  static constexpr int kBothInksAnyMediumWarning = 20843;

  // Copies the object's device options; object must outlive the page.
  explicit CDlgEpsonScTx000(CStrObEpsonScTx000* object);

  // Checks the values and assigns the page's options to the object.
  void OnOK() override;

  // The page's copy of the device options.
  CDevParmsDataScTx000 m_Data;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnControlChanged(int id) override;

 private:
  void FillOptionList(int id, std::span<const kvx::surecolor::EnumItem> items);
  // Fills the media list for the modes the page shows (the stored ones
  // before the lists are shown), keeping the chosen medium where the new
  // list has it.
  void FillMediaList();
  void UpdateControlStates();

  CStrObEpsonScTx000* m_pStrOb;
  // The black ink mode the page showed last, to warn once per change.
  int m_nShownBlackInk;
};
