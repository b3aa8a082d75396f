/*
 * Builds the printer's setup command text in GenRawData from stored settings and keeps the
 * preProcess output as raw data. DescribeFields gives the record order used by save, load and
 * copy. Heaters, print mode and cleaning settings are written as inline "QK", "QP" and "QC" byte
 * lists, with kPrinterValue in every position the printer should keep, between the reset and the
 * gap and user commands.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiSWJ320EA.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>

#include "devices/mimaki/MimakiQCommands.h"

IMPLEMENT_SERIAL(CStrObMimakiSWJ320EA, CStrObString, 1)

namespace {

using namespace kvx::mimaki;

const wchar_t kGenRawData[] = L"CStrObMimakiSWJ320EA::GenRawData";

// A heater by its mode: 0 not sent, 1 off, any other on at its temperature.
unsigned HeaterByte(int mode, int temperature) {
  // Mode 0 sends the printer's own value, leaving that heater's setting to the printer.
  if (mode == 0) return kPrinterValue;
  // Mode 1 sends 0, which differs from kPrinterValue, so the heater is set off rather than left
  // alone.
  if (mode == 1) return 0u;
  return Byte(temperature);
}

}  // namespace

// This order is the stored record layout; reordering or inserting fields changes the file format.
void CStrObMimakiSWJ320EA::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nQuality", m_nQuality);
  visitor.Field("m_nDotSize", m_nDotSize);
  visitor.Field("m_bSendOverprint", m_bSendOverprint);
  visitor.Field("m_nOverprint", m_nOverprint);
  visitor.Field("m_nPreHeaterMode", m_nPreHeaterMode);
  visitor.Field("m_nPreHeater", m_nPreHeater);
  visitor.Field("m_nPrintHeaterMode", m_nPrintHeaterMode);
  visitor.Field("m_nPrintHeater", m_nPrintHeater);
  visitor.Field("m_nPostHeaterMode", m_nPostHeaterMode);
  visitor.Field("m_nPostHeater", m_nPostHeater);
  visitor.Field("m_nRefreshLevel", m_nRefreshLevel);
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
  visitor.Field("m_nDirection", m_nDirection);
  visitor.Field("m_strReserved", m_strReserved);
  visitor.Field("m_nPreHeaterLowerLimit", m_nPreHeaterLowerLimit);
  visitor.Field("m_nPreHeaterUpperLimit", m_nPreHeaterUpperLimit);
  visitor.Field("m_nPrintHeaterLowerLimit", m_nPrintHeaterLowerLimit);
  visitor.Field("m_nPrintHeaterUpperLimit", m_nPrintHeaterUpperLimit);
  visitor.Field("m_nPostHeaterLowerLimit", m_nPostHeaterLowerLimit);
  visitor.Field("m_nPostHeaterUpperLimit", m_nPostHeaterUpperLimit);
  visitor.Field("m_nBandAdjust", m_nBandAdjust);
  visitor.Field("m_nVacuum", m_nVacuum);
  visitor.Field("m_nReserved1", m_nReserved1);
  visitor.Field("m_nReserved2", m_nReserved2);
}

void CStrObMimakiSWJ320EA::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiSWJ320EA::Load(CReadByteStream* stream) {
  LoadRecord(stream, L"CStrObMimakiSWJ320EA::Load", __LINE__);
}

void CStrObMimakiSWJ320EA::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObMimakiSWJ320EA::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObMimakiSWJ320EA::GenRawData() {
  RawData().Empty();
  CStringA text;
  // The pass setting comes from m_nQuality with the kHighSpeedFrom1000 rule.
  const PassSetting passes = ApplyHighSpeedRule(m_nQuality, kHighSpeedFrom1000);
  // Short name for the "keep the printer's setting" byte used throughout the lists below.
  const unsigned ff = kPrinterValue;

  AppendCommand(text, "Q@", {});
  // Pre, print and post heater bytes in that order, followed by six bytes left to the printer.
  AppendCommand(text, "QK",
                {HeaterByte(m_nPreHeaterMode, m_nPreHeater), HeaterByte(m_nPrintHeaterMode, m_nPrintHeater),
                 HeaterByte(m_nPostHeaterMode, m_nPostHeater), ff, ff, ff, ff, ff, ff});
  // Each resolution is sent as a low/high byte pair, e.g. 1200 = 0x04B0 gives 0xB0 then 0x04; the
  // first byte is a fixed 0, the wave index is the eleventh byte and m_nReserved2 the sixteenth.
  AppendCommand(
      text, "QP",
      {0u, LowByte(m_nResolution1), HighByte(m_nResolution1), LowByte(m_nResolution2), HighByte(m_nResolution2),
       PassByte(passes, kGenRawData), passes.flag, Byte(m_nDirection), OverprintByte(m_bSendOverprint, m_nOverprint),
       ff, Byte(m_nWaveIndex), 0u, 0u, 0u, 0u, Byte(m_nReserved2), 0u, 0u});
  AppendFeedCorrectionCommand(text, m_bSendFeedCorrection, m_nFeedCorrection);
  // Refresh level is the first byte and vacuum the seventh; every other byte is either left to the
  // printer or a fixed 0.
  AppendCommand(text, "QC", {Byte(m_nRefreshLevel), ff, ff, ff, ff, ff, Byte(m_nVacuum), ff, 0u, ff, 0u, ff});
  // The gap and user commands come last, after the heater, print mode, feed and cleaning settings.
  AppendGapCommands(text, m_bAvoidGapBetweenJobs, m_bSkipUserCommands, m_strUserCommands);

  RawData() = preProcess(text);
}
