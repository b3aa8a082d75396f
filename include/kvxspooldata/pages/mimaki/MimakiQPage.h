// The common ground of the Mimaki Q-command pages (JV5, JV34, TS3, TS500,
// TX400, SWJ320, SWJ320EA, CJV): one numbering of their controls (the JV33
// page's numbers for the controls they share with it), enabling rules as
// tables, the dot-size radio rule and the quality lists built from a
// printer's pass list.
//
// Rules every page follows:
// - A value field is enabled while its check box is on, or while its mode
//   list shows "User"; a field inside the heater group also needs "Heater".
// - A list or radio group whose stored value has no item shows none
//   selected, and OK keeps the stored value: an untouched page changes
//   nothing.
// - On OK the journal is replaced by this OK's lines ("PrintData
//   changed:\r\n" and one line per changed value), or kept when nothing
//   changed.
#pragma once

#include <kvxspooldata/pages/OVUIPropertyPage.h>

#include <span>
#include <vector>

namespace kvx::mimaki {

// A control enabled while a check box is on (and, with a parent, while the
// parent check box is on too).
struct CheckRule {
  int control;
  int check;
  int parent = 0;
};

// A control enabled while a combo box shows a given item.
struct ModeRule {
  int control;
  int combo;
  int item;
};

struct QualityList;

}  // namespace kvx::mimaki

class CMimakiQPage : public COVUIPropertyPage {
 public:
  // The controls of the Q-command dialogs. Each dialog has the ones it needs.
  enum ControlId : int {
    IDC_DIRECTION_GROUP = 1000,
    IDC_BIDIRECTIONAL = 1001,
    IDC_UNIDIRECTIONAL = 1002,
    IDC_QUALITY_GROUP = 1003,
    IDC_QUALITY_LOW = 1004,
    IDC_QUALITY_MEDIUM = 1005,
    IDC_QUALITY_HIGH = 1006,
    IDC_DOTSIZE_GROUP = 1007,
    IDC_DOTSIZE_VARIABLE = 1008,
    IDC_DOTSIZE_SMALL = 1009,
    IDC_DOTSIZE_MEDIUM = 1010,
    IDC_DOTSIZE_LARGE = 1011,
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
    IDC_HEATER = 1027,
    IDC_PRE_HEATER = 1028,
    IDC_PRE_HEATER_TEMP = 1029,
    IDC_PRE_HEATER_UNIT = 1030,
    IDC_PRINT_HEATER = 1031,
    IDC_PRINT_HEATER_TEMP = 1032,
    IDC_PRINT_HEATER_UNIT = 1033,
    IDC_AFTER_HEATER = 1034,
    IDC_AFTER_HEATER_TEMP = 1035,
    IDC_AFTER_HEATER_UNIT = 1036,
    IDC_HEATER_TEMP_RANGE = 1037,
    IDC_STANDBY = 1038,
    IDC_STANDBY_TIME = 1039,
    IDC_STANDBY_UNIT = 1040,
    IDC_OFF_TIME = 1041,
    IDC_OFF_TIME_MINUTES = 1042,
    IDC_OFF_TIME_UNIT = 1043,
    IDC_HEATER_TIME_RANGE = 1044,
    IDC_VACUUM = 1045,
    IDC_VACUUM_LEVEL = 1046,
    IDC_WEAVE_LABEL = 1047,
    IDC_WEAVE = 1048,
    IDC_WHITE_INK = 1049,
    IDC_PRINT_ORDER_LABEL = 1050,
    IDC_PRINT_ORDER = 1051,
    IDC_LAYER_MODE_LABEL = 1052,
    IDC_LAYER_MODE = 1053,
    IDC_QUALITY_LABEL = 1054,
    IDC_QUALITY = 1055,
    IDC_COLOR_PATTERN = 1056,
    IDC_HIGH_SPEED = 1057,
    IDC_AVOID_GAP = 1058,
    IDC_SEND_FEED_SPEED = 1059,
    IDC_FEED_SPEED = 1060,
    IDC_FEED_SPEED_RANGE = 1061,
    IDC_TOP_BLOWER = 1062,
    IDC_TOP_BLOWER_LEVEL = 1063,
    IDC_HEAD_COMMANDS_LABEL = 1064,
    IDC_HEAD_COMMANDS = 1065,
    IDC_WHITE_LAYERING_LABEL = 1066,
    IDC_WHITE_LAYERING = 1067,
    IDC_WHITE_LEVEL_LABEL = 1068,
    IDC_WHITE_LEVEL = 1069,
    IDC_DIRECTION_LABEL = 1070,
    IDC_DIRECTION = 1071,
    IDC_FEED_MODE_LABEL = 1072,
    IDC_FEED_MODE = 1073,
    IDC_FEED_VALUE = 1074,
    IDC_FEED_VALUE_RANGE = 1075,
    IDC_PRE_HEATER_LABEL = 1076,
    IDC_PRE_HEATER_MODE = 1077,
    IDC_PRE_HEATER_VALUE = 1078,
    IDC_PRE_HEATER_VALUE_UNIT = 1079,
    IDC_PRE_HEATER_VALUE_RANGE = 1080,
    IDC_PRINT_HEATER_LABEL = 1081,
    IDC_PRINT_HEATER_MODE = 1082,
    IDC_PRINT_HEATER_VALUE = 1083,
    IDC_PRINT_HEATER_VALUE_UNIT = 1084,
    IDC_PRINT_HEATER_VALUE_RANGE = 1085,
    IDC_POST_HEATER_LABEL = 1086,
    IDC_POST_HEATER_MODE = 1087,
    IDC_POST_HEATER_VALUE = 1088,
    IDC_POST_HEATER_VALUE_UNIT = 1089,
    IDC_POST_HEATER_VALUE_RANGE = 1090,
    IDC_POST2_HEATER_LABEL = 1091,
    IDC_POST2_HEATER_MODE = 1092,
    IDC_POST2_HEATER_VALUE = 1093,
    IDC_POST2_HEATER_VALUE_UNIT = 1094,
    IDC_POST2_HEATER_VALUE_RANGE = 1095,
    IDC_VACUUM_LABEL = 1096,
    IDC_VACUUM_MODE = 1097,
    IDC_REFRESH_LABEL = 1098,
    IDC_REFRESH = 1099,
    IDC_BAND_ADJUST_LABEL = 1100,
    IDC_BAND_ADJUST = 1101,
    IDC_BAND_ADJUST_RANGE = 1102,
    IDC_DOTSIZE_LABEL = 1103,
    IDC_DOTSIZE = 1104,
    IDC_INK_LAYERS_LABEL = 1105,
    IDC_INK_LAYERS = 1106,
    IDC_FEED_SPEED_LABEL = 1107,
    IDC_FEED_SPEED_MODE = 1108,
    IDC_DRYTIME_LABEL = 1109,
    IDC_DRYTIME_MODE = 1110,
    IDC_DRYTIME = 1111,
    IDC_DRYTIME_UNIT = 1112,
    IDC_DRYTIME_RANGE = 1113,
    IDC_DRYTIME_SCAN_LABEL = 1114,
    IDC_DRYTIME_SCAN_LIST = 1115,
    IDC_PRE_FEED_LABEL = 1116,
    IDC_PRE_FEED = 1117,
    IDC_HIGH_SPEED_TRANSFER = 1118,
    IDC_COMPENSATION = 1119,
    IDC_FEED_SPEED_LIST = 1120,
  };

 protected:
  explicit CMimakiQPage(UINT dialogId);

  // Re-applies the enabling after every change of a control.
  void OnControlChanged(int id) override;
  // The page's own enabling and visibility.
  virtual void UpdateControlStates() = 0;

  void ApplyRules(std::span<const kvx::mimaki::CheckRule> rules);
  void ApplyRules(std::initializer_list<std::span<const kvx::mimaki::CheckRule>> groups);
  void ApplyRules(std::span<const kvx::mimaki::ModeRule> rules);
  // The item a combo box shows, or -1.
  int ComboSelection(int id) const;

  // Fills the quality list (IDC_QUALITY) with the items of a pass or mode
  // list, and binds it to the member that stores the item's value.
  void FillQualityList(const kvx::mimaki::QualityList& quality);
  void ExchangeQuality(CDataExchange* pDX, int& quality);

  // A job rendered with variable dots keeps them; a fixed size may only be
  // exchanged for another fixed size: with dotSize 0 only "variable" is
  // shown, otherwise only the three fixed sizes.
  void ShowDotSizes(int dotSize);
  // Shows or hides controls together.
  void ShowControls(std::initializer_list<int> ids, BOOL show);

 private:
  std::vector<int> m_qualityValues;
};
