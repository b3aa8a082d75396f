// What the "Device Options" pages of the Epson large-format printers share:
// the ids of the controls that edit the same setting on several pages, the
// data exchange, journal and write-back from one list of bindings, the
// set-up of their spins, and the media rules:
// - the predefined media number is enabled while the media is
//   "Predefined", the controls of the user media block while it is "User";
// - within the block, feed adjustment, suction and thickness are enabled
//   while their modes are "User";
// - the feed offset is enabled while its mode is "User".
// A page's enabling runs after every change of a list, check box or radio
// button.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/SettingBindings.h>

class CPrPgEpsonDeviceOptions : public COVUIPropertyPage {
 public:
  // Controls that edit the same setting on the pages that have it.
  enum SharedControlId : int {
    IDC_PRINT_DIRECTION = 1070,
    IDC_MEDIA = 1148,
    IDC_MEDIA_NUMBER = 1150,
    IDC_PLATEN_GAP = 1193,
    IDC_PAPER_FEED_MODE = 1239,
    IDC_PAPER_FEED = 1130,
    IDC_PAPER_FEED_SPIN = 1128,
    IDC_PAPER_SUCTION_MODE = 1240,
    IDC_PAPER_SUCTION = 1139,
    IDC_PAPER_SUCTION_SPIN = 1206,
    IDC_PAPER_THICKNESS_MODE = 1249,
    IDC_PAPER_THICKNESS = 1133,
    IDC_PAPER_THICKNESS_SPIN = 1248,
    IDC_FEED_OFFSET_MODE = 1241,
    IDC_FEED_OFFSET = 1132,
    IDC_FEED_OFFSET_SPIN = 1081,
    IDC_DRYING_TIME = 1122,
    IDC_DRYING_TIME_SPIN = 1083,
    IDC_PRE_HEATER_MODE = 1300,
    IDC_PLATEN_HEATER_MODE = 1301,
    IDC_AFTER_HEATER_MODE = 1302,
    IDC_PRE_HEATER_TEMP = 1303,
    IDC_PLATEN_HEATER_TEMP = 1304,
    IDC_AFTER_HEATER_TEMP = 1305,
    IDC_DRYING_TIME_SCAN = 1313,
  };

  // Checks the values, adds this OK's lines to the object's journal in the
  // page's form and writes the changed values into the object.
  void OnOK() override;

 protected:
  // journal is the object's journal text; it must outlive the page.
  CPrPgEpsonDeviceOptions(UINT dialogId, kvx::JournalForm form, CStringW& journal);

  void DoDataExchange(CDataExchange* pDX) override;
  // Spins, PrepareControls, the values into the controls, the enabling.
  BOOL OnInitDialog() override;
  void OnControlChanged(int id) override;

  // Before the values are shown: hiding or filling controls.
  virtual void PrepareControls() {}
  // The page's enabling rules.
  virtual void UpdateControlStates() = 0;
  // The media rules (see above) for the pages with media settings;
  // userBlock lists the controls enabled while the media is "User".
  // Returns whether it is.
  BOOL EnableMediaSettings(std::initializer_list<int> userBlock);

  // Binds the settings that open the F6000 and S30600 pages, in page
  // order and with their ranges: print direction, media, predefined media
  // number, platen gap, paper feed mode and adjustment, paper suction mode
  // and suction. Page and Object name these members alike.
  template <class Page, class Object>
  void BindMediaSettings(Page& page, Object& object);

  kvx::SettingBindings m_settings;

 private:
  // Sets up the spins the page's dialog has, over the range their edits are
  // bound with: feed adjustment, paper thickness and feed offset step by
  // 0.01; the suction spin stands at (suction + 2) / 2 and a step writes
  // 2 x position - 2 into the field; the drying time steps by 1 second.
  void SetUpSpins();

  CStringW& m_journal;
};

template <class Page, class Object>
void CPrPgEpsonDeviceOptions::BindMediaSettings(Page& page, Object& object) {
  kvx::SettingBindings& s = m_settings;
  s.Combo(IDC_PRINT_DIRECTION, page.m_nPrintDirection, object.m_nPrintDirection);
  s.Combo(IDC_MEDIA, page.m_nMediaMode, object.m_nMediaMode);
  s.Combo(IDC_MEDIA_NUMBER, page.m_nMediaNumber, object.m_nMediaNumber);
  s.Combo(IDC_PLATEN_GAP, page.m_nPlatenGap, object.m_nPlatenGap);
  s.Combo(IDC_PAPER_FEED_MODE, page.m_nPaperFeedMode, object.m_nPaperFeedMode);
  s.Edit(IDC_PAPER_FEED, page.m_dPaperFeed, object.m_dPaperFeed, -1.0, 1.53);
  s.Combo(IDC_PAPER_SUCTION_MODE, page.m_nPaperSuctionMode, object.m_nPaperSuctionMode);
  s.Edit(IDC_PAPER_SUCTION, page.m_nPaperSuction, object.m_nPaperSuction, 0, 168);
}
