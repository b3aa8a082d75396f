/*
 * Turns stored print settings into the printer's setup command text in GenRawData and keeps the
 * preProcess output as raw data. DescribeFields lists the fields in record order and serves save,
 * load and copy alike. The commands go out in a fixed order: reset "Q@", print mode, feed
 * correction, drying, gap and user commands, print origin and finally "PP" for feed speed.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiSWJ320.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>

#include "devices/mimaki/MimakiQCommands.h"

IMPLEMENT_SERIAL(CStrObMimakiSWJ320, CStrObString, 1)

namespace {

using namespace kvx::mimaki;

const wchar_t kGenRawData[] = L"CStrObMimakiSWJ320::GenRawData";

}  // namespace

// This order is the stored record layout, so reordering or inserting fields changes the file
// format; the trailing 2 on m_nDirection means it is stored only from record version 2.
void CStrObMimakiSWJ320::DescribeFields(kvx::RecordVisitor& visitor) {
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
  visitor.Field("m_nInkCount", m_nInkCount);
  visitor.Field("m_strPassList", m_strPassList);
  visitor.Field("m_nResolution1", m_nResolution1);
  visitor.Field("m_nResolution2", m_nResolution2);
  visitor.Field("m_strUserCommands", m_strUserCommands);
  visitor.Field("m_nWaveIndex", m_nWaveIndex);
  visitor.Field("m_bAvoidGapBetweenJobs", m_bAvoidGapBetweenJobs);
  visitor.Field("m_bSkipUserCommands", m_bSkipUserCommands);
  visitor.Field("m_bSendFeedSpeed", m_bSendFeedSpeed);
  visitor.Field("m_nFeedSpeedValue", m_nFeedSpeedValue);
  visitor.Field("m_nDirection", m_nDirection, 2);
}

void CStrObMimakiSWJ320::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiSWJ320::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObMimakiSWJ320::Load", __LINE__); }

void CStrObMimakiSWJ320::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObMimakiSWJ320::CreatePropertyPage(int index) {
  // An out-of-range index returns null without consulting the page registry.
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObMimakiSWJ320::GenRawData() {
  RawData().Empty();
  CStringA text;
  // The pass setting is derived from m_nQuality with the kHighSpeedFrom1000 rule; its flag goes
  // into the print mode's flag byte.
  const PassSetting passes = ApplyHighSpeedRule(m_nQuality, kHighSpeedFrom1000);

  // "Q@" comes first and carries no arguments.
  AppendCommand(text, "Q@", {});
  // The dot size and pass helpers are given kGenRawData so their log messages name this method.
  AppendPrintModeCommand(text, {.dotSize = DotSizeByte(m_nDotSize, kGenRawData),
                                .resolution1 = m_nResolution1,
                                .resolution2 = m_nResolution2,
                                .passes = PassByte(passes, kGenRawData),
                                .flag = passes.flag,
                                .direction = Byte(m_nDirection),
                                .overprint = OverprintByte(m_bSendOverprint, m_nOverprint),
                                .last = Byte(m_nWaveIndex)});
  // Feed correction comes right after the print mode and is passed both the enable flag and the
  // value.
  AppendFeedCorrectionCommand(text, m_bSendFeedCorrection, m_nFeedCorrection);
  // No cutter, no colour pattern, no vacuum fan: those bytes keep the
  // printer's settings.
  AppendDryingCommand(
      text, {.cut = kPrinterValue, .drying = DryingBytesOf(*this), .seventh = kPrinterValue, .vacuum = kPrinterValue});
  // The gap and user-command handling decides from both flags whether m_strUserCommands is added.
  AppendGapCommands(text, m_bAvoidGapBetweenJobs, m_bSkipUserCommands, m_strUserCommands);
  AppendPrintOriginCommand(text);
  // With feed speed off all three bytes are kPrinterValue; with it on the first byte is 1 and the
  // third is the speed byte.
  AppendCommand(text, "PP",
                {m_bSendFeedSpeed ? 1u : kPrinterValue, kPrinterValue,
                 m_bSendFeedSpeed ? Byte(m_nFeedSpeedValue) : kPrinterValue});

  // RawData holds the preProcess output, not the command text itself.
  RawData() = preProcess(text);
}
