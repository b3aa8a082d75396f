/*
 * Builds the start-of-job command text for one printer model from a flat set of persisted fields.
 * DescribeFields lists every field with version kBase, so all of them belong to any stored record
 * in this order. Save, Load and CopyData hand the work to the record helpers. GenRawData reads the
 * fields, turns them into remote settings and a page setup, and stores the preprocessed text as
 * the raw data.
 */
#include <kvxspooldata/devices/epson/StrObEpsonGS6000.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>

#include "devices/epson/EpsonRemoteCommands.h"

IMPLEMENT_SERIAL(CStrObEpsonGS6000, CStrObString, 1)

namespace {

using namespace kvx::epson;

// Version 0 holds every field already.
constexpr int kBase = 0;

}  // namespace

// All entries pass kBase, so every field counts as present from version 0 on and none is given a
// later version.
void CStrObEpsonGS6000::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nPrintDirection", m_nPrintDirection, kBase);
  visitor.Field("m_nMicroWeave", m_nMicroWeave, kBase);
  visitor.Field("m_dPaperFeed", m_dPaperFeed, kBase);
  visitor.Field("m_dPaperFeedOffset", m_dPaperFeedOffset, kBase);
  visitor.Field("m_nPreHeaterMode", m_nPreHeaterMode, kBase);
  visitor.Field("m_nPreHeaterTemp", m_nPreHeaterTemp, kBase);
  visitor.Field("m_nPrintHeaterMode", m_nPrintHeaterMode, kBase);
  visitor.Field("m_nPrintHeaterTemp", m_nPrintHeaterTemp, kBase);
  visitor.Field("m_nDryHeaterMode", m_nDryHeaterMode, kBase);
  visitor.Field("m_nDryHeaterTemp", m_nDryHeaterTemp, kBase);
  visitor.Field("m_bMoveHeadFullWidth", m_bMoveHeadFullWidth, kBase);
  visitor.Field("m_nPaperSuction", m_nPaperSuction, kBase);
  visitor.Field("m_dDryingTimePerScan", m_dDryingTimePerScan, kBase);
  visitor.Field("m_nDryingTimePerPage", m_nDryingTimePerPage, kBase);
  visitor.Field("m_nInkLayers", m_nInkLayers, kBase);
  visitor.Field("m_nDotSize", m_nDotSize, kBase);
  visitor.Field("m_nWeaveFirstByte", m_nWeaveFirstByte, kBase);
  visitor.Field("m_strStoredText1", m_strStoredText1, kBase);
  visitor.Field("m_strStoredText2", m_strStoredText2, kBase);
  visitor.Field("m_nUnitDivisorVertical", m_nUnitDivisorVertical, kBase);
  visitor.Field("m_nUnitDivisorHorizontal", m_nUnitDivisorHorizontal, kBase);
  visitor.Field("m_nPageFormatTop", m_nPageFormatTop, kBase);
  visitor.Field("m_nPageFormatBottom", m_nPageFormatBottom, kBase);
  visitor.Field("m_nPaperWidth", m_nPaperWidth, kBase);
  visitor.Field("m_nPaperLength", m_nPaperLength, kBase);
  visitor.Field("m_strJournal", m_strJournal, kBase);
}

void CStrObEpsonGS6000::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObEpsonGS6000::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObEpsonGS6000::Load", __LINE__); }

void CStrObEpsonGS6000::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObEpsonGS6000::CreatePropertyPage(int index) {
  // An index outside 0..GetNumPropertyPage()-1 returns nullptr without asking the page registry;
  // e.g. with 3 pages, index 3 or -1 gives nullptr.
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

// Appends in a fixed sequence: prologue, the three fixed identification texts, media and setting
// commands, heaters, drying times, then the page setup.
void CStrObEpsonGS6000::GenRawData() {
  CStringA text;
  AppendPrologue(text);
  AppendJobName(text, "TESTKV");
  AppendUserName(text, "ORVELIND");
  AppendHostName(text, "ORVERIP");
  RemoteCommand("MI").Bytes({0, 1, 0xFE, 0xFE}).AppendTo(text);
  RemoteCommand("IR").Bytes({0, 3}).AppendTo(text);
  // Each setting is a code plus one value byte: 0x04 carries the feed adjustment and 0x05 the
  // suction, while 0x08 and 0x82 are always sent as zero.
  AppendSetting(text, 0x04, FeedAdjustmentByte(m_dPaperFeed));
  AppendSetting(text, 0x05, Byte(m_nPaperSuction));
  AppendSetting(text, 0x08, 0x00);
  AppendSetting(text, 0x82, 0x00);
  // Each heater byte combines its mode and temperature through HeaterByte; 0x90, 0x91 and 0x92
  // carry the pre, print and dry heaters.
  AppendSetting(text, 0x90, HeaterByte(m_nPreHeaterMode, m_nPreHeaterTemp));
  AppendSetting(text, 0x91, HeaterByte(m_nPrintHeaterMode, m_nPrintHeaterTemp));
  AppendSetting(text, 0x92, HeaterByte(m_nDryHeaterMode, m_nDryHeaterTemp));
  // Full-width head travel is sent as 2, anything else as 1.
  AppendSetting(text, 0xA0, m_bMoveHeadFullWidth ? 2u : 1u);
  RemoteCommand("FP").Bytes({0, 0, 0}).AppendTo(text);
  // Stored as seconds x 100: milliseconds are ten times the stored value,
  // rounded half up.
  AppendDryingTime(text, 0x40, Truncate(Finite(m_dDryingTimePerScan) * 10.0 + 0.5));
  // The ink setting is fixed at 0x31 rather than taken from a stored field.
  RemoteCommand("IK").Bytes({0, 0x31}).AppendTo(text);
  // The per-page drying time is sent as stored, with no conversion like the per-scan value above.
  AppendDryingTime(text, 0x01, m_nDryingTimePerPage);

  PageSetup setup;
  setup.initialiseCount = 2;
  setup.unitVertical = m_nUnitDivisorVertical;
  setup.unitHorizontal = m_nUnitDivisorHorizontal;
  // Any print direction other than 1 makes the setup unidirectional; e.g. 0 or 2 give true, 1
  // gives false.
  setup.unidirectional = m_nPrintDirection != 1;
  setup.weaveFirst = Byte(m_nWeaveFirstByte);
  setup.weaveSecond = Byte(m_nMicroWeave);
  setup.dotSize = m_nDotSize;
  setup.sendInkLayers = true;
  setup.inkLayers = m_nInkLayers;
  setup.pageFormatTop = m_nPageFormatTop;
  setup.pageFormatBottom = m_nPageFormatBottom;
  setup.paperWidth = m_nPaperWidth;
  setup.paperLength = m_nPaperLength;
  // The resolution divisors reuse the unit divisors, so both use the same vertical and horizontal
  // values.
  setup.resolutionVertical = m_nUnitDivisorVertical;
  setup.resolutionHorizontal = m_nUnitDivisorHorizontal;
  AppendPageSetup(text, setup);

  // preProcess runs once over the whole text after every command is appended.
  RawData() = preProcess(text);
}
