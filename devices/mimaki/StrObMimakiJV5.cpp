/*
 * Keeps the JV5 print settings as a versioned record and builds its command text once per
 * generation through the one-shot base. The pass count comes from the first eight rows of pass
 * table A or B. The table is chosen by ink count and, for eight inks, by m_bUseTableA.
 * BuildCommandText appends the settings and drying commands, then the head and pass flag before
 * the user commands, and adds no print-origin or PP command. Load clears m_nQcByte and
 * m_bGenerated so that the next send regenerates the text.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiJV5.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>

#include "devices/mimaki/MimakiPassTables.h"
#include "devices/mimaki/MimakiQCommands.h"

IMPLEMENT_SERIAL(CStrObMimakiJV5, CStrObMimakiOneShot, 1)

namespace {

using namespace kvx::mimaki;

// These labels go to the log and the byte helpers, and kSourceFile also feeds the send traits.
const wchar_t kSourceFile[] = L"StrObMimakiJV5";
const wchar_t kGenRawData[] = L"CStrObMimakiJV5::GenRawData";

// The JV5 knows the first eight rows of the pass tables.
constexpr std::size_t kRows = 8;

// The pass count for the ink count, table choice, row and quality, or -1
// when the combination lies outside the pass tables.
int LookUpPassCount(int inkCount, int useTableA, int row, int quality) {
  // Both spans stop at kRows, so rows past the eighth in either table are never searched here.
  const std::span<const PassTableRow> tableA = std::span(kPassTableA).first(kRows);
  const std::span<const PassTableRow> tableB = std::span(kPassTableB).first(kRows);
  // Unlike the JV33 lookup, only 4, 6 and 8 inks are accepted, so 5 or 7 inks give -1.
  switch (inkCount) {
    case 4:
      return PassCount(tableA, row, quality);
    case 6:
      return PassCount(tableB, row, quality);
    case 8:
      // With eight inks, m_bUseTableA decides: nonzero picks table A and zero picks table B.
      return PassCount(useTableA ? tableA : tableB, row, quality);
    default:
      return -1;
  }
}

}  // namespace

void CStrObMimakiJV5::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nDirection", m_nDirection);
  visitor.Field("m_nQuality", m_nQuality);
  visitor.Field("m_nDotSize", m_nDotSize);
  // Reading the old integer into a local keeps every later field in place. A version 4 record
  // holds both this integer and the port parameter fields below.
  if (visitor.Version() <= 4) {
    int dropped = 0;  // records up to version 4 hold an integer here that is no longer used
    visitor.Field("dropped", dropped);
  }
  visitor.Field("m_bSendOverprint", m_bSendOverprint);
  visitor.Field("m_nOverprint", m_nOverprint);
  visitor.Field("m_bSendDryTimeScan", m_bSendDryTimeScan);
  visitor.Field("m_nDryTimeScan", m_nDryTimeScan);
  visitor.Field("m_bSendDryTimeEnd", m_bSendDryTimeEnd);
  visitor.Field("m_nDryTimeEnd", m_nDryTimeEnd);
  visitor.Field("m_bSendFeedCorrection", m_bSendFeedCorrection);
  visitor.Field("m_nFeedCorrection", m_nFeedCorrection);
  visitor.Field("m_bCut", m_bCut);
  visitor.Field("m_bUseHeaterGlobal", m_bUseHeaterGlobal);
  visitor.Field("m_bUsePreHeater", m_bUsePreHeater);
  visitor.Field("m_nPreHeaterTemp", m_nPreHeaterTemp);
  visitor.Field("m_bUsePrintHeater", m_bUsePrintHeater);
  visitor.Field("m_nPrintHeaterTemp", m_nPrintHeaterTemp);
  visitor.Field("m_bUseAfterHeater", m_bUseAfterHeater);
  visitor.Field("m_nAfterHeaterTemp", m_nAfterHeaterTemp);
  visitor.Field("m_bUseStandByTime", m_bUseStandByTime);
  visitor.Field("m_nStandByTime", m_nStandByTime);
  visitor.Field("m_bUseOFFTime", m_bUseOFFTime);
  visitor.Field("m_nOFFTime", m_nOFFTime);
  visitor.Field("m_bUseAbsorbationFan", m_bUseAbsorbationFan);
  visitor.Field("m_nAbsorbationFanLevel", m_nAbsorbationFanLevel);
  visitor.Field("m_nModeRow", m_nModeRow);
  visitor.Field("m_nInkCount", m_nInkCount);
  visitor.Field("m_strPassList", m_strPassList);
  visitor.Field("m_nResolution1", m_nResolution1);
  visitor.Field("m_nResolution2", m_nResolution2);
  visitor.Field("m_strUserCommands", m_strUserCommands);
  // The since values 2, 3 and 4 mark which record versions hold these trailing fields.
  visitor.Field("m_nPassFlag", m_nPassFlag, 2);
  visitor.Field("m_bUseTableA", m_bUseTableA, 3);
  visitor.Field("m_strPortParameter", m_strPortParameter, 4);
  visitor.Field("m_nPortParameter", m_nPortParameter, 4);
}

void CStrObMimakiJV5::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiJV5::Load(CReadByteStream* stream) {
  LoadRecord(stream, L"CStrObMimakiJV5::Load", __LINE__);
  // m_nQcByte is not stored. Clearing m_bGenerated lets the next GenRawData rebuild the text.
  m_nQcByte = 0;
  m_bGenerated = 0;
}

void CStrObMimakiJV5::CopyData(const CStrOb& other) {
  // m_nQcByte lies outside the record, so it is copied by hand, and only when CopyRecord reports
  // success.
  if (CopyRecord(other)) m_nQcByte = static_cast<const CStrObMimakiJV5&>(other).m_nQcByte;
}

COVUIPropertyPage* CStrObMimakiJV5::CreatePropertyPage(int index) {
  // Indices outside 0..GetNumPropertyPage()-1 give nullptr instead of a page.
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

const CStrObMimakiOneShot::SendTraits& CStrObMimakiJV5::Traits() const {
  // false selects the shorter write-failure log, which leaves out the port's return value.
  static const SendTraits traits = {kSourceFile, L"CStrObMimakiJV5::DoPortCommunication", false};
  return traits;
}

void CStrObMimakiJV5::BuildCommandText(CStringA& text) {
  // A -1 lookup result still goes to PassTableByte, which also receives the ink count, row,
  // quality and the GenRawData label.
  const unsigned passByte = PassTableByte(LookUpPassCount(m_nInkCount, m_bUseTableA, m_nModeRow, m_nQuality),
                                          m_nInkCount, m_nModeRow, m_nQuality, kGenRawData);

  AppendSettingsCommands(text, *this,
                         {.dotSize = DotSizeByte(m_nDotSize, kGenRawData),
                          .resolution1 = m_nResolution1,
                          .resolution2 = m_nResolution2,
                          .passes = passByte,
                          .flag = Byte(m_nPassFlag),
                          .direction = Byte(m_nDirection),
                          .overprint = OverprintByte(m_bSendOverprint, m_nOverprint),
                          .last = 0u},
                         DryingCommandOf(*this, Byte(m_nQcByte)));
  // Any nonzero m_nPassFlag, for example 2, is sent as 1. Here the head command comes before the
  // user commands, the reverse of JV33 and JV34.
  AppendHeadAndPassFlag(text, m_nPassFlag ? 1u : 0u);
  AppendUserCommands(text, m_strUserCommands);
}
