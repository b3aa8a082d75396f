#include <kvxspooldata/devices/mimaki/StrObMimakiJV33.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/mimaki/MimakiPassTables.h"
#include "devices/mimaki/MimakiQCommands.h"

#include <array>

IMPLEMENT_SERIAL(CStrObMimakiJV33, CStrObString, 1)

namespace {

using namespace kvx::mimaki;

const wchar_t kSourceFile[] = L"StrObMimakiJV33";
const wchar_t kGenRawData[] = L"CStrObMimakiJV33::GenRawData";

// The "QP" dot-size byte for m_nDotSize 0 (variable), 1, 2, 3 (small,
// medium, large).
constexpr std::array<unsigned, 4> kDotSizeBytes = {0x01, 0x10, 0x11, 0x12};

// The pass count for the object's ink count, row and quality, or -1 when the
// combination lies outside the pass tables.
int LookUpPassCount(int inkCount, int row, int quality) {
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
  visitor.Field("m_nPassFlag", m_nPassFlag, 2);
  visitor.Field("m_bUseWhiteInk", m_bUseWhiteInk, 3);
  visitor.Field("m_nPrintOrder", m_nPrintOrder, 3);
  visitor.Field("m_nLayerMode", m_nLayerMode, 3);
  visitor.Field("m_nWhiteInk", m_nWhiteInk, 3);
}

void CStrObMimakiJV33::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiJV33::Load(CReadByteStream* stream) {
  LoadRecord(stream, L"CStrObMimakiJV33::Load", __LINE__);
  m_nQcByte = 0;
}

void CStrObMimakiJV33::CopyData(const CStrOb& other) {
  if (CopyRecord(other)) m_nQcByte = static_cast<const CStrObMimakiJV33&>(other).m_nQcByte;
}

COVUIPropertyPage* CStrObMimakiJV33::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObMimakiJV33::GenRawData() {
  RawData().Empty();
  CStringA text;

  unsigned passByte = kPrinterValue;
  const int passes = LookUpPassCount(m_nInkCount, m_nModeRow, m_nQuality);
  if (passes >= 0) {
    passByte = Byte(passes);
  } else {
    KvxLog(DebugLevels::Warning, kSourceFile, __LINE__,
           L"!!!%s: ink count %d, print mode row %d and quality %d lie outside the pass tables; the printer keeps its "
           L"pass count",
           kGenRawData, m_nInkCount, m_nModeRow, m_nQuality);
  }

  unsigned dotSizeByte = kPrinterValue;
  if (m_nDotSize >= 0 && m_nDotSize < static_cast<int>(kDotSizeBytes.size())) {
    dotSizeByte = kDotSizeBytes[static_cast<std::size_t>(m_nDotSize)];
  } else {
    KvxLog(DebugLevels::Warning, kSourceFile, __LINE__, L"!!!%s: dot size %d is unknown; the printer keeps its dot size",
           kGenRawData, m_nDotSize);
  }

  AppendHeaterCommand(text, {.useHeaterGlobal = m_bUseHeaterGlobal,
                             .usePreHeater = m_bUsePreHeater,
                             .preHeaterTemp = m_nPreHeaterTemp,
                             .usePrintHeater = m_bUsePrintHeater,
                             .printHeaterTemp = m_nPrintHeaterTemp,
                             .useAfterHeater = m_bUseAfterHeater,
                             .afterHeaterTemp = m_nAfterHeaterTemp,
                             .useStandByTime = m_bUseStandByTime,
                             .standByTime = m_nStandByTime,
                             .useOffTime = m_bUseOFFTime,
                             .offTime = m_nOFFTime});

  text += "Q@\\000";

  text.AppendFormat("QP\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o", 11u, dotSizeByte,
                    LowByte(m_nResolution1), HighByte(m_nResolution1), LowByte(m_nResolution2),
                    HighByte(m_nResolution2), passByte, Byte(m_nPassFlag), Byte(m_nDirection),
                    m_bSendOverprint ? Byte(m_nOverprint) : kPrinterValue, kPrinterValue, Byte(m_nWaveIndex));

  AppendFeedCorrectionCommand(text, m_bSendFeedCorrection, m_nFeedCorrection);

  text.AppendFormat("QC\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o", 11u, kPrinterValue,
                    m_bCut ? 1u : 0u, m_bSendDryTimeScan ? Byte(m_nDryTimeScan) : kPrinterValue,
                    m_bSendDryTimeEnd ? LowByte(m_nDryTimeEnd) : kPrinterValue,
                    m_bSendDryTimeEnd ? HighByte(m_nDryTimeEnd) : kPrinterValue, Byte(m_nQcByte),
                    m_bUseAbsorbationFan ? Byte(m_nAbsorbationFanLevel) : kPrinterValue, kPrinterValue, 0u,
                    kPrinterValue, 0u);

  // The user's own command text goes in unchanged (as the platform's narrow
  // text, UTF-8); its escapes become bytes together with the rest below. It
  // is appended, never used as a format.
  text += CStringA(m_strUserCommands);

  text.AppendFormat("QH\\001\\%03o", kPrinterValue);
  text.AppendFormat("PB\\001\\%03o", m_nPassFlag ? 1u : 0u);
  text += "PO\\003\\000\\000\\000";
  text.AppendFormat("PP\\003\\%03o\\%03o\\%03o", kPrinterValue, kPrinterValue, kPrinterValue);
  if (m_nWhiteInk == 1 && m_bUseWhiteInk) {
    text.AppendFormat("PL\\%03o\\%03o\\%03o\\%03o\\%03o", 4u, 1u, Byte(m_nLayerMode), Byte(m_nPrintOrder), 0u);
  }

  RawData() = preProcess(text);
}
