/*
 * Builds a binary start-of-job stream for a printer family from device parameters held in m_Data.
 * Derive turns the stored settings into the bytes to send. BuildRawData then writes a 0x11
 * preamble, enters remote mode, sends identification, media, feed, path, drying and ink commands,
 * leaves remote mode and ends with ESC ( page commands. m_Data is persisted as one XML document:
 * DescribeFields passes it to the record visitor as the single field "m_strDevData", and Load
 * reads a version and the document directly.
 */
#include <kvxspooldata/devices/epson/StrObEpsonScTx000.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/LogReporter.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "devices/epson/EpsonRemoteCommands.h"

IMPLEMENT_SERIAL(CStrObEpsonScTx000, CStrObString, 1)

using NSByteVector::ByteVector;
using NSByteVector::C1BDat;
using NSByteVector::C2BDat;
using NSByteVector::CByteSeq;
using NSByteVector::CLeDword;
using NSByteVector::CLeWord;

namespace {

constexpr std::uint8_t ESC = 0x1B;

// A value as one parameter byte.
std::uint8_t Low(int value) { return static_cast<std::uint8_t>(kvx::epson::Byte(value)); }

// A stored number for arithmetic: NaN counts as 0.
double Stored(double value) { return kvx::epson::Finite(value); }

// trunc(clamp(value, low, high)).
int ClampTruncate(double value, double low, double high) {
  // NaN becomes 0 before clamping; e.g. (300, 1, 255) gives 255 and (12.9, 0, 15) gives 12.
  return kvx::epson::Truncate(std::clamp(kvx::epson::Finite(value), low, high));
}

// A remote command: its two letters and its parameters with their 16-bit
// length.
void Remote(ByteVector& out, const char* letters, const ByteVector& parameters) {
  NSByteVector::Append(out, letters);
  NSByteVector::Append(out, C2BDat(parameters));
}

// ESC ( letter and the parameters with their 16-bit length.
void EscParen(ByteVector& out, char letter, const ByteVector& parameters) {
  NSByteVector::Append(out, ESC);
  NSByteVector::Append(out, static_cast<std::uint8_t>('('));
  NSByteVector::Append(out, static_cast<std::uint8_t>(letter));
  NSByteVector::Append(out, C2BDat(parameters));
}

// UTF-8 text cut to at most maxBytes, never inside a character.
ByteVector Utf8Text(const CStringW& text, std::size_t maxBytes) {
  const std::string utf8 = kvx::WideToUtf8(text.view());
  const std::string_view cut = kvx::epson::CutUtf8(utf8, maxBytes);
  return ByteVector(cut.begin(), cut.end());
}

// The numbers of "major.minor.build" in order; a missing or unreadable one
// counts 0, a too large one saturates.
std::array<int, 3> VersionNumbers(const CStringW& version) {
  std::array<int, 3> numbers{0, 0, 0};
  const std::wstring& text = version.str();
  std::size_t at = 0;
  // Stops at the first part that has no digits or is not followed by a dot, and later numbers stay
  // 0; e.g. "10.0.19045" gives 10, 0, 19045 and "6.x" gives 6, 0, 0.
  for (int& number : numbers) {
    long long value = 0;
    bool any = false;
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') {
      // Clamping at each step to INT_MAX keeps value within long long and makes the later int cast
      // exact.
      value = std::min<long long>(value * 10 + (text[at] - L'0'), INT_MAX);
      any = true;
      ++at;
    }
    if (!any) break;
    number = static_cast<int>(value);
    if (at >= text.size() || text[at] != L'.') break;
    ++at;
  }
  return numbers;
}

// The "JX" parameters: 00 00, then each identification text as its tag and
// the length-prefixed text.
ByteVector Identification(const CStringW& jobName) {
  kvx::IIdentity& identity = kvx::Identity();
  const std::array<int, 3> os = VersionNumbers(identity.OsVersion());
  CStringW osText;
  // The OS text takes the form major.minor(build), e.g. "6.1(7601)", and is cut to 10 bytes below.
  osText.Format(L"%d.%d(%d)", os[0], os[1], os[2]);
  const CStringW rip = CStringW(CStrObEpsonScTx000::kRipName) + CStringW(CStrObEpsonScTx000::kRipVersion);
  struct Row {
    std::uint8_t tag;
    ByteVector text;
  };
  // Byte limits per text: job name 32, user and computer name 16, OS text 10, RIP name and version
  // 40; row 0x01 carries the single byte 0x01.
  const Row rows[] = {
      {0x01, ByteVector{0x01}},
      {0x08, Utf8Text(jobName, 32)},
      {0x0C, Utf8Text(identity.UserName(), 16)},
      {0x0D, Utf8Text(identity.ComputerName(), 16)},
      {0x17, Utf8Text(osText, 10)},
      {0x18, Utf8Text(rip, 40)},
  };
  // After the two leading zeros, each row adds its tag and then its text through C1BDat.
  ByteVector parameters{0x00, 0x00};
  for (const Row& row : rows) {
    NSByteVector::Append(parameters, row.tag);
    NSByteVector::Append(parameters, C1BDat(row.text));
  }
  return parameters;
}

// What the stored settings send.
struct DerivedValues {
  // These defaults are what gets sent when a setting does not apply, e.g. thickness 0x80 and media
  // code 0xFF.
  int cut = 0;
  int borderlessCut = 0;
  std::uint8_t ink = 0x51;
  int mediaCode = 0xFF;
  int printerSlot = 0;
  int printerMediaType = 0;
  std::uint8_t pathFirst = 0x02;
  std::uint8_t pathSecond = 0x00;
  int platenGap = 0;
  int feed = 0;
  int suction = 0;
  int tension = 0;
  int thickness = 0x80;
  int feedOffset = 0;
  std::uint8_t borderlessFirst = 0x00;
  std::uint8_t borderlessSecond = 0x00;
  std::uint8_t direction = 0;
};

DerivedValues Derive(const CStrObEpsonDevData<CDevParmsDataScTx000>& data) {
  const CDevParmsDataScTx000& d = data.m_DevParms;
  DerivedValues v;
  // Cut modes apply only to roll sources; the borderless cut also needs m_nBorderless to be
  // nonzero.
  const bool roll = d.m_ePaperSource == MSP_ROLL1 || d.m_ePaperSource == MSP_ROLL2 || d.m_ePaperSource == MSP_AUTO_ROLL;
  if (roll) {
    v.cut = d.m_eCutMode;
    if (data.m_nBorderless != 0) v.borderlessCut = d.m_eBorderlessCutMode;
  }
  switch (d.m_eBlackInkMode) {
    case BIM_PHOTO: v.ink = 0x31; break;
    case BIM_BOTH_RECOMMENDED:
    case BIM_BOTH_ANY: v.ink = 0x71; break;
    default: v.ink = 0x51; break;  // matte, the default mode, also for an unknown value
  }
  // Predefined media sends its selection as the media code; printer-defined media sends it as the
  // slot, with the media type, for the EX command in BuildRawData.
  if (d.m_eMediaMode == MEM_PREDEFINED) v.mediaCode = d.m_nMediaSelection;
  if (d.m_eMediaMode == MEM_PRINTER_DEFINED) {
    v.printerSlot = d.m_nMediaSelection;
    v.printerMediaType = d.m_eMediaType;
  }
  switch (d.m_ePaperSource) {
    case MSP_ROLL1: v.pathFirst = 0x03, v.pathSecond = 0x00; break;
    case MSP_MANUAL_FRONT: v.pathFirst = 0x02, v.pathSecond = 0x01; break;
    case MSP_ROLL2: v.pathFirst = 0x03, v.pathSecond = 0x01; break;
    case MSP_AUTO_ROLL: v.pathFirst = 0x03, v.pathSecond = 0x80; break;
    default: v.pathFirst = 0x02, v.pathSecond = 0x00; break;  // manual, and any unknown source
  }
  // Gap, feed, suction, tension and thickness come from the settings only for user-defined media;
  // otherwise they stay at their defaults.
  if (d.m_eMediaMode == MEM_USER_DEFINED) {
    v.platenGap = d.m_ePlatenGap;
    // A feed adjustment of 0.5 gives 0.5*100+101 = 151; -2 gives -99, which is clamped to 1.
    v.feed = d.m_ePaperFeedMode == PFM_USER ? ClampTruncate(Stored(d.m_dPaperFeedAdjustment) * 100.0 + 101.0, 1, 255) : 0;
    // Integer halving and then +1: suction 40 gives 21, and 200 gives 101, which is clamped to 85.
    v.suction = d.m_ePaperSuctionMode == PSM_USER ? std::clamp(d.m_nPaperSuction / 2 + 1, 1, 85) : 0;
    v.tension = d.m_ePaperTension;
    // Thickness times 10 within 0..15, e.g. 1.2 gives 12; any mode other than user sends 0x80.
    v.thickness = d.m_ePaperThicknessMode == PTM_USER ? ClampTruncate(Stored(d.m_dPaperThickness) * 10.0, 0, 15) : 0x80;
  }
  // Independent of media mode; an offset of -0.5 gives 21 and 0 gives 71.
  if (d.m_eFeedOffsetMode == POM_USER) v.feedOffset = ClampTruncate(Stored(d.m_dPaperFeedOffset) * 100.0 + 71.0, 1, 141);
  // Only a positive m_nBorderless sets these, while any nonzero value enables the borderless cut
  // above.
  if (data.m_nBorderless > 0) v.borderlessFirst = 0xD5, v.borderlessSecond = 0xFF;
  // Every direction other than DIR_BIDIRECTIONAL sends 1.
  v.direction = d.m_eDirection != DIR_BIDIRECTIONAL ? 1 : 0;
  return v;
}

}  // namespace

ByteVector CStrObEpsonScTx000::BuildRawData() {
  const CDevParmsDataScTx000& d = m_Data.m_DevParms;
  const DerivedValues v = Derive(m_Data);
  ByteVector out;
  // Space for the 16384-byte preamble plus the commands that follow.
  out.reserve(32768);

  NSByteVector::Append(out, CByteSeq(0x11, 16384));
  out.insert(out.end(), {0x00, 0x00, 0x00, ESC, 0x01});
  NSByteVector::Append(out, "@EJL 1284.4\n@EJL     \n");
  out.insert(out.end(), {ESC, '@'});
  ByteVector remote{0x00};
  NSByteVector::Append(remote, "REMOTE1");
  // ESC ( R with 00 "REMOTE1" enters remote mode, which the ESC 00 00 00 below leaves.
  EscParen(out, 'R', remote);

  Remote(out, "JX", Identification(m_Data.m_strJobName));
  // Only printer-defined media sends this EX with the slot and media type.
  if (d.m_eMediaMode == MEM_PRINTER_DEFINED) {
    Remote(out, "EX", {0x00, 0x00, 0x00, 0x00, 0x1C, Low(v.printerSlot), Low(v.printerMediaType)});
  }
  Remote(out, "MI", {0x00, 0x01, Low(v.mediaCode), 0xFF});
  Remote(out, "SN", {0x00, 0x01, Low(v.platenGap)});
  Remote(out, "SN", {0x00, 0x04, Low(v.feed)});
  Remote(out, "SN", {0x00, 0x05, Low(v.suction)});
  Remote(out, "SN", {0x00, 0x89, Low(v.tension)});
  Remote(out, "PH", {0x00, Low(v.thickness)});
  Remote(out, "SN", {0x00, 0x82, Low(v.feedOffset)});
  Remote(out, "SN", {0x00, 0x08, 0x00});
  Remote(out, "SN", {0x00, 0x84, Low(v.borderlessCut)});
  // FP carries 0xD5 0xFF only when borderless, and 00 00 otherwise.
  Remote(out, "FP", {0x00, v.borderlessFirst, v.borderlessSecond});
  Remote(out, "PP", {0x00, v.pathFirst, v.pathSecond});
  Remote(out, "AC", {0x00, Low(v.cut)});
  Remote(out, "AC", {0x00, 0x40});
  Remote(out, "EX", {0x00, 0x00, 0x00, 0x00, 0x05, 0x00});
  Remote(out, "EX", {0x00, 0x00, 0x00, 0x00, 0x14, 0x00});
  // The drying time per page is sent as a little-endian 16-bit word after 00 01.
  Remote(out, "DR", ByteVector{0x00, 0x01} + CLeWord(static_cast<std::uint16_t>(kvx::epson::Word(d.m_nDryingTimePerPage))));
  Remote(out, "IK", {0x00, v.ink});
  // Leaves remote mode.
  out.insert(out.end(), {ESC, 0x00, 0x00, 0x00, ESC, '@'});

  // Low keeps one byte of each divisor, and the same bytes feed both the U and D commands.
  const std::uint8_t vertical = Low(m_Data.m_nUnitDivisorVertical);
  const std::uint8_t horizontal = Low(m_Data.m_nUnitDivisorHorizontal);
  EscParen(out, 'G', {0x01});
  // Units of 1/2880 inch divided by the divisors.
  EscParen(out, 'U', {vertical, vertical, horizontal, 0x40, 0x0B});
  out.insert(out.end(), {ESC, 'U', v.direction});
  EscParen(out, 'K', {0x00, 0x02});
  EscParen(out, 'i', {0x01, Low(d.m_nWeave), 0x00});
  EscParen(out, 'e', {0x00, Low(d.m_nDotSize)});
  // Top and bottom, then width and length, each as a little-endian 32-bit value.
  EscParen(out, 'c', ByteVector{} + CLeDword(static_cast<std::uint32_t>(m_Data.m_nPageFormatTop)) +
                         CLeDword(static_cast<std::uint32_t>(m_Data.m_nPageFormatBottom)));
  EscParen(out, 'S', ByteVector{} + CLeDword(static_cast<std::uint32_t>(m_Data.m_nPaperWidth)) +
                         CLeDword(static_cast<std::uint32_t>(m_Data.m_nPaperLength)));
  // Uses the same 0x40 0x0B pair as ESC ( U, followed by the vertical and horizontal divisors.
  EscParen(out, 'D', {0x40, 0x0B, vertical, horizontal});
  return out;
}

void CStrObEpsonScTx000::GenRawData() {
  const ByteVector bytes = BuildRawData();
  // The explicit length keeps zero bytes in the string; a constructor without a length would stop
  // at the first one.
  RawData() = CStringA(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

CStringW CStrObEpsonScTx000::Document() {
  CStringW document;
  m_Data.SaveToXml(document, 1, 1);
  return document;
}

bool CStrObEpsonScTx000::ReadDocument(const CStringW& document) {
  if (m_Data.LoadFromXml(document.GetString(), 1, 1)) return true;
  KvxLog(DebugLevels::Error, L"StrObEpsonScTx000", __LINE__,
         L"***CStrObEpsonScTx000: the device parameters do not parse; the settings are left as they were");
  return false;
}

void CStrObEpsonScTx000::DescribeFields(kvx::RecordVisitor& visitor) {
  CStringW document;
  if (!visitor.Loading()) document = Document();
  // shown holds the text before the visitor runs, so a change made by the visitor can be detected.
  const CStringW shown = document;
  visitor.Field("m_strDevData", document);
  // When loading, the document always comes from the record; when saving, it is parsed back only
  // if the visitor altered it.
  if (visitor.Loading() || document != shown) ReadDocument(document);
}

void CStrObEpsonScTx000::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObEpsonScTx000::Load(CReadByteStream* stream) {
  int version = 0;
  *stream >> version;
  // A newer stored version is reported through InvalidSpoolFileKillJob before the document is
  // read.
  if (version > VERSION) {
    InvalidSpoolFileKillJob(L"CStrObEpsonScTx000::Load", __LINE__, VERSION, version,
                            L"Unable to load device parameters for Epson SurecColor Tx000. Unknown version of data.");
  }
  CStringW document;
  *stream >> document;
  // The parse result is not returned; a bad document is only logged by ReadDocument.
  ReadDocument(document);
}

void CStrObEpsonScTx000::CopyData(const CStrOb& other) {
  const auto* source = dynamic_cast<const CStrObEpsonScTx000*>(&other);
  // Copies only from another object of exactly the same runtime class; a different type, a null
  // cast result or a self copy leaves m_Data as it is.
  if (source == nullptr || source == this || source->GetRuntimeClass() != GetRuntimeClass()) return;
  m_Data = source->m_Data;
}

COVUIPropertyPage* CStrObEpsonScTx000::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}
