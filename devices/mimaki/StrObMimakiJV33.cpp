/*
 * Keeps the JV33 print settings as a versioned record and turns them into printer command text.
 * DescribeFields names the fields in stored order. m_nQcByte stays outside the record, so Load
 * resets it and CopyData copies it by hand. GenRawData looks up a pass count from the ink count,
 * mode row and quality. It then appends settings, user commands, head and pass flag, print origin,
 * a PP command and the white-ink command, and preProcess produces RawData.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiJV33.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>

#include "devices/mimaki/MimakiPassTables.h"
#include "devices/mimaki/MimakiQCommands.h"

IMPLEMENT_SERIAL(CStrObMimakiJV33, CStrObString, 1)

namespace {

using namespace kvx::mimaki;

// This label is passed to DotSizeByte and PassTableByte along with the inputs they check.
const wchar_t kGenRawData[] = L"CStrObMimakiJV33::GenRawData";

// The pass count for the object's ink count, row and quality, or -1 when the
// combination lies outside the pass tables.
int LookUpPassCount(int inkCount, int row, int quality) {
  // Four inks use table A and five to eight inks use table B. For example, six inks look in B,
  // while three or nine give -1.
  if (inkCount == 4) return PassCount(kPassTableA, row, quality);
  if (inkCount >= 5 && inkCount <= 8) return PassCount(kPassTableB, row, quality);
  return -1;
}

}  // namespace

void CStrObMimakiJV33::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nDirection", m_nDirection);
  visitor.Field("m_nQuality", m_nQuality);
  visitor.Field("m_nDotSize", m_nDotSize);
  visitor.Field("m_nReserved", m_nReserved);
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
  visitor.Field("m_nWaveIndex", m_nWaveIndex);
  // The last five fields carry since values. m_nPassFlag appears from record version 2, and the
  // white-ink, print-order and layer fields appear from version 3.
  visitor.Field("m_nPassFlag", m_nPassFlag, 2);
  visitor.Field("m_bUseWhiteInk", m_bUseWhiteInk, 3);
  visitor.Field("m_nPrintOrder", m_nPrintOrder, 3);
  visitor.Field("m_nLayerMode", m_nLayerMode, 3);
  visitor.Field("m_nWhiteInk", m_nWhiteInk, 3);
}

void CStrObMimakiJV33::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiJV33::Load(CReadByteStream* stream) {
  LoadRecord(stream, L"CStrObMimakiJV33::Load", __LINE__);
  // m_nQcByte is not part of the record, so a loaded object starts from 0.
  m_nQcByte = 0;
}

void CStrObMimakiJV33::CopyData(const CStrOb& other) {
  // m_nQcByte is the one value outside the record, so it is copied by hand, and only when
  // CopyRecord reports success. The cast treats other as a JV33.
  if (CopyRecord(other)) m_nQcByte = static_cast<const CStrObMimakiJV33&>(other).m_nQcByte;
}

COVUIPropertyPage* CStrObMimakiJV33::CreatePropertyPage(int index) {
  // Indices outside 0..GetNumPropertyPage()-1 return nullptr before the registry is asked.
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObMimakiJV33::GenRawData() {
  RawData().Empty();
  CStringA text;

  // A -1 lookup result is still passed on, together with the ink count, row, quality and label.
  const unsigned passByte = PassTableByte(LookUpPassCount(m_nInkCount, m_nModeRow, m_nQuality), m_nInkCount, m_nModeRow,
                                          m_nQuality, kGenRawData);

  // The text is built in this order: settings and drying commands, user commands, head and pass
  // flag, print origin, PP, then white ink. Here .last carries the wave index.
  AppendSettingsCommands(text, *this,
                         {.dotSize = DotSizeByte(m_nDotSize, kGenRawData),
                          .resolution1 = m_nResolution1,
                          .resolution2 = m_nResolution2,
                          .passes = passByte,
                          .flag = Byte(m_nPassFlag),
                          .direction = Byte(m_nDirection),
                          .overprint = OverprintByte(m_bSendOverprint, m_nOverprint),
                          .last = Byte(m_nWaveIndex)},
                         DryingCommandOf(*this, Byte(m_nQcByte)));
  AppendUserCommands(text, m_strUserCommands);
  // Any nonzero m_nPassFlag, for example 2, is sent as 1 here, while the settings above get
  // Byte(m_nPassFlag) unchanged.
  AppendHeadAndPassFlag(text, m_nPassFlag ? 1u : 0u);
  AppendPrintOriginCommand(text);
  AppendCommand(text, "PP", {kPrinterValue, kPrinterValue, kPrinterValue});
  // The white-ink, layer and print-order fields used here are stored only in version 3 records.
  AppendWhiteInkCommand(text, m_nWhiteInk, m_bUseWhiteInk, m_nLayerMode, m_nPrintOrder);

  // preProcess turns the finished text into RawData only after every command has been appended.
  RawData() = preProcess(text);
}
