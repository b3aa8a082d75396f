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
#pragma once

#include <kvxspooldata/platform/CString.h>

namespace kvx::mimaki {

// The parameter value for "not sent; the printer keeps its own setting".
inline constexpr unsigned kPrinterValue = 0xFF;

// A value as one parameter byte: its low eight bits. Values outside 0 to 255
// are masked, never spill into a second byte.
constexpr unsigned Byte(int value) { return static_cast<unsigned>(value) & 0xFFu; }
// A 16-bit value is sent as two parameters, low byte first.
constexpr unsigned LowByte(int value) { return Byte(value); }
constexpr unsigned HighByte(int value) { return (static_cast<unsigned>(value) >> 8) & 0xFFu; }
// The magnitude of a signed value as a parameter byte (the sign travels in a
// byte of its own). Safe for every int.
constexpr unsigned MagnitudeByte(int value) {
  return value < 0 ? (0u - static_cast<unsigned>(value)) & 0xFFu : Byte(value);
}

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

// "QK", count 7: with the heater group off every heater keeps the printer's
// setting (FF FF FF FF 00 FF 00); with it on, each heater's temperature or 0
// (off), then the stand-by and the off time as (00, minutes) or (FF, FF).
void AppendHeaterCommand(CStringA& text, const HeaterSettings& heaters);

// "QA", count 3: not sent FF 00 00; otherwise the sign byte (1 for a
// negative correction), the magnitude and 00.
void AppendFeedCorrectionCommand(CStringA& text, int sendFeedCorrection, int feedCorrection);

}  // namespace kvx::mimaki
