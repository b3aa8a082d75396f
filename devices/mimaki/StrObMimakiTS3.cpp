/*
 * Builds the printer's setup command text in GenRawData from stored settings and keeps the
 * preProcess output as raw data. DescribeFields gives the record order used by save, load and
 * copy. One helper call writes the main settings block from the print mode values, a drying
 * command and a switch for the heater command. Gap and user commands, the head and pass flag,
 * print origin, an all-default "PP" and the white ink command then follow in that order.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiTS3.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>

#include "devices/mimaki/MimakiQCommands.h"

IMPLEMENT_SERIAL(CStrObMimakiTS3, CStrObString, 1)

namespace {

using namespace kvx::mimaki;

const wchar_t kGenRawData[] = L"CStrObMimakiTS3::GenRawData";

}  // namespace

// This order is the stored record layout; m_bSkipHeaterCommand is stored only from record version
// 2.
void CStrObMimakiTS3::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nDirection", m_nDirection);
  visitor.Field("m_nQuality", m_nQuality);
  visitor.Field("m_nDotSize", m_nDotSize);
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
  visitor.Field("m_bColorPattern", m_bColorPattern);
  visitor.Field("m_bUseAbsorbationFan", m_bUseAbsorbationFan);
  visitor.Field("m_nAbsorbationFanLevel", m_nAbsorbationFanLevel);
  visitor.Field("m_nInkCount", m_nInkCount);
  visitor.Field("m_strPassList", m_strPassList);
  visitor.Field("m_nResolution1", m_nResolution1);
  visitor.Field("m_nResolution2", m_nResolution2);
  visitor.Field("m_strUserCommands", m_strUserCommands);
  visitor.Field("m_nWaveIndex", m_nWaveIndex);
  visitor.Field("m_bHighSpeed", m_bHighSpeed);
  visitor.Field("m_bUseWhiteInk", m_bUseWhiteInk);
  visitor.Field("m_nPrintOrder", m_nPrintOrder);
  visitor.Field("m_nLayerMode", m_nLayerMode);
  visitor.Field("m_nWhiteInk", m_nWhiteInk);
  visitor.Field("m_bAvoidGapBetweenJobs", m_bAvoidGapBetweenJobs);
  visitor.Field("m_bSkipUserCommands", m_bSkipUserCommands);
  visitor.Field("m_bSkipHeaterCommand", m_bSkipHeaterCommand, 2);
}

void CStrObMimakiTS3::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiTS3::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObMimakiTS3::Load", __LINE__); }

void CStrObMimakiTS3::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObMimakiTS3::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObMimakiTS3::GenRawData() {
  RawData().Empty();
  CStringA text;
  // The pass setting comes from m_nQuality with the kHighSpeedFrom1000 rule.
  const PassSetting passes = ApplyHighSpeedRule(m_nQuality, kHighSpeedFrom1000);

  // The whole object is passed as well, so the helper may read settings that are not listed in the
  // print mode values.
  AppendSettingsCommands(text, *this,
                         {.dotSize = DotSizeByte(m_nDotSize, kGenRawData),
                          .resolution1 = m_nResolution1,
                          .resolution2 = m_nResolution2,
                          .passes = PassByte(passes, kGenRawData),
                          .flag = passes.flag,
                          .direction = Byte(m_nDirection),
                          .overprint = OverprintByte(m_bSendOverprint, m_nOverprint),
                          .last = Byte(m_nWaveIndex)},
                         DryingCommandOf(*this, FlagByte(m_bColorPattern)), !m_bSkipHeaterCommand);
  AppendGapCommands(text, m_bAvoidGapBetweenJobs, m_bSkipUserCommands, m_strUserCommands);
  // The high-speed flag is sent here on its own, apart from the pass flag derived from the quality
  // rule.
  AppendHeadAndPassFlag(text, FlagByte(m_bHighSpeed));
  AppendPrintOriginCommand(text);
  // All three "PP" bytes are kPrinterValue, so the printer keeps its own values.
  AppendCommand(text, "PP", {kPrinterValue, kPrinterValue, kPrinterValue});
  // The white ink command comes last and gets the ink value, its enable flag, the layer mode and
  // the print order.
  AppendWhiteInkCommand(text, m_nWhiteInk, m_bUseWhiteInk, m_nLayerMode, m_nPrintOrder);

  RawData() = preProcess(text);
}
