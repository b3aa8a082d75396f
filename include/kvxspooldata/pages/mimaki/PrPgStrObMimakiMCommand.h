// The "Device Options" page of the M-command Mimaki models (JV3, JV22, JV4).
// The three dialogs share their controls and ids; what each page has beyond
// the common ones is its layout's data.
//
// Common: print direction and quality radios; check boxes with value fields
// for ink layers (1 to 9, with a spin), drying time per scan (0 to 99),
// drying time before cutting (0 to 999) and media feed correction (-255 to
// 255). Each value field is enabled while its check box is on. A range is
// checked at OK only for a field that is switched on; a field that is off
// keeps its stored value (a new JV22 or JV4 has 0 ink layers, outside 1 to
// 9), so OK without changes is always accepted.
//
// JV22 and JV4: the checks "Autocut" (m_nAutocut) and "Send Autocut"
// (m_bSendAutocut), "Autocut" enabled while "Send Autocut" is on. On OK the
// journal is replaced by this OK's lines.
//
// JV4: a list ("right / front", "left / rear", "Pigment", "Dye",
// "Sublimation") shown disabled and bound to no field; MY and the eject
// mode stay as the RIP stored them.
//
// JV3: the check "Cut" (m_bSendAutocut) with the radios "Off"/"On"
// (m_nAutocut) enabled while it is on; "Heater" with "pre" and "print" and
// their temperatures (20 to 60 degrees), enabled as on the JV33 page; the
// dot-size radios "large", "medium", "small", whose index is written into
// m_nColorMode (a colour mode that is none of them, such as the RIP's 0x10,
// shows no radio chosen and is kept unless the user chooses one). The JV3
// page keeps no journal.
//
// The page writes only the fields it edits; the RIP's fields (pass list,
// resolutions, variable dot, eject mode, MY, resolution row; the colour mode
// on the JV22 and JV4) stay as they are.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

class CStrObMimakiMCommand;

namespace kvx::mimaki {

struct MCommandPageLayout {
  UINT dialogId;
  bool journal;        // replacing journal on OK
  bool autocutChecks;  // "Autocut" and "Send Autocut" checks
  bool inkList;        // the disabled list of the JV4
  bool cutRadios;      // "Cut" check with "Off"/"On" radios
  bool heaters;        // "Heater", "pre", "print"
  bool dotSizes;       // dot-size radios into the colour mode
};

}  // namespace kvx::mimaki

class CPrPgStrObMimakiMCommand : public COVUIPropertyPage {
 public:
  // The controls of dialogs 20746 (JV3), 20752 (JV4) and 20755 (JV22).
  enum ControlId : int {
    IDC_DIRECTION_GROUP = 1000,
    IDC_BIDIRECTIONAL = 1001,
    IDC_UNIDIRECTIONAL = 1002,
    IDC_QUALITY_GROUP = 1003,
    IDC_QUALITY_LOW = 1004,
    IDC_QUALITY_MEDIUM = 1005,
    IDC_QUALITY_HIGH = 1006,
    IDC_SEND_OVERPRINT = 1012,
    IDC_OVERPRINT = 1013,
    IDC_OVERPRINT_SPIN = 1014,
    IDC_OVERPRINT_RANGE = 1015,
    IDC_SEND_DRYTIME_SCAN = 1016,
    IDC_DRYTIME_SCAN = 1017,
    IDC_DRYTIME_SCAN_UNIT = 1018,
    IDC_DRYTIME_SCAN_RANGE = 1019,
    IDC_SEND_DRYTIME_END = 1020,
    IDC_DRYTIME_END = 1021,
    IDC_DRYTIME_END_UNIT = 1022,
    IDC_DRYTIME_END_RANGE = 1023,
    IDC_SEND_FEED_CORRECTION = 1024,
    IDC_FEED_CORRECTION = 1025,
    IDC_FEED_CORRECTION_RANGE = 1026,
    // JV22, JV4
    IDC_SEND_AUTOCUT = 1030,
    IDC_AUTOCUT = 1031,
    // JV4
    IDC_INK_LIST = 1032,
    // JV3
    IDC_CUT = 1040,
    IDC_CUT_OFF = 1041,
    IDC_CUT_ON = 1042,
    IDC_HEATER = 1043,
    IDC_PRE_HEATER = 1044,
    IDC_PRE_HEATER_TEMP = 1045,
    IDC_PRE_HEATER_UNIT = 1046,
    IDC_PRINT_HEATER = 1047,
    IDC_PRINT_HEATER_TEMP = 1048,
    IDC_PRINT_HEATER_UNIT = 1049,
    IDC_HEATER_TEMP_RANGE = 1050,
    IDC_DOTSIZE_GROUP = 1051,
    IDC_DOTSIZE_LARGE = 1052,
    IDC_DOTSIZE_MEDIUM = 1053,
    IDC_DOTSIZE_SMALL = 1054,
  };

  // The journal (where the layout has one), then the members back into the
  // object.
  void OnOK() override;

  const kvx::mimaki::MCommandPageLayout& Layout() const { return m_layout; }

  // The edited values.
  int m_nDirection;
  int m_nQuality;
  int m_nAutocut;
  int m_bSendAutocut;
  int m_nOverprint;
  int m_bSendOverprint;
  int m_nDryTimeScan;
  int m_bSendDryTimeScan;
  int m_nDryTimeEnd;
  int m_bSendDryTimeEnd;
  int m_nFeedCorrection;
  int m_bSendFeedCorrection;
  int m_bUseHeaterGlobal;
  int m_bUsePreHeater;
  int m_nPreHeaterTemp;
  int m_bUsePrintHeater;
  int m_nPrintHeaterTemp;
  int m_nDotSize;  // JV3: the dot-size radio; -1 when none is chosen

 protected:
  // Copies the fields the page edits; object must outlive the page.
  CPrPgStrObMimakiMCommand(CStrObMimakiMCommand* object, const kvx::mimaki::MCommandPageLayout& layout);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnControlChanged(int id) override;

 private:
  void UpdateControlStates();

  const kvx::mimaki::MCommandPageLayout& m_layout;
  CStrObMimakiMCommand* m_pStrOb;
};
