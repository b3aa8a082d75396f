// The decoder against the generators: each class's printer bytes, made for a
// table of settings (its dialogues on a fake port, then its raw data), are
// decoded and the decoded parameters compared with the object's fields. The
// decoder is written from the command grammars and the expectations below
// from what each setting means, so a generator and the decoder that disagree
// fail here. Every class that sends bytes must have its row.
#include "support/FakePort.h"
#include "support/FakeStatusSensor.h"
#include "support/HostFakes.h"
#include "support/RecordExercise.h"

#include <ClassLanguages.h>
#include <Decoder.h>
#include <FieldJson.h>

#include <kvxspooldata/devices/epson/StrObEpsonScTx000.h>
#include <kvxspooldata/spooldata/Record.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using kvx::decode::Command;
using kvx::decode::Value;

// These helpers give the four kinds of Value an expectation can hold.
Value N(std::int64_t value) { return value; }
// The empty alternative stands for a parameter the printer decides itself. Describe shows it as
// the printer's own setting, and the decoder must report exactly that.
Value Keep() { return std::monostate(); }
Value Txt(const std::string& text) { return text; }
Value Real(double value) { return value; }

// The object's fields by name, read back after the settings were applied.
class Fields {
 public:
  // The fields are read once, after Apply, so every expectation sees the values the object really
  // holds, defaults included.
  explicit Fields(CStrOb& object) {
    for (kvx::FieldValue& field : kvx::DumpFields(object)) fields_[field.name] = field;
  }
  // A field of another type yields 0 without a failure. Only a missing name fails, and that
  // happens in Get.
  std::int64_t I(const std::string& name) const {
    const auto* value = std::get_if<std::int64_t>(&Get(name).value);
    return value ? *value : 0;
  }
  double D(const std::string& name) const {
    const auto* value = std::get_if<double>(&Get(name).value);
    return value ? *value : 0.0;
  }
  std::string S(const std::string& name) const {
    const auto* value = std::get_if<std::string>(&Get(name).value);
    return value ? *value : std::string();
  }
  std::vector<std::uint8_t> B(const std::string& name) const {
    const auto* value = std::get_if<std::vector<std::uint8_t>>(&Get(name).value);
    return value ? *value : std::vector<std::uint8_t>();
  }

 private:
  // After a missing field is reported, the static empty value lets the expectation go on building,
  // so every missing name is listed in one run.
  const kvx::FieldValue& Get(const std::string& name) const {
    static const kvx::FieldValue none;
    auto it = fields_.find(name);
    if (it == fields_.end()) {
      ADD_FAILURE() << "no field " << name;
      return none;
    }
    return it->second;
  }
  std::map<std::string, kvx::FieldValue> fields_;
};

struct ParamCheck {
  std::string command;
  std::string param;
  Value value;
  // Counting starts at 0: occurrence 2 selects the third command of that name.
  int occurrence = 0;  // the command's n-th appearance
};

struct Expected {
  std::vector<std::string> commands;  // the decoded commands in order
  std::vector<ParamCheck> params;
  // With anyCommands set, commands not understood and notes are allowed, and neither the names nor
  // the parameters are compared.
  bool anyCommands = false;  // the bytes come from a device description: only their cover is checked
  bool anyOrder = false;     // every command understood; only the parameters listed are compared

  // Add only checks a parameter of a command that is somewhere in the output; it does not change
  // the expected order.
  void Add(const std::string& command, const std::string& param, Value value, int occurrence = 0) {
    params.push_back({command, param, std::move(value), occurrence});
  }
  // The command comes next, with this parameter.
  void Send(const std::string& command, const std::string& param, Value value) {
    // Send appends the command to the expected order and checks its parameter, which suits
    // commands that appear only under some settings.
    commands.push_back(command);
    Add(command, param, std::move(value));
  }
};

using Expectation = std::function<Expected(const Fields&)>;

struct RoundTripCase {
  const char* className;
  // Each string is a JSON object applied to a new object, so settings never carry over from one
  // run to the next.
  std::vector<const char*> settings;  // field values as a job description gives them, one run each
  Expectation expect;
};

// The item at index of a comma list as a number, or -1.
std::int64_t ListItem(const std::string& list, std::int64_t index) {
  // The function skips index commas and then lets atoll read the leading number, so "0,7,9" with
  // index 1 gives 7 and with index 3 gives -1. A negative index reads the first item, and text
  // that is not a number reads as 0.
  std::size_t start = 0;
  for (std::int64_t i = 0; i < index; ++i) {
    start = list.find(',', start);
    if (start == std::string::npos) return -1;
    ++start;
  }
  return std::atoll(list.c_str() + start);
}

// --- Mimaki Q/P commands ------------------------------------------------

std::int64_t DotSizeByte(std::int64_t dotSize) {
  // Dot sizes 0 to 3 map to the bytes 0x01, 0x10, 0x11 and 0x12. Any other value gives -1, which
  // no decoded byte can equal, so the comparison fails.
  static const std::int64_t bytes[] = {0x01, 0x10, 0x11, 0x12};
  return dotSize >= 0 && dotSize < 4 ? bytes[dotSize] : -1;
}

// The pass counts of the rows the settings below use: table A (4 inks) and
// table B (5 to 8 inks), low, medium, high.
std::int64_t Passes(std::int64_t inks, std::int64_t row, std::int64_t quality) {
  // Four inks use table A and any other count uses table B. For example, 6 inks, row 2 and quality
  // 0 give table B's 12. Rows the settings do not use fail the test instead of guessing.
  static const std::map<std::int64_t, std::vector<std::int64_t>> tableA = {{0, {4, 8, 16}}, {2, {6, 12, 24}}};
  static const std::map<std::int64_t, std::vector<std::int64_t>> tableB = {{0, {8, 16, 32}}, {2, {12, 24, 48}}};
  const auto& table = inks == 4 ? tableA : tableB;
  auto it = table.find(row);
  if (it == table.end() || quality < 0 || quality > 2) {
    ADD_FAILURE() << "no pass count for row " << row;
    return -1;
  }
  return it->second[static_cast<std::size_t>(quality)];
}

Expected MimakiJV33(const Fields& f) {
  Expected e;
  // With the global heater switch off, every QK value is expected as the printer's own setting,
  // whatever each heater's own flag says.
  const bool heaters = f.I("m_bUseHeaterGlobal") != 0;
  // A heater that is switched off while heaters are on is sent as 0: the second settings give
  // print heater 45 and pre-heater 0.
  auto heater = [&](const char* on, const char* temp) { return heaters ? N(f.I(on) ? f.I(temp) : 0) : Keep(); };
  auto timer = [&](const char* on, const char* minutes) {
    // Timers keep only their low byte, so stand-by 30 and off time 90 stay as they are.
    return heaters && f.I(on) ? N(f.I(minutes) & 0xFF) : Keep();
  };
  auto sent = [&](const char* on, const char* value) { return f.I(on) ? N(f.I(value)) : Keep(); };
  // The order is fixed; QZ and PL are inserted by Send at the points where the generator writes
  // them.
  e.commands = {"QK", "Q@", "QP", "QA", "QC"};
  // The settings below give the user text as one command of an unknown name.
  if (!f.S("m_strUserCommands").empty()) {
    e.Send("QZ", "p1", N(5));
  }
  for (const char* command : {"QH", "PB", "PO", "PP"}) e.commands.push_back(command);
  e.Add("QK", "pre-heater", heater("m_bUsePreHeater", "m_nPreHeaterTemp"));
  e.Add("QK", "print heater", heater("m_bUsePrintHeater", "m_nPrintHeaterTemp"));
  e.Add("QK", "after-heater", heater("m_bUseAfterHeater", "m_nAfterHeaterTemp"));
  e.Add("QK", "stand-by time", timer("m_bUseStandByTime", "m_nStandByTime"));
  e.Add("QK", "off time", timer("m_bUseOFFTime", "m_nOFFTime"));
  e.Add("QP", "dot size", N(DotSizeByte(f.I("m_nDotSize"))));
  e.Add("QP", "resolution 1", N(f.I("m_nResolution1")));
  e.Add("QP", "resolution 2", N(f.I("m_nResolution2")));
  e.Add("QP", "passes", N(Passes(f.I("m_nInkCount"), f.I("m_nModeRow"), f.I("m_nQuality"))));
  e.Add("QP", "pass flag", N(f.I("m_nPassFlag")));
  e.Add("QP", "direction", N(f.I("m_nDirection")));
  e.Add("QP", "ink layers", sent("m_bSendOverprint", "m_nOverprint"));
  e.Add("QP", "weave pattern", N(f.I("m_nWaveIndex")));
  e.Add("QA", "feed correction", sent("m_bSendFeedCorrection", "m_nFeedCorrection"));
  e.Add("QC", "refresh level", Keep());
  e.Add("QC", "cut", N(f.I("m_bCut") ? 1 : 0));
  e.Add("QC", "dry time per scan", sent("m_bSendDryTimeScan", "m_nDryTimeScan"));
  e.Add("QC", "dry time before cutting", sent("m_bSendDryTimeEnd", "m_nDryTimeEnd"));
  e.Add("QC", "colour pattern", N(0));
  e.Add("QC", "vacuum fan level", sent("m_bUseAbsorbationFan", "m_nAbsorbationFanLevel"));
  e.Add("QH", "value", Keep());
  // PB carries only whether the pass flag is set, so pass flag 1 gives 1 here even where QP
  // carries the full value.
  e.Add("PB", "pass flag", N(f.I("m_nPassFlag") ? 1 : 0));
  e.Add("PP", "pre-feed", Keep());
  e.Add("PP", "feed speed", Keep());
  // PL is sent only when the white-ink mode is 1 and white ink is switched on.
  if (f.I("m_nWhiteInk") == 1 && f.I("m_bUseWhiteInk")) {
    e.Send("PL", "white ink", N(1));
    e.Add("PL", "layer mode", N(f.I("m_nLayerMode")));
    e.Add("PL", "print order", N(f.I("m_nPrintOrder")));
  }
  return e;
}

// The port-dialogue objects fill their template, here one command of eight
// parameters, with value 1 (times the copies: one on the fake port) and
// value 2, lowest byte first; TS300P and UCJV300 send their trailer after it.
Expected MimakiPortDialogue(const Fields& f, bool trailer) {
  Expected e;
  e.commands = {"XY"};
  static const char* const first[] = {"p1", "p2", "p3", "p4"};
  static const char* const second[] = {"p5", "p6", "p7", "p8"};
  for (int i = 0; i < 4; ++i) {
    e.Add("XY", first[i], N((f.I("m_nValue1") >> (8 * i)) & 0xFF));
    e.Add("XY", second[i], N((f.I("m_nValue2") >> (8 * i)) & 0xFF));
  }
  if (trailer && !f.B("m_vecTrailer").empty()) {
    e.Send("QH", "value", N(f.B("m_vecTrailer").back()));
  }
  return e;
}

// --- Mimaki M commands -------------------------------------------------

enum class MModel { JV3, JV22, JV4 };

// This function reproduces the rule for when a variable dot is sent. Colour mode 0x10 or 0x11
// selects table B, and a quality above 0 counts as medium or high.
bool VariableDotAllowed(MModel model, const Fields& f) {
  const std::int64_t quality = f.I("m_nQuality");
  const bool tableB = f.I("m_nColorMode") == 0x10 || f.I("m_nColorMode") == 0x11;
  const bool upper = quality > 0;  // the rows that allow it allow medium and high, never low
  switch (model) {
    case MModel::JV22:
      // For example, JV22 at 360 with table B and resolution 1 540 allows it at any quality. At
      // 720 it needs medium or high, and any other resolution 2 never allows it.
      if (f.I("m_nResolution2") == 360) return tableB && (upper || f.I("m_nResolution1") == 540);
      return f.I("m_nResolution2") == 720 && upper;
    case MModel::JV4: {
      const std::int64_t resolution = f.I("m_nResolution1");
      const bool fine = resolution == 720 || resolution == 1440;
      // For example, JV4 with resolution 1 360 in colour mode 1 is neither table B nor fine, so
      // the dot byte is expected as 0.
      return upper && (tableB || fine);
    }
    case MModel::JV3: {
      const std::int64_t row = f.I("m_nResolutionRow");
      // For example, JV3 row 3 in colour mode 16 is excluded, while rows 4 and 5 outside table B
      // allow the dot at medium or high.
      if (tableB) return upper && row != 3 && row != 6 && row != 7 && row >= 0 && row <= 7;
      return upper && (row == 4 || row == 5);
    }
  }
  // This is reached only by a model value outside the enum.
  return false;
}

Expected MimakiM(MModel model, const Fields& f) {
  Expected e;
  // The pass count is the pass-list item at the quality index: "2,4,8" with quality 2 gives 8.
  const std::int64_t passes = ListItem(f.S("m_strPassList"), f.I("m_nQuality"));
  const std::int64_t dot = f.I("m_bVariableDot") && VariableDotAllowed(model, f) ? 1 : 0;
  auto sent = [&](const char* on, const char* value) { return f.I(on) ? N(f.I(value)) : Keep(); };
  e.commands = {"ESC @", "MD", "MP", "MC"};
  e.Add("MD", "resolution 1", N(f.I("m_nResolution1")));
  e.Add("MD", "resolution 2", N(f.I("m_nResolution2")));
  e.Add("MP", "passes", N(passes));
  e.Add("MP", "variable dot", N(dot));
  e.Add("MP", "direction", N(f.I("m_nDirection")));
  e.Add("MP", "ink layers", sent("m_bSendOverprint", "m_nOverprint"));
  e.Add("MP", "autocut", sent("m_bSendAutocut", "m_nAutocut"));
  e.Add("MP", "dry time per scan", sent("m_bSendDryTimeScan", "m_nDryTimeScan"));
  e.Add("MP", "dry time before cutting", sent("m_bSendDryTimeEnd", "m_nDryTimeEnd"));
  // Only the low byte of the colour mode is sent, and JV3 always sends 0.
  e.Add("MC", "colour mode", N(model == MModel::JV3 ? 0 : f.I("m_nColorMode") & 0xFF));
  if (model != MModel::JV22) {
    // ME's eject passes repeat the MP pass count only in eject mode 2; otherwise they are 0.
    e.Send("ME", "eject passes", N(f.I("m_nEjectMode") == 2 ? passes : 0));
    e.Add("ME", "eject", N(f.I("m_nEjectMode") == 1 ? 1 : 0));
  }
  if (model != MModel::JV3) {
    e.Send("MB", "variable dot", N(dot));
  }
  // Only JV3 sends MK, and only when the global heater switch is on. A heater whose flag is not 1
  // is sent as 0.
  if (model == MModel::JV3 && f.I("m_bUseHeaterGlobal")) {
    e.Send("MK", "pre-heater", N(f.I("m_bUsePreHeater") == 1 ? f.I("m_nPreHeaterTemp") : 0));
    e.Add("MK", "print heater", N(f.I("m_bUsePrintHeater") == 1 ? f.I("m_nPrintHeaterTemp") : 0));
  }
  if (model == MModel::JV4 && f.I("m_bSendMy")) {
    e.Send("MY", "value", N(f.I("m_nMyValue") & 0xFF));
  }
  if (f.I("m_bSendFeedCorrection")) {
    e.Send("MA", "feed correction", N(f.I("m_nFeedCorrection")));
  }
  if (model != MModel::JV3) {
    e.Send("MF", "value", Keep());
  }
  return e;
}

// --- Roland PJL ---------------------------------------------------------

// The template the Roland settings below use: each of its nine values in a
// setting of its own.
constexpr const char* kRolandTemplate =
    R"(@PJL SET MODE = %s\n@PJL SET RESOLUTION = %d,%d\n@PJL SET BIDIRECTIONAL = %s\n@PJL SET PASSES = %d\n)"
    R"(@PJL SET INKLAYERS = %d\n@PJL SET FINALFEED = %d\n@PJL SET SCANINTERVAL = %.1f\n@PJL SET FINALDRY = %d\n)";

Expected Roland01(const Fields& f) {
  Expected e;
  static const std::int64_t basePasses[] = {1, 2, 3, 4, 6, 8};
  const std::int64_t index = f.I("m_nPassIndex");
  // An index outside 0 to 5 gives 0 passes. Index 5 gives 8 and index 2 gives 3.
  const std::int64_t passes = index >= 0 && index < 6 ? basePasses[index] : 0;
  const bool bidirectional = f.I("m_bBidirectional") != 0;
  const char dots[] = {'S', 'M', 'L', 'V'};
  std::string mode = "(";
  mode += std::to_string(f.I("m_nResolutionX"));
  mode += 'x';
  mode += std::to_string(f.I("m_nResolutionY"));
  mode += ' ';
  // For example, 720x1440 with 3 passes and pass factor 2 gives 3 × 1440 × 2 / 360 = 24, so MODE
  // reads "(720x1440 24p B V)" with bidirectional on and dot mode 3.
  mode += std::to_string(passes * f.I("m_nResolutionY") * f.I("m_nPassFactor") / 360);
  mode += "p ";
  mode += bidirectional ? 'B' : 'U';
  mode += ' ';
  mode += dots[f.I("m_nDotMode") & 3];
  mode += ')';
  // Tenths of a second as "%.1f" shows them, whatever the process locale.
  const std::int64_t tenths = f.I("m_nScanInterval");
  // The interval is built from integers, so 25 tenths reads "2.5" and -5 reads "-0.5" with no
  // locale decimal comma.
  std::string interval = tenths < 0 ? "-" : "";
  interval += std::to_string(std::llabs(tenths) / 10);
  interval += '.';
  interval += std::to_string(std::llabs(tenths) % 10);
  e.commands = {"@PJL SET MODE",     "@PJL SET RESOLUTION", "@PJL SET BIDIRECTIONAL",
                "@PJL SET PASSES",   "@PJL SET INKLAYERS",  "@PJL SET FINALFEED",
                "@PJL SET SCANINTERVAL", "@PJL SET FINALDRY"};
  e.Add("@PJL SET MODE", "value", Txt(mode));
  e.Add("@PJL SET RESOLUTION", "value",
        Txt(std::to_string(f.I("m_nResolutionX")) + "," + std::to_string(f.I("m_nResolutionY"))));
  e.Add("@PJL SET BIDIRECTIONAL", "value", Txt(bidirectional ? "ON" : "OFF"));
  e.Add("@PJL SET PASSES", "value", Txt(std::to_string(passes)));
  e.Add("@PJL SET INKLAYERS", "value", Txt(std::to_string(f.I("m_nOverprint"))));
  e.Add("@PJL SET FINALFEED", "value", Txt(std::to_string(f.I("m_nFinalFeed"))));
  e.Add("@PJL SET SCANINTERVAL", "value", Txt(interval));
  e.Add("@PJL SET FINALDRY", "value", Txt(std::to_string(f.I("m_nFinalDryTime"))));
  if (f.I("m_bSendCalibration")) {
    // The calibration is rounded to hundredths the way the decoder reads it, so -1.35 is expected
    // as -1.35, and SameValue absorbs the last-bit difference.
    e.Send("@PJL SET CALIBRATION", "calibration", Real(std::round(f.D("m_dCalibration") * 100) / 100));
  }
  if (f.I("m_bSendFeedSpeed")) {
    e.Send("@PJL SET FEEDSPEED", "feed speed", N(f.I("m_nFeedSpeed")));
  }
  if (f.I("m_bSendScanSpeed")) {
    e.Send("@PJL SET SCANSPEED", "scan speed", N(f.I("m_nScanSpeed")));
  }
  if (f.I("m_nCleaningMode")) {
    // The interval field is in minutes and the command is in seconds: 30 gives 1800. Cleaning mode
    // 2 is sent as 1.
    e.Send("@PJL SET CLEANINGWHILEPRINTING", "interval", N(f.I("m_nCleaningInterval") * 60));
    e.Add("@PJL SET CLEANINGWHILEPRINTING", "mode", N(f.I("m_nCleaningMode") - 1));
  }
  if (f.I("m_nSuctionMode")) {
    e.commands.push_back("@PJL SET PRINTINGVACUUMPOWER");
    // Suction mode 3 sends the user value, such as 40. Modes 1 and 2 send a power level of mode -
    // 1, so mode 2 gives 1.
    if (f.I("m_nSuctionMode") == 3) {
      e.Add("@PJL SET PRINTINGVACUUMPOWER", "user power", N(f.I("m_nSuctionValue")));
    } else {
      e.Add("@PJL SET PRINTINGVACUUMPOWER", "power", N(f.I("m_nSuctionMode") - 1));
    }
  }
  // PASSMASK needs both the availability flag and the use flag. COMPATIBLEMODE comes only inside
  // that branch, and only for compatible mode 2.
  if (f.I("m_bIPCAvailable") && f.I("m_bUseIPC")) {
    e.Send("@PJL SET PASSMASK", "pattern", N(f.I("m_nIPCPattern")));
    e.Add("@PJL SET PASSMASK", "overlap", N(f.I("m_nIPCOverlap")));
    if (f.I("m_nCompatibleMode") == 2) {
      e.Send("@PJL SET COMPATIBLEMODE", "compatible mode", N(1));
    }
  }
  return e;
}

// --- Mutoh --------------------------------------------------------------

Expected Mutoh01(const Fields& f) {
  Expected e;
  // The media flag also gates the thickness, feeding and heater commands below, so with it off the
  // third settings send no MS even with m_bUseMedia set.
  const bool media = f.I("m_bMediaSettings") != 0;
  e.commands = {"Mutoh_PM", "*TM"};
  if (f.I("m_bUseMedia") && media) {
    // Media numbers are sent plus 128: 5 gives 133.
    e.Send("*MS", "media number", N(f.I("m_nMediaNumber") + 128));
  }
  for (const char* command : {"*CM", "*CB", "*SC", "*ST", "*LY", "*PC", "*RM"}) e.commands.push_back(command);
  e.Add("*SC", "sheet", N(f.I("m_nSheetValue")));
  e.Add("*LY", "cut media", N(f.I("m_bCutMedia")));
  e.Add("*PC", "layers", N(f.I("m_nLayers")));
  // The dry time per layer is in tenths and truncated: 2.5 gives 25.
  e.Add("*PC", "dry time per layer", N(static_cast<std::int64_t>(f.D("m_dDryTimePerLayer") * 10)));
  e.Add("*RM", "first", N(f.I("m_nRMValue1")));
  e.Add("*RM", "second", N(f.I("m_nRMValue2")));
  e.Add("*RM", "third", N(f.I("m_nRMValue3")));
  if (f.I("m_bUseThickness") && media) {
    e.commands.push_back("*PK");
    e.commands.push_back("*PS");
    e.Add("*PK", "first", N(f.I("m_nHeadHeight")));
    // A thickness of 0 or less is sent as 13.
    e.Add("*PK", "second", N(f.I("m_nThickness") > 0 ? f.I("m_nThickness") : 13));
    e.Add("*PS", "value", N(f.I("m_nStiffness")));
  }
  if (f.I("m_bUseFeeding") && media) {
    // The feeding is rounded to hundredths: 1.25 gives 125.
    e.Send("*SA", "feeding", N(std::llround(f.D("m_dFeeding") * 100)));
  }
  for (const char* command : {"*DN", "*IP", "*PR", "*DT"}) e.commands.push_back(command);
  const std::int64_t passes = f.I("m_nPasses");
  e.Add("*DN", "direction", N(f.I("m_bBidirectional") ? 2 : 1));
  // A passes field of 0, 1 or anything else is sent as 1, 2 or 4, so the second settings' 2 gives
  // 4.
  e.Add("*IP", "passes", N(passes == 0 ? 1 : passes == 1 ? 2 : 4));
  // Dot size 3 is sent as 2 and any other size as size + 3, so 1 gives 4.
  e.Add("*IP", "dot size", N(f.I("m_nDotSize") == 3 ? 2 : f.I("m_nDotSize") + 3));
  e.Add("*PR", "value", N(f.I("m_nPRValue")));
  e.Add("*DT", "dry time", N(f.I("m_nDryTime")));
  if (f.I("m_bWeaving")) {
    // The overlap is the list item at the weaving mode: "0,7,9" with mode 1 gives 7.
    e.Send("*OL", "overlap", N(ListItem(f.S("m_strOverlapValues"), f.I("m_nWeavingMode"))));
  }
  if (f.I("m_bHeadMovement")) {
    e.Send("*SW", "head movement", N(f.I("m_nHeadMovementWidth")));
  }
  if (f.I("m_nFWSelector")) {
    // The selector is sent less 1, and the name keeps its comma, since FW's name runs to the
    // semicolon.
    e.Send("*FW", "selector", N(f.I("m_nFWSelector") - 1));
    e.Add("*FW", "name", Txt(f.S("m_strFWText")));
  }
  const char* heaters[][3] = {{"*PH", "m_bUseHeaterA", "m_nHeaterATemp"},
                              {"*FH", "m_bUseHeaterB", "m_nHeaterBTemp"},
                              {"*PF", "m_bUseHeaterC", "m_nHeaterCTemp"},
                              {"*DH", "m_bUseHeaterD", "m_nHeaterDTemp"}};
  for (const auto& heater : heaters) {
    // Each heater needs both its own flag and the media flag, so heaters A and D are sent but B
    // and C are not.
    if (!f.I(heater[1]) || !media) continue;
    e.commands.push_back(heater[0]);
    e.Add(heater[0], "temperature", N(f.I(heater[2])));
  }
  // Outside mode 1, a set value other than -1 is sent as it is. In mode 1 the value comes from the
  // list instead: "10,20,30" at index 2 gives 30, and an index past the list gives -1 and no HS.
  if (f.I("m_nHeadSetMode") != 1 && f.I("m_nHeadSetValue") != -1) {
    e.Send("*HS", "head set", N(f.I("m_nHeadSetValue")));
  } else if (f.I("m_nHeadSetMode") == 1) {
    const std::int64_t value = ListItem(f.S("m_strHeadSetValues"), f.I("m_nHeadSet"));
    if (value >= 0) {
      e.Send("*HS", "head set", N(value));
    }
  }
  e.commands.push_back("*FF");
  return e;
}

Expected MutohValuejet(const Fields& f) {
  Expected e;
  // For example, model code 10 gives 280 and code 7 gives 252. Codes not in the map give 250.
  static const std::map<std::int64_t, std::int64_t> models = {{3, 251}, {9, 280}, {10, 280}, {12, 260}, {11, 270},
                                                              {7, 252}};
  auto model = models.find(f.I("m_nModelCode"));
  e.commands = {"Mutoh_PM", "*ID", "*TM"};
  e.Add("*ID", "model", N(model == models.end() ? 250 : model->second));
  if (f.I("m_bSendMedia")) {
    e.Send("*MS", "media number", N(f.I("m_nMediaNumber")));
  }
  for (const char* command : {"*PQ", "*IP", "*PC"}) e.commands.push_back(command);
  e.Add("*PQ", "quality", N(f.I("m_nQuality")));
  e.Add("*IP", "interlace", N(f.I("m_nInterlace")));
  e.Add("*PC", "print count", N(f.I("m_nPrintCount")));
  // The dry time is sent in fifths of a second and truncated: 1.5 gives 7, which the decoder shows
  // as 7 × 0.2 s.
  e.Add("*PC", "dry time", N(static_cast<std::int64_t>(f.D("m_dDryTime") * 5)));
  const bool heaters = f.I("m_bSendHeaterValues") != 0;
  if (heaters) {
    const char* names[][3] = {{"*FH", "m_bHeater1On", "m_nHeater1Temp"},
                              {"*PH", "m_bHeater2On", "m_nHeater2Temp"},
                              {"*DH", "m_bHeater3On", "m_nHeater3Temp"}};
    for (const auto& heater : names) {
      e.commands.push_back(heater[0]);
      // When heater values are sent, all three commands go out, and a heater that is off is sent
      // as 0.
      e.Add(heater[0], "temperature", N(f.I(heater[1]) ? f.I(heater[2]) : 0));
    }
  }
  if (f.I("m_bEF")) {
    e.Send("*EF", "value", N(f.I("m_nEFValue")));
  }
  if (f.I("m_bUseMoveHead")) {
    e.Send("*SW", "head movement", N(f.I("m_nHeadMovement")));
  }
  // The air heater also needs heater values to be sent, besides being allowed.
  if (f.I("m_bAirHeaterAllowed") && heaters) {
    e.Send("*AH", "temperature", N(f.I("m_bAirHeaterOn") ? f.I("m_nAirHeaterTemp") : 0));
  }
  if (f.I("m_nListMode") == 1) {
    // Positions are sent less 1, and a position of 0 or less sends no command: IS 0 is skipped,
    // and DE 4 is sent as 3.
    for (const auto& [command, field] : {std::pair{"*IS", "m_nISPosition"}, std::pair{"*DE", "m_nDEPosition"}}) {
      if (f.I(field) <= 0) continue;
      e.commands.push_back(command);
      e.Add(command, "position", N(f.I(field) - 1));
    }
  }
  if (f.I("m_bPA")) {
    e.Send("*PA", "value", N(f.I("m_nPAValue")));
  }
  if (f.I("m_bSF") && f.I("m_nSFMode") > 0) {
    // SF mode 1 sends 0.0. Higher modes send the value rounded to hundredths, such as 1.25.
    e.Send("*SF", "value", Real(f.I("m_nSFMode") == 1 ? 0.0 : std::round(f.D("m_dSFValue") * 100) / 100));
  }
  if (f.I("m_bPK") && f.I("m_nPKCount") >= 1) {
    e.Send("*PK", "first", N(f.I("m_nPKValue")));
    // PK's second value is always 0.
    e.Add("*PK", "second", N(0));
  }
  e.commands.push_back("*FF");
  return e;
}

// --- MS JPK ---------------------------------------------------------------

const Value kUnansweredChallenge = Txt("ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff");

Expected MsJpk(const Fields& f) {
  Expected e;
  e.commands = {"XA", "XS", "XP"};
  e.Add("XA", "response", kUnansweredChallenge);
  e.Add("XS", "job id", N(f.I("m_nJobId") & 0xFFFFFFFF));
  // One copy on the fake port: the length as it is.
  e.Add("XS", "length", N(f.I("m_nLength") & 0xFFFFFFFF));
  // A direction above the maximum is sent as 1: direction 2 with maximum 1 gives 1, and with
  // maximum 2 it stays 2.
  const std::int64_t direction = f.I("m_nDirection") > f.I("m_nMaxDirection") ? 1 : f.I("m_nDirection");
  e.Add("XP", "mode", N(f.I("m_nXpMode") & 0xFF));
  e.Add("XP", "direction", N(direction & 0xFF));
  // Any nonzero flag is sent as 1, so 9 gives 1.
  e.Add("XP", "flag", N(f.I("m_nXpFlag") ? 1 : 0));
  return e;
}

Expected MsJpkV2(const Fields& f) {
  Expected e;
  e.commands = {"XA", "XS", "XR", "XP", "XG", "XJ"};
  e.Add("XA", "response", kUnansweredChallenge);
  e.Add("XS", "job id", N(f.I("m_nJobId") & 0xFFFFFFFF));
  e.Add("XS", "length", N(f.I("m_nLength") & 0xFFFFFFFF));
  e.Add("XR", "resolution x", N(f.I("m_nResX") & 0xFFFF));
  e.Add("XR", "resolution y", N(f.I("m_nResY") & 0xFFFF));
  e.Add("XP", "xp1", N(f.I("m_nXp1") & 0xFF));
  e.Add("XP", "xp2", N(f.I("m_nXp2") & 0xFF));
  e.Add("XP", "xp4", N(f.I("m_nXp4") & 0xFF));
  if (f.I("m_bPassGroups")) {
    // Three of 1 to 4 in ascending order, leaving out 4, 1, 2 or 3 for
    // pass modes 0 to 3.
    static const std::int64_t leftOut[] = {4, 1, 2, 3};
    // For example, pass mode 1 leaves out 1, so pass groups 1 to 3 are expected as 2, 3 and 4.
    // Only the low two bits of the mode select the entry.
    const std::int64_t skip = leftOut[f.I("m_nPassMode") & 3];
    e.Add("XG", "groups", N(3));
    int group = 1;
    for (std::int64_t number = 1; number <= 4; ++number) {
      if (number != skip) e.Add("XG", "pass group " + std::to_string(group++), N(number));
    }
  } else {
    e.Add("XG", "pass value", N(f.I("m_nPassValue") & 0xFF));
  }
  e.Add("XJ", "job name", Txt(f.S("m_strJobName")));
  for (char letter : f.S("m_strRecordLetters")) {
    if (letter == 'U') e.commands.push_back("XU");
    if (letter == 'I' && !f.B("m_vecExtraData").empty()) {
      e.Send("XI", "word 1", N(f.I("m_nExtraWord1") & 0xFFFF));
      e.Add("XI", "word 2", N(f.I("m_nExtraWord2") & 0xFFFF));
      e.Add("XI", "extra block", N(static_cast<std::int64_t>(f.B("m_vecExtraData").size())));
    }
  }
  return e;
}

// --- Bytes in layouts of their own ---------------------------------------

// Bytes a device description stored: recognised where they are a known
// language, and covered in any case.
Expected DeviceText(const Fields&) {
  Expected e;
  // No parameters are listed, so only the entries' cover and the decoding of each byte run are
  // checked.
  e.anyCommands = true;
  return e;
}

// --- Mimaki Q/P models whose runs differ from the JV33's -----------------

// Their QP carries the resolutions as every Q/P model sends them. Where
// m_nQuality holds the pass count, a value of 1000 or more is sent less 1000
// with the pass flag set.
Expected MimakiQModel(const Fields& f, bool realResolutions, bool passCount) {
  Expected e;
  e.anyOrder = true;
  if (realResolutions) {
    e.Add("QP", "resolution 1", N(std::llround(f.D("m_dResolution1"))));
    e.Add("QP", "resolution 2", N(std::llround(f.D("m_dResolution2"))));
  } else {
    e.Add("QP", "resolution 1", N(f.I("m_nResolution1")));
    e.Add("QP", "resolution 2", N(f.I("m_nResolution2")));
  }
  if (passCount) {
    const std::int64_t quality = f.I("m_nQuality");
    // For example, 1004 is expected as passes 4 with the pass flag set, and 4 as passes 4 with the
    // flag clear.
    e.Add("QP", "passes", N(quality >= 1000 ? quality - 1000 : quality));
    e.Add("QP", "pass flag", N(quality >= 1000 ? 1 : 0));
  }
  return e;
}
Expected MimakiQ(const Fields& f) { return MimakiQModel(f, false, false); }
Expected MimakiQPasses(const Fields& f) { return MimakiQModel(f, false, true); }
Expected MimakiTX400(const Fields& f) { return MimakiQModel(f, true, false); }

// --- Epson prologues --------------------------------------------------------

enum class EpsonModel { F6000, GS6000, S30600, S40600 };

Expected Epson(EpsonModel model, const Fields& f) {
  Expected e;
  e.anyOrder = true;
  const bool gs = model == EpsonModel::GS6000;
  const bool s40 = model == EpsonModel::S40600;
  const std::int64_t vertical = f.I("m_nUnitDivisorVertical");
  const std::int64_t horizontal = f.I("m_nUnitDivisorHorizontal");
  e.Add("filler", "count", N(16384));
  e.Add("ESC ( R", "mode", Txt("REMOTE1"));
  e.Add("ESC ( U", "vertical unit divisor", N(vertical));
  e.Add("ESC ( U", "horizontal unit divisor", N(horizontal));
  // Only the S40600 takes its unit base and resolution fields from its object. The other models
  // are expected to send 2880 and reuse the unit divisors.
  e.Add("ESC ( U", "unit base", N(s40 ? f.I("m_nUnitBase") : 2880));
  // GS6000 reads the direction field the other way round: it sends unidirectional unless the field
  // is 1, while the others send unidirectional only for 1.
  const bool unidirectional = gs ? f.I("m_nPrintDirection") != 1 : f.I("m_nPrintDirection") == 1;
  // The expected values are the character codes of '1' and '0', 49 and 48, not the numbers 1 and
  // 0.
  e.Add("ESC U", "direction", N(unidirectional ? '1' : '0'));
  e.Add("ESC ( i", "weave", N(gs ? f.I("m_nWeaveFirstByte") : 1));
  // Outside GS6000 the weave byte is fixed at 1, and the weave code is sent plus 240 in one byte:
  // 2 gives 242.
  e.Add("ESC ( i", "weave code", N(gs ? f.I("m_nMicroWeave") : (f.I("m_nWeaveCode") + 240) & 0xFF));
  e.Add("ESC ( e", "dot size", N(f.I("m_nDotSize")));
  if (model != EpsonModel::F6000) e.Add("ESC ( E", "ink layers", N(f.I("m_nInkLayers")));
  e.Add("ESC ( c", "top", N(f.I("m_nPageFormatTop")));
  e.Add("ESC ( c", "bottom", N(f.I("m_nPageFormatBottom")));
  e.Add("ESC ( S", "width", N(f.I("m_nPaperWidth")));
  e.Add("ESC ( S", "length", N(f.I("m_nPaperLength")));
  e.Add("ESC ( D", "resolution base", N(s40 ? f.I("m_nResolutionBase") : 2880));
  e.Add("ESC ( D", "vertical divisor", N(s40 ? f.I("m_nResolutionDivisorVertical") : vertical));
  e.Add("ESC ( D", "horizontal divisor", N(s40 ? f.I("m_nResolutionDivisorHorizontal") : horizontal));
  if (gs) {
    // GS6000 is expected to send the fixed job name TESTKV whatever its fields hold. The others
    // send their job name, and DR only for a drying time of 0 or more.
    e.Add("JS", "job name", Txt("TESTKV"));
  } else {
    e.Add("JS", "job name", Txt(f.S("m_strJobName")));
    if (f.I("m_nDryingTimePerPage") >= 0) e.Add("DR", "drying time per page", N(f.I("m_nDryingTimePerPage")));
  }
  return e;
}

// The SureColor's settings are one document; its values are read back from
// it. The remote commands come in a fixed order, SN by its setting key.
Expected EpsonSureColor(const Fields& f) {
  // A separate object parses the same document, so the expected values come from its parsed data
  // rather than from the round-trip object's field dump.
  CStrObEpsonScTx000 object;
  // A document that fails to parse fails here, and the expectations then use the separate object's
  // own values.
  EXPECT_TRUE(object.ReadDocument(CStringW(kvx::Utf8ToWide(f.S("m_strDevData")))));
  const auto& data = object.m_Data;
  const CDevParmsDataScTx000& d = data.m_DevParms;
  const bool user = d.m_eMediaMode == MEM_USER_DEFINED;
  const bool roll = d.m_ePaperSource == MSP_ROLL1 || d.m_ePaperSource == MSP_ROLL2 || d.m_ePaperSource == MSP_AUTO_ROLL;
  Expected e;
  e.anyOrder = true;
  e.Add("filler", "count", N(16384));
  e.Add("ESC ( R", "mode", Txt("REMOTE1"));
  e.Add("MI", "media", N(d.m_eMediaMode == MEM_PREDEFINED ? d.m_nMediaSelection : 0xFF));
  // The trailing numbers pick SN by occurrence: SN commands come in a fixed order, so platen gap,
  // suction, tension and cut are the 1st, 3rd, 4th and 7th SN.
  e.Add("SN", "platen gap", N(user ? d.m_ePlatenGap : 0), 0);
  // A suction of 0 is the printer's own setting.
  e.Add("SN", "suction", user && d.m_ePaperSuctionMode == PSM_USER ? N(d.m_nPaperSuction / 2 + 1) : Keep(), 2);
  e.Add("SN", "paper tension", N(user ? d.m_ePaperTension : 0), 3);
  e.Add("SN", "borderless cut", N(roll && data.m_nBorderless != 0 ? d.m_eBorderlessCutMode : 0), 6);
  e.Add("AC", "cut", N(roll ? d.m_eCutMode : 0), 0);
  e.Add("DR", "drying time per page", N(d.m_nDryingTimePerPage));
  e.Add("IK", "ink set", N(d.m_eBlackInkMode == BIM_PHOTO ? 0x31 : d.m_eBlackInkMode == BIM_MATTE ? 0x51 : 0x71));
  e.Add("ESC U", "direction", N(d.m_eDirection == DIR_BIDIRECTIONAL ? 0 : 1));
  e.Add("ESC ( U", "vertical unit divisor", N(data.m_nUnitDivisorVertical));
  e.Add("ESC ( U", "horizontal unit divisor", N(data.m_nUnitDivisorHorizontal));
  e.Add("ESC ( U", "unit base", N(2880));
  e.Add("ESC ( i", "weave code", N(d.m_nWeave));
  e.Add("ESC ( e", "dot size", N(d.m_nDotSize));
  e.Add("ESC ( c", "top", N(data.m_nPageFormatTop));
  e.Add("ESC ( c", "bottom", N(data.m_nPageFormatBottom));
  e.Add("ESC ( S", "width", N(data.m_nPaperWidth));
  e.Add("ESC ( S", "length", N(data.m_nPaperLength));
  e.Add("ESC ( D", "resolution base", N(2880));
  e.Add("ESC ( D", "vertical divisor", N(data.m_nUnitDivisorVertical));
  e.Add("ESC ( D", "horizontal divisor", N(data.m_nUnitDivisorHorizontal));
  return e;
}

// --- Command text from stored templates ---------------------------------

Expected Direction(const Fields& f) {
  Expected e;
  // For example, "0,1,2" with selection 2 expects D with p1 2.
  e.Send("D", "p1", N(ListItem(f.S("m_strValues"), f.I("m_nSelection"))));
  return e;
}

Expected Origin(const Fields& f) {
  Expected e;
  // When the horizontal value is not editable, both values come from the vertical field, so the
  // second settings expect OR 5,5.
  e.Send("OR", "p1", N(f.I(f.I("m_bHorizontalEditable") ? "m_nHorizontal" : "m_nVertical")));
  e.Add("OR", "p2", N(f.I("m_nVertical")));
  return e;
}

// Variant 2: each heater's temperature, or OFF.
Expected Heater(const Fields& f) {
  Expected e;
  e.commands = {"HT"};
  const char* names[][3] = {{"p1", "m_bHeater1On", "m_nHeater1Temp"},
                            {"p2", "m_bHeater2On", "m_nHeater2Temp"},
                            {"p3", "m_bHeater3On", "m_nHeater3Temp"}};
  // A heater that is off is expected as the text OFF, matching "HT35,,OFF"-style output read as
  // text.
  for (const auto& heater : names) e.Add("HT", heater[0], f.I(heater[1]) ? N(f.I(heater[2])) : Txt("OFF"));
  return e;
}

// The cutting plotter's conditions, its perforation settings and the tail.
Expected CuttingPlotter(const Fields& f) {
  Expected e;
  e.Send("!ST", "p1", N(1));
  e.Add("!ST", "p2", N(f.I("m_nBladeOffset")));
  e.Send("VS", "p1", N(f.I("m_nSpeed")));
  // Perforation replaces the pressure with the perforation force in !FS, and sets !PE's first
  // value to 1.
  e.Send("!FS", "p1", N(f.I(f.I("m_bPerforate") ? "m_nPerfForce" : "m_nPressure")));
  e.Send("!PE", "p1", N(f.I("m_bPerforate") ? 1 : 0));
  e.Add("!PE", "p2", N(f.I("m_nHalfCutLength")));
  e.Add("!PE", "p3", N(f.I("m_nHalfCutForce")));
  e.Add("!PE", "p4", N(f.I("m_nPerfLength")));
  // END is the tail from m_strTail, decoded as a command of its own.
  e.commands.push_back("END");
  return e;
}

// Move, first line and line templates, one point each.
Expected Path(const Fields&) {
  Expected e;
  // The templates print two decimals, and the decoder reads "2.00" as a real, so every coordinate
  // is expected as a Real. N(2) would never equal it, since SameValue treats an integer and a
  // double as different.
  e.Send("PU", "p1", Real(1.5));
  e.Add("PU", "p2", Real(2));
  e.Send("PD", "p1", Real(3));
  e.Add("PD", "p2", Real(4.25));
  e.Send("PA", "p1", Real(5));
  e.Add("PA", "p2", Real(-6));
  return e;
}

const std::vector<RoundTripCase>& Cases() {
  // The table is built once and shared by the two tests that read it. Each row's settings are
  // applied to a new object one string at a time.
  static const std::vector<RoundTripCase> cases = {
      {"CStrObMimakiJV33",
       {"{}",
        R"({"m_bUseHeaterGlobal": 1, "m_bUsePrintHeater": 1, "m_nPrintHeaterTemp": 45, "m_bUseStandByTime": 1,
            "m_nStandByTime": 30, "m_nQuality": 2, "m_nDotSize": 2, "m_nResolution1": 720, "m_nResolution2": 1440,
            "m_bSendFeedCorrection": 1, "m_nFeedCorrection": -12, "m_bSendDryTimeEnd": 1, "m_nDryTimeEnd": 300,
            "m_bCut": 1, "m_nDirection": 1, "m_nWaveIndex": 3})",
        R"({"m_nInkCount": 6, "m_nModeRow": 2, "m_nQuality": 0, "m_bSendOverprint": 1, "m_nOverprint": 3,
            "m_bSendDryTimeScan": 1, "m_nDryTimeScan": 25, "m_bUseAbsorbationFan": 1, "m_nAbsorbationFanLevel": 4,
            "m_nPassFlag": 1, "m_nWhiteInk": 1, "m_bUseWhiteInk": 1, "m_nLayerMode": 2, "m_nPrintOrder": 1,
            "m_strUserCommands": "QZ\\001\\005", "m_bUseHeaterGlobal": 1, "m_bUsePreHeater": 1,
            "m_nPreHeaterTemp": 35, "m_bUseOFFTime": 1, "m_nOFFTime": 90, "m_bSendFeedCorrection": 1,
            "m_nFeedCorrection": 12})"},
       MimakiJV33},
      {"CStrObMimakiJV3",
       {"{}",
        R"({"m_nResolutionRow": 4, "m_bVariableDot": 1, "m_nQuality": 2, "m_bUseHeaterGlobal": 1, "m_bUsePreHeater": 1,
            "m_nPreHeaterTemp": 40, "m_nEjectMode": 2, "m_bSendFeedCorrection": 1, "m_nFeedCorrection": -5,
            "m_bSendDryTimeEnd": 1, "m_nDryTimeEnd": 600, "m_nDirection": 1})",
        R"({"m_nResolutionRow": 3, "m_nColorMode": 16, "m_bVariableDot": 1, "m_nEjectMode": 1,
            "m_bSendAutocut": 1, "m_nAutocut": 1, "m_bSendOverprint": 1, "m_nOverprint": 2})"},
       [](const Fields& f) { return MimakiM(MModel::JV3, f); }},
      {"CStrObMimakiJV22",
       {"{}",
        R"({"m_nResolution2": 360, "m_nResolution1": 540, "m_nColorMode": 17, "m_bVariableDot": 1,
            "m_bSendDryTimeScan": 1, "m_nDryTimeScan": 12, "m_bSendFeedCorrection": 1, "m_nFeedCorrection": 7})",
        R"({"m_nQuality": 2, "m_bVariableDot": 1, "m_strPassList": "2,4,8"})"},
       [](const Fields& f) { return MimakiM(MModel::JV22, f); }},
      {"CStrObMimakiJV4",
       {"{}",
        R"({"m_nQuality": 1, "m_bVariableDot": 1, "m_bSendMy": 1, "m_nMyValue": 3, "m_nEjectMode": 2})",
        R"({"m_nResolution1": 360, "m_nQuality": 1, "m_bVariableDot": 1, "m_nColorMode": 1,
            "m_bSendFeedCorrection": 1, "m_nFeedCorrection": -255})"},
       [](const Fields& f) { return MimakiM(MModel::JV4, f); }},
      {"CStrObMimakiJV300",
       {R"({"m_strCommand": "XY\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o", "m_nValue1": 16909060,
            "m_nValue2": 5})"},
       [](const Fields& f) { return MimakiPortDialogue(f, false); }},
      {"CStrObMimakiUJV100",
       {R"({"m_strCommand": "XY\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o", "m_nValue1": 258,
            "m_nValue2": -1})"},
       [](const Fields& f) { return MimakiPortDialogue(f, false); }},
      {"CStrObMimakiTS300P",
       {R"({"m_strCommand": "XY\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o", "m_nValue1": 7,
            "m_nValue2": 65536, "m_vecTrailer": {"hex": "51480107"}})"},
       [](const Fields& f) { return MimakiPortDialogue(f, true); }},
      {"CStrObMimakiUCJV300",
       {R"({"m_strCommand": "XY\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o", "m_nValue1": 1,
            "m_nValue2": 2, "m_vecTrailer": {"hex": "51480102"}})"},
       [](const Fields& f) { return MimakiPortDialogue(f, true); }},
      {"CStrObRoland01",
       {R"({"m_strPJLTemplate": "@TEMPLATE@", "m_nResolutionX": 540, "m_nResolutionY": 720, "m_nPassIndex": 5,
            "m_nOverprint": 2, "m_nScanInterval": 25, "m_nFinalFeed": 30, "m_nFinalDryTime": 120})",
        R"({"m_strPJLTemplate": "@TEMPLATE@", "m_nResolutionX": 720, "m_nResolutionY": 1440, "m_nPassIndex": 2,
            "m_nPassFactor": 2, "m_bBidirectional": 1, "m_nDotMode": 3, "m_bSendCalibration": 1,
            "m_dCalibration": -1.35, "m_bSendFeedSpeed": 1, "m_nFeedSpeed": 25, "m_bSendScanSpeed": 1,
            "m_nScanSpeed": 700, "m_nCleaningMode": 2, "m_nCleaningInterval": 30, "m_nSuctionMode": 3,
            "m_nSuctionValue": 40, "m_bIPCAvailable": 1, "m_bUseIPC": 1, "m_nIPCPattern": 3, "m_nIPCOverlap": 20,
            "m_nCompatibleMode": 2})",
        R"({"m_strPJLTemplate": "@TEMPLATE@", "m_nSuctionMode": 2, "m_nCleaningMode": 1,
            "m_nCleaningInterval": 5, "m_bIPCAvailable": 1, "m_bUseIPC": 1})"},
       Roland01},
      {"CStrObRolandInitHeaters", {R"({"m_vecHeaterCommand": {"hex": "40504a4c20534554204845415445523d4f4e0a"}})"},
       DeviceText},
      {"CStrObMutoh01",
       {"{}",
        R"({"m_bMediaSettings": 1, "m_bUseMedia": 1, "m_nMediaNumber": 5, "m_bUseThickness": 1, "m_nHeadHeight": 2,
            "m_nStiffness": 1, "m_bUseFeeding": 1, "m_dFeeding": 1.25, "m_bUseHeaterA": 1, "m_nHeaterATemp": 40,
            "m_bUseHeaterD": 1, "m_nHeaterDTemp": 55, "m_nPasses": 2, "m_nDotSize": 3, "m_bBidirectional": 1,
            "m_dDryTimePerLayer": 2.5, "m_nLayers": 3, "m_bWeaving": 1, "m_nWeavingMode": 1,
            "m_strOverlapValues": "0,7,9", "m_bHeadMovement": 1, "m_nHeadMovementWidth": 2, "m_nFWSelector": 2,
            "m_strFWText": "firmware, 2", "m_nHeadSetValue": 3, "m_nSheetValue": 4, "m_bCutMedia": 1,
            "m_nRMValue1": 9, "m_nRMValue2": 8, "m_nRMValue3": 7, "m_nDryTime": 120, "m_nPRValue": 6})",
        R"({"m_nHeadSetMode": 1, "m_strHeadSetValues": "10,20,30", "m_nHeadSet": 2, "m_bMediaSettings": 0,
            "m_bUseMedia": 1, "m_nDotSize": 1})"},
       Mutoh01},
      {"CStrObMutohValuejet",
       {"{}",
        R"({"m_nModelCode": 10, "m_bSendMedia": 1, "m_nMediaNumber": 4, "m_nQuality": 2, "m_nInterlace": 5,
            "m_nPrintCount": 3, "m_dDryTime": 1.5, "m_bSendHeaterValues": 1, "m_bHeater1On": 1, "m_nHeater1Temp": 35,
            "m_bHeater3On": 1, "m_nHeater3Temp": 45, "m_bEF": 1, "m_nEFValue": 2, "m_bUseMoveHead": 1,
            "m_nHeadMovement": 1, "m_bAirHeaterAllowed": 1, "m_bAirHeaterOn": 1, "m_nAirHeaterTemp": 50,
            "m_nListMode": 1, "m_nISPosition": 3, "m_nDEPosition": 1, "m_bPA": 1, "m_nPAValue": 8, "m_bSF": 1,
            "m_nSFMode": 2, "m_dSFValue": 1.25, "m_bPK": 1, "m_nPKCount": 1, "m_nPKValue": 6})",
        R"({"m_nModelCode": 7, "m_bSF": 1, "m_nSFMode": 1, "m_dSFValue": 3.5, "m_nListMode": 1,
            "m_nISPosition": 0, "m_nDEPosition": 4})"},
       MutohValuejet},
      {"CStrObMS",
       {"{}",
        R"({"m_nJobId": 305419896, "m_nLength": 1000, "m_nXpMode": 3, "m_nDirection": 2, "m_nMaxDirection": 1,
            "m_nXpFlag": 9})",
        R"({"m_nXsFormat": 1, "m_nDirection": 2, "m_nMaxDirection": 2, "m_nJobId": 7})"},
       MsJpk},
      {"CStrObMSV2",
       {"{}",
        R"({"m_nJobId": 42, "m_nLength": 123456, "m_nResX": 720, "m_nResY": 1440, "m_nXp1": 1, "m_nXp2": 2,
            "m_nXp4": 4, "m_bPassGroups": 1, "m_nPassMode": 1, "m_strJobName": "banner", "m_strRecordLetters": "UI",
            "m_nExtraWord1": 513, "m_nExtraWord2": 3, "m_vecExtraData": {"hex": "0102030405"}})",
        R"({"m_nPassValue": 6, "m_strRecordLetters": "I"})"},
       MsJpkV2},
      {"CStrObAleph",
       {R"({"m_strAV": "AV1", "m_strAI": "AI\\0332", "m_strAJ": "AJ", "m_strAF": "AF", "m_strAD": "AD",
            "m_strAR": "AR", "m_strAP": "AP"})"},
       DeviceText},
      {"CStrObPrompt", {R"({"m_strData": "@PJL ENTER LANGUAGE = RTL\n", "m_strMessage": "Go on?"})"}, DeviceText},
      {"CStrObEpsonF6000", {"{}", R"({"m_nPrintDirection": 1, "m_nDotSize": 19, "m_nPageFormatTop": -10,
            "m_nPageFormatBottom": 12000, "m_nPaperWidth": 10000, "m_nPaperLength": 20000, "m_nUnitDivisorVertical": 4,
            "m_nUnitDivisorHorizontal": 2, "m_nWeaveCode": 2, "m_strJobName": "Job 1", "m_nDryingTimePerPage": 30})"}, [](const Fields& f) { return Epson(EpsonModel::F6000, f); }},
      {"CStrObEpsonGS6000", {"{}", R"({"m_nPrintDirection": 1, "m_nDotSize": 19, "m_nInkLayers": 3, "m_nPageFormatTop": -10,
            "m_nPageFormatBottom": 12000, "m_nPaperWidth": 10000, "m_nPaperLength": 20000, "m_nUnitDivisorVertical": 4,
            "m_nUnitDivisorHorizontal": 2, "m_nWeaveFirstByte": 2, "m_nMicroWeave": 3})"}, [](const Fields& f) { return Epson(EpsonModel::GS6000, f); }},
      {"CStrObEpsonS30600", {"{}", R"({"m_nPrintDirection": 1, "m_nDotSize": 19, "m_nInkLayers": 3, "m_nPageFormatTop": -10,
            "m_nPageFormatBottom": 12000, "m_nPaperWidth": 10000, "m_nPaperLength": 20000, "m_nUnitDivisorVertical": 4,
            "m_nUnitDivisorHorizontal": 2, "m_nWeaveCode": 2, "m_strJobName": "Job 1", "m_nDryingTimePerPage": 30})"}, [](const Fields& f) { return Epson(EpsonModel::S30600, f); }},
      {"CStrObEpsonScTx000",
       {"{}",
        R"({"m_strDevData": "<StrObEpsonDevData><TOP>-10</TOP><BOT>20</BOT><PDX>14400</PDX><PDY>28800</PDY>)"
        R"(<MSH>2</MSH><MSV>4</MSV><PWM>1</PWM><JON>Job 1</JON><DevParms><DevParmsEpsonScTx000><PSO>4</PSO>)"
        R"(<BIM>0</BIM><DIR>0</DIR><MEM>1</MEM><PGA>3</PGA><PSM>2</PSM><PAS>100</PAS><PTE>2</PTE><CUM>1</CUM>)"
        R"(<BCM>2</BCM><DTP>30</DTP><MIW>5</MIW><DSM>17</DSM></DevParmsEpsonScTx000></DevParms></StrObEpsonDevData>"})",
        R"({"m_strDevData": "<StrObEpsonDevData><DevParms><DevParmsEpsonScTx000><MEM>2</MEM><MIN>146</MIN>)"
        R"(<BIM>3</BIM></DevParmsEpsonScTx000></DevParms></StrObEpsonDevData>"})"},
       EpsonSureColor},
      {"CStrObEpsonS40600", {"{}", R"({"m_nPrintDirection": 1, "m_nDotSize": 19, "m_nInkLayers": 3, "m_nPageFormatTop": -10,
            "m_nPageFormatBottom": 12000, "m_nPaperWidth": 10000, "m_nPaperLength": 20000, "m_nUnitDivisorVertical": 4,
            "m_nUnitDivisorHorizontal": 2, "m_nWeaveCode": 2, "m_strJobName": "Job 1", "m_nDryingTimePerPage": 30, "m_nUnitBase": 1440, "m_nResolutionBase": 7200, "m_nResolutionDivisorVertical": 5, "m_nResolutionDivisorHorizontal": 6})"}, [](const Fields& f) { return Epson(EpsonModel::S40600, f); }},
      {"CStrObMimakiCJV150300", {"{}", R"({"m_nResolution1": 720, "m_nResolution2": 1080})"}, MimakiQ},
      {"CStrObMimakiJV34", {"{}", R"({"m_nResolution1": 720, "m_nResolution2": 1080})"}, MimakiQ},
      {"CStrObMimakiJV5", {"{}", R"({"m_nResolution1": 720, "m_nResolution2": 1080})"}, MimakiQ},
      {"CStrObMimakiSWJ320", {"{}", R"({"m_nResolution1": 720, "m_nResolution2": 1080, "m_nQuality": 1004})"}, MimakiQPasses},
      {"CStrObMimakiSWJ320EA", {"{}", R"({"m_nResolution1": 720, "m_nResolution2": 1080, "m_nQuality": 1004})"}, MimakiQPasses},
      {"CStrObMimakiTS3", {"{}", R"({"m_nResolution1": 720, "m_nResolution2": 1080, "m_nQuality": 1004})"}, MimakiQPasses},
      {"CStrObMimakiTS500", {"{}", R"({"m_nResolution1": 720, "m_nResolution2": 1080})"}, MimakiQ},
      {"CStrObMimaki_C_JV300PLUS", {"{}", R"({"m_nResolution1": 720, "m_nResolution2": 1080})"}, MimakiQ},
      {"CStrObMimakiTX400", {"{}", R"({"m_dResolution1": 720.0, "m_dResolution2": 1080.0})"}, MimakiTX400},
      {"CStrObDirection", {R"({"m_strCommand": "D%d;", "m_strValues": "0,1,2", "m_nSelection": 2})"}, Direction},
      {"CStrObOrigin",
       {R"({"m_strCommand": "OR%d,%d;", "m_nHorizontal": 258, "m_nVertical": 5})",
        R"({"m_strCommand": "OR%d,%d;", "m_nHorizontal": 258, "m_nVertical": 5, "m_bHorizontalEditable": 0})"},
       Origin},
      {"CStrObHeater",
       {R"({"m_strCommand": "HT%s,%s,%s;", "m_bUseHeaters": 1, "m_bHeater1On": 1, "m_nHeater1Temp": 35,
            "m_bHeater2On": 0, "m_nHeater2Temp": 40, "m_bHeater3On": 1, "m_nHeater3Temp": 45, "m_nVariant": 2})"},
       Heater},
      {"CStrObCut",
       {R"({"m_bRoland": 1, "m_bSendConditions": 1, "m_nToolType": 2, "m_nBladeOffset": 250, "m_nSpeed": 30,
            "m_nPressure": 80, "m_nHalfCutLength": 40, "m_nHalfCutForce": 50, "m_nPerfLength": 60,
            "m_strTail": "END;"})",
        R"({"m_bRoland": 1, "m_bSendConditions": 1, "m_nToolType": 2, "m_nBladeOffset": 500, "m_nSpeed": 20,
            "m_nPressure": 80, "m_bPerforate": 1, "m_nPerfForce": 120, "m_nHalfCutLength": 4, "m_nHalfCutForce": 5,
            "m_nPerfLength": 6, "m_strTail": "END;"})"},
       CuttingPlotter},
      {"CStrObPath",
       {R"({"m_strMoveCmd": "PU%.2f,%.2f;", "m_strFirstLineCmd": "PD%.2f,%.2f;",
            "m_strLineCmd": "PA%.2f,%.2f;",
            "m_Polylines": [[[1.5, 2], [3, 4.25], [5, -6]]]})"},
       Path},
      {"CStrObCanonCHMP",
       {R"({"m_strCommand": "PAGE ORVELINDPAGEHEIGHT PRINT ORVELINDPRINTHEIGHT", "m_strPageHeight": "100",
            "m_strPrintHeight": "90"})"},
       DeviceText},
  };
  return cases;
}

// The classes whose bytes are a maker's parameter block.
const std::set<std::string>& BlockClasses() {
  // Their generators write one maker block, which the decoder must keep whole as a single "block"
  // entry.
  static const std::set<std::string> classes = {
      "CStrObATexUltraJet", "CStrObDGEN",     "CStrObDualGEN",  "CStrObEfi",         "CStrObEuroTechFile",
      "CStrObFedar",        "CStrObFloraFile", "CStrObForniDigital", "CStrObHTPrint",  "CStrObHuman",
      "CStrObIqdemy",       "CStrObLiyuFile", "CStrObLiyuPortManager", "CStrObSawgrass", "CStrObSuzhouXtronic",
      "CStrObTableTop"};
  return classes;
}

std::unique_ptr<CStrOb> NewObject(const std::string& className) {
  // Linking in the classes first is what makes FromName find them. An unknown name gives a null
  // object instead of a crash.
  kvx::EnsureStreamObjectClassesLinked();
  CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className.c_str());
  if (!runtimeClass) return nullptr;
  return std::unique_ptr<CStrOb>(static_cast<CStrOb*>(runtimeClass->CreateObject()));
}

// Sets the fields a job description gives; "@TEMPLATE@" stands for the
// Roland template.
void Apply(CStrOb& object, const std::string& settings) {
  // The settings are parsed by nlohmann and each value is re-parsed through its text into
  // kvxspool::Json, the type FieldValueFromJson takes.
  const nlohmann::json values = nlohmann::json::parse(settings);
  for (const kvx::FieldValue& field : kvx::DumpFields(object)) {
    if (!values.contains(field.name)) continue;
    kvxspool::Json value = kvxspool::Json::parse(values[field.name].dump());
    // The placeholder keeps the long Roland template out of the table.
    if (value == "@TEMPLATE@") value = kRolandTemplate;
    std::string error;
    std::optional<kvx::FieldValue> parsed = kvxspool::FieldValueFromJson(field.name, field.type, value, &error);
    // A failed ASSERT here returns from Apply only. The caller continues with the fields set so
    // far.
    ASSERT_TRUE(parsed) << field.name << ": " << error;
    ASSERT_TRUE(kvx::SetField(object, field.name, *parsed, &error)) << field.name << ": " << error;
  }
  // The second pass reports JSON keys that name no field of the object, so a misspelt setting
  // fails instead of silently leaving a default.
  for (const auto& item : values.items()) {
    bool known = false;
    for (const kvx::FieldValue& field : kvx::DumpFields(object)) known = known || field.name == item.key();
    EXPECT_TRUE(known) << "no field " << item.key();
  }
}

// The bytes the output stage sends for the object: what its dialogues write
// to a ready port with one copy, then its raw data.
std::vector<std::uint8_t> Generate(CStrOb& object) {
  kvx::test::ScopedHostFakes host;
  kvx::test::ScopedLogCapture log;
  // Eight OK answers are queued so that any confirmation dialogue the object shows goes on without
  // user input.
  for (int i = 0; i < 8; ++i) host.prompt().answers.push_back(kvx::IDOK);
  kvx::test::FakePort port;
  kvx::test::FakeStatusSensor sensor;
  // Status communication runs before port communication, the order in which the output stage sends
  // them. Both write to the same fake port, and their bytes come before the raw data.
  if (object.NeedsStatusCommunication()) object.DoStatusSensorCommunication(&sensor, &port, nullptr);
  if (object.NeedsPortCommunication()) object.DoPortCommunication(&port, nullptr);
  std::vector<std::uint8_t> bytes(port.written.begin(), port.written.end());
  CReadByteStream* stream = nullptr;
  object.GetReadByteStream(stream);
  if (stream && stream->GetSize()) {
    std::vector<std::uint8_t> raw(stream->GetSize());
    // The buffer is shrunk to what ReadBytes returned, in case the stream yields fewer bytes than
    // GetSize reported.
    raw.resize(stream->ReadBytes(raw.data(), static_cast<unsigned>(raw.size())));
    bytes.insert(bytes.end(), raw.begin(), raw.end());
  }
  return bytes;
}

std::vector<Command> DecodeAs(const std::string& className, const std::vector<std::uint8_t>& bytes) {
  kvx::decode::DecodeRequest request;
  // The language comes from the class name, and the model name is passed along with it. A class
  // with no language decodes by recognition.
  request.language = kvx::decode::LanguageOfClass(className);
  request.model = className;
  return kvx::decode::Decode(bytes, request);
}

std::string Describe(const Value& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  if (const auto* real = std::get_if<double>(&value)) return std::to_string(*real);
  if (const auto* text = std::get_if<std::string>(&value)) return "\"" + *text + "\"";
  // Only the empty alternative is left at this point: the printer's own setting.
  return "(the printer's own setting)";
}

bool SameValue(const Value& a, const Value& b) {
  const auto* x = std::get_if<double>(&a);
  const auto* y = std::get_if<double>(&b);
  // Doubles are equal within 1e-9. Any other pair uses variant equality, so an integer never
  // equals a double of the same value.
  if (x && y) return std::fabs(*x - *y) < 1e-9;
  return a == b;
}

std::string Listing(const std::vector<Command>& commands) {
  std::string text;
  for (const Command& command : commands) text += "  " + command.command + " " + command.Text() + "\n";
  return text;
}

// The order matters: fields are read after Apply, the bytes are generated from those fields, and
// then the expectation is built from the same fields.
void CheckRoundTrip(const RoundTripCase& testCase, const std::string& settings) {
  std::unique_ptr<CStrOb> object = NewObject(testCase.className);
  ASSERT_TRUE(object) << testCase.className << " is not registered";
  Apply(*object, settings);
  const Fields fields(*object);
  const std::vector<std::uint8_t> bytes = Generate(*object);
  // An empty output would pass every cover check trivially, so each row must send at least one
  // byte.
  ASSERT_FALSE(bytes.empty());
  const std::vector<Command> commands = DecodeAs(testCase.className, bytes);
  const Expected expected = testCase.expect(fields);
  SCOPED_TRACE("decoded:\n" + Listing(commands));

  // Entries must follow each other with no gap or overlap, starting at 0, and together they must
  // reach the last byte.
  std::size_t covered = 0;
  std::vector<std::string> names;
  for (const Command& command : commands) {
    EXPECT_EQ(command.offset, covered);
    covered += command.size;
    names.push_back(command.command);
    if (!expected.anyCommands) {
      EXPECT_FALSE(command.command.empty()) << "bytes not understood at " << command.offset;
      EXPECT_EQ(command.note, "") << command.command << " at " << command.offset;
    }
  }
  EXPECT_EQ(covered, bytes.size());
  // The names must match exactly, in order and in number, only when neither anyCommands nor
  // anyOrder is set.
  if (!expected.anyCommands && !expected.anyOrder) {
    EXPECT_EQ(names, expected.commands);
  }

  for (const ParamCheck& check : expected.params) {
    int seen = 0;
    const Command* found = nullptr;
    for (const Command& command : commands) {
      // seen counts every command with the wanted name, so found ends on the occurrence-th of
      // them, or stays null if there are fewer.
      if (command.command == check.command && seen++ == check.occurrence) found = &command;
    }
    if (!found) {
      ADD_FAILURE() << "no " << check.command;
      continue;
    }
    const kvx::decode::Param* param = kvx::decode::FindParam(*found, check.param);
    if (!param) {
      ADD_FAILURE() << check.command << " has no " << check.param;
      continue;
    }
    EXPECT_TRUE(SameValue(param->value, check.value))
        << check.command << " " << check.param << ": decoded " << Describe(param->value) << ", the fields give "
        << Describe(check.value);
  }
}

TEST(DecodeRoundTrip, DecodedParametersAreTheObjectsFields) {
  for (const RoundTripCase& testCase : Cases()) {
    for (const char* settings : testCase.settings) {
      SCOPED_TRACE(std::string(testCase.className) + " " + settings);
      CheckRoundTrip(testCase, settings);
    }
  }
}

TEST(DecodeRoundTrip, MakersBlocksAreOneBlockEach) {
  for (const std::string& className : BlockClasses()) {
    SCOPED_TRACE(className);
    std::unique_ptr<CStrOb> object = NewObject(className);
    ASSERT_TRUE(object);
    // FillFields gives every field a value, so the generator writes a block from real settings.
    kvx::hardening::FillFields(*object);
    const std::vector<std::uint8_t> bytes = Generate(*object);
    // An empty output is skipped rather than failed, since it cannot be decoded.
    if (bytes.empty()) continue;  // it hands its block to a universal port only
    const std::vector<Command> commands = DecodeAs(className, bytes);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].command, "block");
    // The one block entry must hold every byte, so nothing of the block is cut or trimmed.
    EXPECT_EQ(commands[0].bytes, bytes);
  }
}

// The classes whose bytes come from a device description in any language:
// no language of their own, their commands are recognised.
const std::set<std::string>& RecognisedClasses() {
  // These classes send bytes from a device description. They pass the language check without a
  // language of their own, and their rows use DeviceText.
  static const std::set<std::string> classes = {"CStrObAleph", "CStrObCanonCHMP", "CStrObPrompt",
                                                "CStrObRolandInitHeaters"};
  return classes;
}

// A class that sends bytes, with its defaults or with every field set, must
// have a command language and its row above: a family that lands later is
// named here until it is decoded and checked, never left out unseen.
TEST(DecodeRoundTrip, EveryClassThatSendsBytesIsDecodedAndChecked) {
  kvx::EnsureStreamObjectClassesLinked();
  // A class counts as checked if it has a row in Cases or is a block class.
  std::set<std::string> checked = BlockClasses();
  for (const RoundTripCase& testCase : Cases()) checked.insert(testCase.className);
  std::string names;
  for (const std::string& name : checked) names += (names.empty() ? "" : ", ") + name;
  SCOPED_TRACE("decoded and checked: " + names);
  // An empty class list would let the loop below pass without checking anything.
  ASSERT_FALSE(kvx::StreamObjectClasses().empty());
  for (CRuntimeClass* runtimeClass : kvx::StreamObjectClasses()) {
    const std::string name = runtimeClass->m_lpszClassName;
    // Each class is tried with its defaults, then with every field set. The first run that sends
    // bytes is checked and the loop breaks, and a class that sends nothing either way is skipped.
    for (const bool filled : {false, true}) {
      std::unique_ptr<CStrOb> object(static_cast<CStrOb*>(runtimeClass->CreateObject()));
      if (filled) kvx::hardening::FillFields(*object);
      if (Generate(*object).empty()) continue;
      // A class passes when the decoder has a language for it or when it is one of the recognised
      // classes.
      EXPECT_TRUE(kvx::decode::LanguageOfClass(name) || RecognisedClasses().count(name))
          << name << " sends bytes but the decoder has no command language for it (tools/decode/ClassLanguages.cpp)";
      EXPECT_TRUE(checked.count(name)) << name << " sends bytes but has no round-trip row";
      break;
    }
  }
}

}  // namespace
