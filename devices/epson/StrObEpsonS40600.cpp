/*
 * Produces the start data for another large-format model as three preprocessed parts: init
 * settings, paper path and ink, and page setup. Its record adds kMediaSlots media preset strings
 * whose field names are built once. AfterLoad gives defaults to the fields added after version 0.
 * AdjustPageSetup replaces the base page setup's unit and resolution values with this model's own
 * bases and divisors.
 */
#include <kvxspooldata/devices/epson/StrObEpsonS40600.h>

#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/epson/EpsonRemoteCommands.h"

#include <string>

IMPLEMENT_SERIAL(CStrObEpsonS40600, CStrObEpsonLargeFormat, 1)

namespace {

using namespace kvx::epson;

const wchar_t kSourceFile[] = L"StrObEpsonS40600";

// Every field up to the presets is in version 0.
constexpr int kBase = 0;

// "m_strMediaPreset1" .. "m_strMediaPreset30".
const std::array<std::string, CStrObEpsonS40600::kMediaSlots>& PresetFieldNames() {
  // Built on the first call only; later calls return the same array, so the c_str pointers handed
  // to the visitor stay valid.
  static const auto names = [] {
    std::array<std::string, CStrObEpsonS40600::kMediaSlots> list;
    // Names count from 1, so slot 0 is named "m_strMediaPreset1".
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = "m_strMediaPreset" + std::to_string(i + 1);
    return list;
  }();
  return names;
}

}  // namespace

void CStrObEpsonS40600::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nPrintDirection", m_nPrintDirection, kBase);
  visitor.Field("m_nMediaMode", m_nMediaMode, kBase);
  visitor.Field("m_nMediaSlot", m_nMediaSlot, kBase);
  visitor.Field("m_nPaperFeedOffsetMode", m_nPaperFeedOffsetMode, kBase);
  visitor.Field("m_dPaperFeedOffset", m_dPaperFeedOffset, kBase);
  visitor.Field("m_nInkLayers", m_nInkLayers, kBase);
  DescribeGeometryAndTexts(visitor, true, kBase);
  visitor.Field("m_nDotSize", m_nDotSize, kBase);
  visitor.Field("m_strStoredText2", m_strStoredText2, kBase);
  // PresetFieldNames is indexed with the same i, so m_strMediaPresets must not hold more than
  // kMediaSlots entries.
  for (std::size_t i = 0; i < m_strMediaPresets.size(); ++i) {
    visitor.Field(PresetFieldNames()[i].c_str(), m_strMediaPresets[i], kBase);
  }
  visitor.Field("m_nDryingTimePerPage", m_nDryingTimePerPage, 1);
  visitor.Field("m_nResolutionDivisorVertical", m_nResolutionDivisorVertical, 1);
  visitor.Field("m_nResolutionDivisorHorizontal", m_nResolutionDivisorHorizontal, 1);
  visitor.Field("m_nUnitBase", m_nUnitBase, 1);
  visitor.Field("m_nResolutionBase", m_nResolutionBase, 1);
  visitor.Field("m_bWhiteInk", m_bWhiteInk, 2);
  visitor.Field("m_bSilverInk", m_bSilverInk, 2);
  visitor.Field("m_nPrinterModel", m_nPrinterModel, 3);
}

void CStrObEpsonS40600::AfterLoad(int storedVersion) {
  // A version 0 record gets a drying time of -1, which GetInitSettings then skips, divisors of 10
  // and bases of 2880 and 14400.
  if (storedVersion < 1) {
    m_nDryingTimePerPage = -1;
    m_nResolutionDivisorVertical = 10;
    m_nResolutionDivisorHorizontal = 10;
    m_nUnitBase = 2880;
    m_nResolutionBase = 14400;
  }
  if (storedVersion < 2) {
    m_bWhiteInk = 0;
    m_bSilverInk = 0;
  }
  if (storedVersion < 3) m_nPrinterModel = 0;
}

void CStrObEpsonS40600::SetWhiteAndSilver(bool white, bool silver) {
  // The ink flags are stored as 0 or 1.
  m_bWhiteInk = white ? 1 : 0;
  m_bSilverInk = silver ? 1 : 0;
}

CStringA CStrObEpsonS40600::GetInitSettings() const {
  CStringA text;
  AppendPrologue(text);
  AppendJobTexts(text);
  AppendMediaSelection(text, m_nMediaMode, m_nMediaSlot);
  AppendSaveSettings(text);
  // The feed offset setting is always sent; any mode other than 1 sends 0.
  AppendSetting(text, 0x82, m_nPaperFeedOffsetMode == 1 ? FeedOffsetByte(m_dPaperFeedOffset) : 0u);
  // A negative per-page drying time, as old records load with, leaves the command out.
  if (m_nDryingTimePerPage >= 0) AppendDryingTime(text, 0x01, m_nDryingTimePerPage);
  RemoteCommand("AC").Bytes({0, 0x40}).AppendTo(text);
  AppendSetting(text, 0x08, 0x00);
  RemoteCommand("EX").Bytes({0, 0, 0, 0, 0x14, 0}).AppendTo(text);
  return text;
}

CStringA CStrObEpsonS40600::GetInkAndPath() const {
  CStringA text;
  AppendPaperPath(text);
  // IK is sent only with white or silver ink; silver wins when both are set: white and silver give
  // 0x81, white alone gives 0x61.
  if (m_bSilverInk || m_bWhiteInk) RemoteCommand("IK").Bytes({0, m_bSilverInk ? 0x81u : 0x61u}).AppendTo(text);
  KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s: InkAndPath=%S", L"CStrObEpsonS40600::GetInkAndPath",
         text.GetString());
  return text;
}

CStringA CStrObEpsonS40600::GetPageInfo() const { return PageSetupText(); }

void CStrObEpsonS40600::AdjustPageSetup(PageSetup& setup) const {
  // These replace the unit divisors that PageSetupText put in the resolution fields, so resolution
  // uses its own base and divisors.
  setup.unitBase = m_nUnitBase;
  setup.sendInkLayers = true;
  setup.inkLayers = m_nInkLayers;
  setup.resolutionBase = m_nResolutionBase;
  setup.resolutionVertical = m_nResolutionDivisorVertical;
  setup.resolutionHorizontal = m_nResolutionDivisorHorizontal;
}

std::vector<CStringA> CStrObEpsonS40600::CommandParts() const {
  // Each part goes through preProcess on its own before the base joins or writes them.
  return {preProcess(GetInitSettings()), preProcess(GetInkAndPath()), preProcess(GetPageInfo())};
}

int CStrObEpsonS40600::DoPortCommunication(IPort* port, CAbortable* abort) {
  return WriteCommandParts(port, abort, L"CStrObEpsonS40600::DoPortCommunication");
}
