/*
 * Builds the escaped text of the remote-mode command run by appending to one CStringA in the
 * caller's order. RemoteCommand keeps its escaped parameters apart from a count of the bytes they
 * stand for, so the length it writes counts bytes, not escape characters. The conversion helpers
 * first turn NaN into 0 and clamp to the int range, then keep the low eight bits.
 */
#include "devices/epson/EpsonRemoteCommands.h"

#include <kvxspooldata/services/StringU8.h>

#include <climits>
#include <cmath>

namespace kvx::epson {
namespace {

// 16384 bytes 0x11 that wake the printer's parser, as escaped text.
const CStringA& WakeUpBytes() {
  // Built once on first use and reused for every job. Each escape is four characters, hence the
  // reserve.
  static const CStringA wakeUp = [] {
    CStringA text;
    text.str().reserve(16384 * 4);
    for (int i = 0; i < 16384; ++i) text += "\\021";
    return text;
  }();
  return wakeUp;
}

constexpr char kPreamble[] =
    "\\000\\000\\000\\033\\001@EJL\\x201284.4\\x0a@EJL\\x20\\x20\\x20\\x20\\x20\\x0a"
    "\\033@\\033@\\033(R\\010\\000\\000REMOTE1";

// Writes three octal digits of the low byte: 10 gives \012, and 300 gives \054.
void AppendOctal(CStringA& text, unsigned value) { text.AppendFormat("\\%03o", Byte(value)); }

// A 32-bit value, low byte first.
void AppendInt32(CStringA& text, int value) {
  const auto bits = static_cast<unsigned>(value);
  for (int shift = 0; shift < 32; shift += 8) AppendOctal(text, bits >> shift);
}

std::string Utf8(const CStringW& text) { return OV::StringU8::FromUTF16(text.GetString()).str(); }

}  // namespace

double Finite(double value) { return std::isnan(value) ? 0.0 : value; }

// The range checks come before the cast, since converting a double outside the int range is
// undefined behaviour.
int Truncate(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT_MAX;
  if (value <= -2147483648.0) return INT_MIN;
  return static_cast<int>(value);
}

// Example: 1.5 percent gives 150 + 100 = 250, and -0.3 percent gives -30 + 100 = 70.
unsigned FeedAdjustmentByte(double percent) { return Byte(Truncate(Finite(percent) * 100.0 + 100.0)); }

unsigned FeedOffsetByte(double percent) { return Byte(Truncate(Finite(percent) * 100.0 + 70.0)); }

unsigned ThicknessByte(double millimetres) { return Byte(Truncate(Finite(millimetres) * 10.0)); }

// Example: mode 1 with suction 10 gives 10 / 2 + 1 = 6.
unsigned SuctionByte(int mode, int suction) { return mode == 0 ? 0u : Byte(suction / 2 + 1); }

unsigned TensionByte(int mode, int tension) {
  switch (mode) {
    case 0: return 0x00;
    case 1: return 0x80;
    case 3: return 0xFE;
    // Example: mode 2 with tension 5 gives 0x85.
    default: return Byte(0x80u + static_cast<unsigned>(tension));
  }
}

unsigned HeaterByte(int mode, int temperature) {
  switch (mode) {
    case 0: return 0;
    case 1: return 1;
    default: return Byte(temperature);
  }
}

RemoteCommand& RemoteCommand::Bytes(std::initializer_list<unsigned> values) {
  for (unsigned value : values) AppendOctal(parameters_, value);
  // The length grows by the number of values, not by the number of escape characters written.
  length_ += values.size();
  return *this;
}

RemoteCommand& RemoteCommand::Word16(int value) {
  const unsigned word = Word(value);
  return Bytes({word, word >> 8});
}

RemoteCommand& RemoteCommand::Text(std::string_view bytes) {
  AppendEscapedBytes(parameters_, bytes);
  length_ += bytes.size();
  return *this;
}

void RemoteCommand::AppendTo(CStringA& text) const {
  text += letters_;
  // Only bits 0 to 15 of the length are sent, because AppendOctal keeps the low byte of each
  // shifted value.
  const auto length = static_cast<unsigned>(length_);
  AppendOctal(text, length);
  AppendOctal(text, length >> 8);
  text += parameters_;
}

void AppendEscapedBytes(CStringA& text, std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII other than backslash passes through. A backslash would start an escape, so
    // it goes as \134, like control and high bytes.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      text += c;
    } else {
      AppendOctal(text, byte);
    }
  }
}

std::string_view CutUtf8(std::string_view utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  const auto isContinuation = [&](std::size_t i) { return (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80; };
  std::size_t end = maxBytes;
  // Example: "abcé" is 61 62 63 C3 A9. Cut to 4, byte 4 (A9) continues a character and first stays
  // 4. Byte 3 (C3) is a lead byte, so end becomes 3 and "abc" is returned.
  if (!isContinuation(end)) return utf8.substr(0, end);
  // The byte after the cut continues a character: back up over the
  // continuation bytes before the cut and drop the lead byte too. Bytes that
  // are not well-formed UTF-8 are cut where they are.
  std::size_t first = end;
  while (first > 0 && isContinuation(first - 1)) --first;
  if (first > 0 && (static_cast<unsigned char>(utf8[first - 1]) & 0xC0) == 0xC0) end = first - 1;
  return utf8.substr(0, end);
}

void AppendPrologue(CStringA& text) {
  text += WakeUpBytes();
  text += kPreamble;
}

void AppendJobName(CStringA& text, std::string_view utf8) {
  // Example: the name "ab" gives JS, length 6 (three zeros, two name bytes, one zero), then those
  // bytes.
  RemoteCommand("JS").Bytes({0, 0, 0}).Text(CutUtf8(utf8, 63)).Bytes({0}).AppendTo(text);
}

void AppendHostName(CStringA& text, std::string_view utf8) {
  RemoteCommand("JH").Bytes({0, 0, 0, 0, 0, 0}).Text(CutUtf8(utf8, 32)).AppendTo(text);
}

void AppendUserName(CStringA& text, std::string_view utf8) {
  RemoteCommand("JU").Bytes({0, 0, 0}).Text(CutUtf8(utf8, 62)).AppendTo(text);
}

void AppendHeader(CStringA& text, int kind, std::string_view bytes, std::size_t width) {
  std::string header(CutUtf8(bytes, width));
  // Padding after the cut makes the text exactly width bytes: "ABC" at width 10 gains seven
  // spaces, so the length is 12.
  header.resize(width, ' ');
  RemoteCommand("HD").Bytes({0, Byte(kind)}).Text(header).AppendTo(text);
}

void AppendJobTexts(CStringA& text, const JobTexts& texts) {
  AppendJobName(text, Utf8(texts.jobName));
  AppendHostName(text, Utf8(texts.hostName));
  AppendUserName(text, Utf8(texts.userName));
  // The headers are already narrow text and go as their bytes, without conversion to UTF-8.
  AppendHeader(text, 1, texts.header1.view(), 40);
  AppendHeader(text, 2, texts.header2.view(), 10);
}

void AppendMediaSelection(CStringA& text, int mediaMode, int predefinedNumber) {
  if (mediaMode <= 0) return;
  // Example: predefined number 11 in mode 2 gives 12. A negative mode sends nothing, like 0.
  const unsigned media = mediaMode == 1 ? 0u : Byte(static_cast<unsigned>(predefinedNumber) + 1u);
  RemoteCommand("EX").Bytes({0, 0, 0, 0, 0x1C, media, 0}).AppendTo(text);
}

void AppendSetting(CStringA& text, unsigned code, unsigned value) {
  RemoteCommand("SN").Bytes({0, code, value}).AppendTo(text);
}

void AppendDryingTime(CStringA& text, unsigned kind, int time) {
  RemoteCommand("DR").Bytes({0, kind}).Word16(time).AppendTo(text);
}

void AppendSaveSettings(CStringA& text) { RemoteCommand("SV").AppendTo(text); }

void AppendPaperPath(CStringA& text) { RemoteCommand("PP").Bytes({0, 3, 0}).AppendTo(text); }

void AppendPageSetup(CStringA& text, const PageSetup& setup) {
  text += "\\033\\000\\000\\000";
  for (int i = 0; i < setup.initialiseCount; ++i) text += "\\033@";
  text += "\\033(G\\001\\000\\001";

  const unsigned unitBase = Word(setup.unitBase);
  text += "\\033(U\\005\\000";
  // The vertical unit is sent twice, then the horizontal unit, then the base as two bytes, low
  // first.
  for (unsigned value : {Byte(setup.unitVertical), Byte(setup.unitVertical), Byte(setup.unitHorizontal), unitBase,
                         unitBase >> 8}) {
    AppendOctal(text, value);
  }

  text += setup.unidirectional ? "\\033U\\061" : "\\033U\\060";
  text += "\\033(K\\002\\000\\000\\002";

  text += "\\033(i\\003\\000";
  for (unsigned value : {setup.weaveFirst, setup.weaveSecond, 0u}) AppendOctal(text, value);

  text += "\\033(e\\002\\000\\000";
  AppendOctal(text, Byte(setup.dotSize));

  if (setup.sendInkLayers) {
    text += "\\033(E\\002\\000\\000";
    // The byte carries the layer count less one, so 1 layer sends 0.
    AppendOctal(text, Byte(static_cast<unsigned>(setup.inkLayers) - 1u));
  }

  text += "\\033(c\\010\\000";
  AppendInt32(text, setup.pageFormatTop);
  AppendInt32(text, setup.pageFormatBottom);

  text += "\\033(S\\010\\000";
  AppendInt32(text, setup.paperWidth);
  AppendInt32(text, setup.paperLength);

  const unsigned resolutionBase = Word(setup.resolutionBase);
  text += "\\033(D\\004\\000";
  // Here the base comes first, low byte first, before the vertical and horizontal values.
  for (unsigned value : {resolutionBase, resolutionBase >> 8, Byte(setup.resolutionVertical),
                         Byte(setup.resolutionHorizontal)}) {
    AppendOctal(text, value);
  }
}

}  // namespace kvx::epson
