// Building blocks of the Mimaki Q/P command run, shared by the Q-command
// printer objects.
//
// A generator writes its commands as text: two command letters, a count byte
// and the parameter bytes, each byte that is not printable written as a
// backslash and three octal digits. Templates are filled with
// CStringA::Format, every parameter as "\%03o" of a value from Byte(); the
// whole text, user command text included, is turned into bytes once at the
// end by preProcess. A parameter of 0xFF tells the printer to keep its own
// value for a setting that is not sent.
//
// Values that cannot be sent as they stand (a pass count that does not fit a
// byte, an index outside its mapping) become 0xFF, so the printer keeps its
// own setting, and a warning names the generator (function) that met them.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace kvx::mimaki {

// The parameter value for "not sent; the printer keeps its own setting".
inline constexpr unsigned kPrinterValue = 0xFF;

// A value as one parameter byte: its low eight bits. Values outside 0 to 255
// are masked, never spill into a second byte.
constexpr unsigned Byte(int value) { return static_cast<unsigned>(value) & 0xFFu; }
// A 16-bit value is sent as two parameters, low byte first.
constexpr unsigned LowByte(int value) { return Byte(value); }
constexpr unsigned HighByte(int value) { return (static_cast<unsigned>(value) >> 8) & 0xFFu; }
// The magnitude of a signed value (the sign travels in a byte of its own).
// Safe for every int: the magnitude of INT_MIN is 2^31.
constexpr unsigned Magnitude(int value) {
  return value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
}
constexpr unsigned MagnitudeByte(int value) { return Magnitude(value) & 0xFFu; }
// The sign byte: 1 for a negative value, else 0.
constexpr unsigned SignByte(int value) { return value < 0 ? 1u : 0u; }
// A flag that the printer takes as a byte goes as stored (its low bits).
constexpr unsigned FlagByte(int flag) { return Byte(flag); }

// The byte of an index into a fixed mapping, or 0xFF (with a warning naming
// what) when the index lies outside it.
unsigned MappedByte(std::span<const unsigned> mapping, int index, const wchar_t* function, const wchar_t* what);

// Appends a command: the two letters, a count byte (the number of
// parameters) and the parameters, each as its low eight bits. No parameters
// give the letters and a zero count ("Q@\000").
void AppendCommand(CStringA& text, const char* letters, std::initializer_list<unsigned> parameters);
void AppendCommand(CStringA& text, const char* letters, std::span<const unsigned> parameters);

// The user's own command text, unchanged (the platform's narrow text,
// UTF-8); its escapes become bytes together with the rest of the run. It is
// appended, never used as a format.
void AppendUserCommands(CStringA& text, const CStringW& commands);

// The user's command text of the models that send it only to avoid a gap
// between jobs (avoidGapBetweenJobs), unless the RIP skips it.
void AppendGapCommands(CStringA& text, int avoidGapBetweenJobs, int skipUserCommands, const CStringW& commands);

// --- Print mode ("QP") -------------------------------------------------------

// The "QP" dot-size byte for 0 (variable), 1, 2, 3 (small, medium, large);
// any other value gives 0xFF with a warning.
unsigned DotSizeByte(int dotSize, const wchar_t* function);

// How a model reads a stored pass value: values above `above` are sent less
// `offset` with the high-speed flag 1, the others as they are with flag 0.
// With lowByteFirst the stored value's low byte is taken first (after the
// comparison), so only its low byte reaches the command.
struct HighSpeedRule {
  int above;
  int offset;
  bool lowByteFirst = false;
};
// TS3, SWJ320, SWJ320EA: 1000 and more carry the flag.
inline constexpr HighSpeedRule kHighSpeedFrom1000{999, 1000};
// CJV: only values above 1000 carry the flag (1000 itself is a pass count).
inline constexpr HighSpeedRule kHighSpeedAbove1000{1000, 1000};
// JV34 print modes: modes above 64 are the high-speed variants.
inline constexpr HighSpeedRule kHighSpeedModeAbove64{64, 64};
// TS500: pass counts above 100.
inline constexpr HighSpeedRule kHighSpeedAbove100{100, 100, true};

struct PassSetting {
  long long passes = 0;  // the pass count the rule gives
  unsigned flag = 0;     // the high-speed flag
  // Whether the count fits a parameter byte.
  bool Fits() const { return passes >= 0 && passes <= 0xFF; }
  // The count as sent: the count, or 0xFF when it does not fit.
  unsigned Byte() const { return Fits() ? static_cast<unsigned>(passes) : kPrinterValue; }
};
PassSetting ApplyHighSpeedRule(int value, HighSpeedRule rule);
// The pass byte to send: 0xFF with a warning when the count does not fit.
unsigned PassByte(const PassSetting& setting, const wchar_t* function);

// The pass byte of a pass-table lookup (passCount -1: outside the tables,
// then 0xFF with a warning naming the ink count, row and quality).
unsigned PassTableByte(int passCount, int inkCount, int row, int quality, const wchar_t* function);

// The eleven parameters of "QP" that the JV33 family sends.
struct PrintModeCommand {
  unsigned dotSize = kPrinterValue;
  int resolution1 = 0;  // dpi, 16 bits
  int resolution2 = 0;
  unsigned passes = kPrinterValue;
  unsigned flag = 0;
  unsigned direction = 0;
  unsigned overprint = kPrinterValue;
  unsigned last = 0;  // weave pattern or 0
};
void AppendPrintModeCommand(CStringA& text, const PrintModeCommand& command);

// The ink layer byte: the count when it is sent, else 0xFF.
constexpr unsigned OverprintByte(int send, int overprint) { return send ? Byte(overprint) : kPrinterValue; }

// --- Heaters ("QK") ----------------------------------------------------------

// The heater settings that the "QK" command carries. Flags are 0 or non-zero.
struct HeaterSettings {
  int useHeaterGlobal = 0;
  int usePreHeater = 0;
  int preHeaterTemp = 0;
  int usePrintHeater = 0;
  int printHeaterTemp = 0;
  int useAfterHeater = 0;
  int afterHeaterTemp = 0;
  int useStandByTime = 0;
  int standByTime = 0;
  int useOffTime = 0;
  int offTime = 0;
};

// The pre-, print- and after-heater bytes: with the heater group off 0xFF
// each (the printer keeps its setting), with it on each heater's temperature
// or 0 (off).
std::array<unsigned, 3> HeaterBytes(const HeaterSettings& heaters);

// The heater settings of an object with the JV33's heater fields.
template <class Object>
HeaterSettings HeaterSettingsOf(const Object& o) {
  return {.useHeaterGlobal = o.m_bUseHeaterGlobal,
          .usePreHeater = o.m_bUsePreHeater,
          .preHeaterTemp = o.m_nPreHeaterTemp,
          .usePrintHeater = o.m_bUsePrintHeater,
          .printHeaterTemp = o.m_nPrintHeaterTemp,
          .useAfterHeater = o.m_bUseAfterHeater,
          .afterHeaterTemp = o.m_nAfterHeaterTemp,
          .useStandByTime = o.m_bUseStandByTime,
          .standByTime = o.m_nStandByTime,
          .useOffTime = o.m_bUseOFFTime,
          .offTime = o.m_nOFFTime};
}

// "QK", count 7: with the heater group off every heater keeps the printer's
// setting (FF FF FF FF 00 FF 00); with it on, each heater's temperature or 0
// (off), then the stand-by and the off time as (00, minutes) or (FF, FF).
void AppendHeaterCommand(CStringA& text, const HeaterSettings& heaters);

// --- Feed correction ("QA") --------------------------------------------------

// "QA", count 3: not sent FF 00 00; otherwise the sign byte (1 for a
// negative correction), the magnitude and 00.
void AppendFeedCorrectionCommand(CStringA& text, int sendFeedCorrection, int feedCorrection);
// "QA", count 3, for corrections beyond a byte: not sent FF 00 00; otherwise
// the sign byte and the magnitude as two bytes, low first.
void AppendWideFeedCorrectionCommand(CStringA& text, int sendFeedCorrection, int feedCorrection);

// --- Drying ("QC") -----------------------------------------------------------

// The drying bytes: per scan (tenths) or 0xFF, before cutting (seconds, two
// bytes, low first) or 0xFF 0xFF.
struct DryTimeBytes {
  unsigned scan;
  unsigned endLow;
  unsigned endHigh;
};
DryTimeBytes DryingBytes(int sendScan, int scan, int sendEnd, int end);

// The drying bytes of an object with the JV33's drying fields.
template <class Object>
DryTimeBytes DryingBytesOf(const Object& o) {
  return DryingBytes(o.m_bSendDryTimeScan, o.m_nDryTimeScan, o.m_bSendDryTimeEnd, o.m_nDryTimeEnd);
}

// "QC" of the JV33 family, count 11: FF, the cut flag, the drying bytes, the
// seventh parameter (a model's own byte), the vacuum byte, FF 00 FF 00.
struct DryingCommand {
  unsigned cut = 0;
  DryTimeBytes drying{kPrinterValue, kPrinterValue, kPrinterValue};
  unsigned seventh = 0;
  unsigned vacuum = kPrinterValue;
};
void AppendDryingCommand(CStringA& text, const DryingCommand& command);

// The drying command of an object with the JV33's drying, cut and vacuum
// fields; seventh is the model's own byte.
template <class Object>
DryingCommand DryingCommandOf(const Object& o, unsigned seventh) {
  return {.cut = o.m_bCut ? 1u : 0u,
          .drying = DryingBytesOf(o),
          .seventh = seventh,
          .vacuum = o.m_bUseAbsorbationFan ? Byte(o.m_nAbsorbationFanLevel) : kPrinterValue};
}

// The settings commands of the JV33 family in their order: "QK" (unless
// heaters is false), "Q@", "QP", "QA" and "QC".
template <class Object>
void AppendSettingsCommands(CStringA& text, const Object& o, const PrintModeCommand& printMode,
                            const DryingCommand& drying, bool heaters = true) {
  if (heaters) AppendHeaterCommand(text, HeaterSettingsOf(o));
  AppendCommand(text, "Q@", {});
  AppendPrintModeCommand(text, printMode);
  AppendFeedCorrectionCommand(text, o.m_bSendFeedCorrection, o.m_nFeedCorrection);
  AppendDryingCommand(text, drying);
}

// --- The tail ("QH", "PB", "PO", "PP", "PL") ---------------------------------

// "QH" FF, "PB" with the pass flag.
void AppendHeadAndPassFlag(CStringA& text, unsigned passFlag);
// "PO", count 3, three zeros.
void AppendPrintOriginCommand(CStringA& text);
// "PL" of the JV33 family, count 4: 1, the layer mode, the print order, 0;
// only for a printer with white ink (whiteInk 1) when white ink is used.
void AppendWhiteInkCommand(CStringA& text, int whiteInk, int useWhiteInk, int layerMode, int printOrder);

// --- Comma lists (pass lists, print-mode lists) ------------------------------

// The entries of a comma list in order, empty ones included; an empty text
// has none.
std::vector<CStringW> ListEntries(const CStringW& list);
// An entry read as a whole number (blanks around it allowed), or nothing
// when it is not one.
std::optional<int> EntryNumber(const CStringW& entry);
// The entry at index read as a number; nothing when the list has no such
// entry or it is not a number.
std::optional<int> ListNumber(const CStringW& list, int index);

}  // namespace kvx::mimaki
