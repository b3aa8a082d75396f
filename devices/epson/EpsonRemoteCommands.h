// The command run of the Epson large-format printers, shared by their stream
// objects: the EJL preamble that switches the printer into remote mode, the
// remote commands that carry the job's names and the device settings, and
// the ESC-sequence page setup that follows remote mode.
//
// A run is built as escaped command text and turned into bytes by
// preProcess. Every parameter byte is written as a backslash and three octal
// digits of the value's low eight bits (a 16-bit value as its low two bytes,
// low byte first), so no stored value can spill into a neighbouring byte.
// Names and header texts are written byte for byte: each byte that is not a
// printable ASCII character, and every backslash, becomes an escape of its
// own, so the bytes the printer receives are exactly the counted ones and a
// name can never form a command.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kvx::epson {

// A value as one parameter byte: its low eight bits.
constexpr unsigned Byte(int value) { return static_cast<unsigned>(value) & 0xFFu; }
constexpr unsigned Byte(unsigned value) { return value & 0xFFu; }
// The low 16 bits of a value, for a parameter sent as two bytes.
constexpr unsigned Word(int value) { return static_cast<unsigned>(value) & 0xFFFFu; }

// A stored number as a whole number, truncated towards zero: NaN counts as 0
// and values beyond the int range saturate.
int Truncate(double value);
// A stored number for arithmetic: NaN counts as 0.
double Finite(double value);

// The setting values that several printers send the same way.
// "SN" 04: trunc(feed adjustment in percent x 100 + 100).
unsigned FeedAdjustmentByte(double percent);
// "SN" 82: trunc(feed offset in percent x 100 + 70).
unsigned FeedOffsetByte(double percent);
// "PH": trunc(thickness in mm x 10).
unsigned ThicknessByte(double millimetres);
// "SN" 05: suction / 2 + 1 unless the mode is 0 (panel), then 0.
unsigned SuctionByte(int mode, int suction);
// Tension ("SN" 89, A4): mode 0 gives 0, 1 gives 0x80, 3 gives 0xFE, any
// other mode 0x80 + the value.
unsigned TensionByte(int mode, int tension);
// Heater ("SN" 90 to 92): mode 0 gives 0, 1 gives 1, any other mode the
// temperature.
unsigned HeaterByte(int mode, int temperature);

// Builds one remote command: two letters, the parameter length as 16 bits
// (low byte first) and the parameters.
class RemoteCommand {
 public:
  explicit RemoteCommand(const char* letters) : letters_(letters) {}

  // Parameter bytes, each value's low eight bits.
  RemoteCommand& Bytes(std::initializer_list<unsigned> values);
  // A 16-bit parameter, low byte first.
  RemoteCommand& Word16(int value);
  // Bytes sent as they are (names, texts, file contents).
  RemoteCommand& Text(std::string_view bytes);

  void AppendTo(CStringA& text) const;
  std::size_t Length() const { return length_; }

 private:
  const char* letters_;
  CStringA parameters_;  // escaped
  std::size_t length_ = 0;
};

// Appends bytes so that preProcess gives them back unchanged.
void AppendEscapedBytes(CStringA& text, std::string_view bytes);

// The first at most maxBytes bytes of UTF-8 text, never ending inside a
// character: a cut that would split a multi-byte sequence drops the whole
// character.
std::string_view CutUtf8(std::string_view utf8, std::size_t maxBytes);

// 16384 bytes 0x11, the EJL preamble and ESC ( R "REMOTE1": the printer is
// then in remote mode.
void AppendPrologue(CStringA& text);

// "JS": 00 00 00, the job name cut to 63 bytes, 00.
void AppendJobName(CStringA& text, std::string_view utf8);
// "JH": six 00 bytes, the host name cut to 32 bytes.
void AppendHostName(CStringA& text, std::string_view utf8);
// "JU": 00 00 00, the user name cut to 62 bytes.
void AppendUserName(CStringA& text, std::string_view utf8);
// "HD": 00, kind, then the text cut to width bytes and padded with spaces to
// exactly width (kind 1: 40, kind 2: 10).
void AppendHeader(CStringA& text, int kind, std::string_view bytes, std::size_t width);

// The texts that open the job on the printer's panel, in the order sent:
// "JS", "JH", "JU", "HD" 1 and "HD" 2. Wide names go as UTF-8.
struct JobTexts {
  CStringW jobName;
  CStringW hostName;
  CStringW userName;
  CStringA header1;
  CStringA header2;
};
void AppendJobTexts(CStringA& text, const JobTexts& texts);

// "EX" 00 00 00 00 1C v 00 when the media mode is not 0 (panel): v is 0 for
// mode 1 (user media), the predefined number + 1 otherwise.
void AppendMediaSelection(CStringA& text, int mediaMode, int predefinedNumber);
// "SN" 00 code value.
void AppendSetting(CStringA& text, unsigned code, unsigned value);
// "DR" 00 kind, the time as 16 bits (kind 01: drying per page in seconds,
// 40: drying per scan in milliseconds).
void AppendDryingTime(CStringA& text, unsigned kind, int time);
// "SV": the printer stores the settings sent so far.
void AppendSaveSettings(CStringA& text);
// "PP" 00 03 00.
void AppendPaperPath(CStringA& text);

// What the page setup block carries; each printer fills it from its record.
struct PageSetup {
  int initialiseCount = 1;  // ESC @ after leaving remote mode
  int unitVertical = 0;     // ESC ( U: P and V
  int unitHorizontal = 0;   // ESC ( U: H
  int unitBase = 2880;
  bool unidirectional = false;  // ESC U "1", else "0"
  unsigned weaveFirst = 1;      // ESC ( i
  unsigned weaveSecond = 0;
  int dotSize = 17;              // ESC ( e
  bool sendInkLayers = false;    // ESC ( E carries ink layers - 1
  int inkLayers = 1;
  int pageFormatTop = 0;         // ESC ( c, 32 bits each
  int pageFormatBottom = 0;
  int paperWidth = 0;            // ESC ( S, 32 bits each
  int paperLength = 0;
  int resolutionBase = 2880;     // ESC ( D
  int resolutionVertical = 0;
  int resolutionHorizontal = 0;
};
// Leaves remote mode and sets the page up: ESC 00 00 00, ESC @, ESC ( G,
// ESC ( U, ESC U, ESC ( K, ESC ( i, ESC ( e, [ESC ( E], ESC ( c, ESC ( S,
// ESC ( D.
void AppendPageSetup(CStringA& text, const PageSetup& setup);

}  // namespace kvx::epson
